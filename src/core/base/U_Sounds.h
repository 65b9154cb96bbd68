#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace kalvero {

// Where tones and recorded sounds end up. The GUI installs a sink that reaches the desktop; tests record.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual void tone(int frequencyHz, int durationMs) = 0;
    virtual void recorded(const QString& name) = 0; // "SOUND_0" .. "SOUND_9"
    virtual void pause(int durationMs) = 0;
    // Whether the recorded cues of sound mode 1 can be played; without them that mode plays the tones.
    virtual bool hasRecordings() const { return true; }
};

// Installs the sink; returns the one it replaces. Without a sink nothing is heard.
std::shared_ptr<SoundSink> SetSoundSink(std::shared_ptr<SoundSink> sink);

// Plays the cue of a code ("0".."9"); "NO BEEP" and unknown codes play nothing.
void PlaySoundCode(const QString& code);
// Plays one tone honouring the sound mode: 0 tones, 1 the recording named (unless "WAVE_OFF"; the tone itself when
// the sink has no recordings), 2 nothing.
void PlayTone(int frequencyHz, int durationMs, const QString& name);
// 16-bit signed little-endian mono samples of a sine tone at `rate` samples a second, faded in and out over a
// millisecond so that it starts and stops without a click.
QByteArray ToneSamples(int frequencyHz, int durationMs, int rate);
// Plays a tone on the platform's sound output (ALSA's default device), waiting until it has sounded; false when the
// machine has no sound library or output.
bool PlayToneOnDevice(int frequencyHz, int durationMs);
// Two platform beeps; kind 0 after a failed login or connection test.
void SignalBeep(int kind);
// Waits while the application's events are processed.
void Delay(int milliseconds);

} // namespace kalvero
