/*
 * Turns cue codes, single tones and beeps into calls on one installed sink, which all of them
 * reach through the same shared pointer. A cue code is looked up as a pattern of steps, and each
 * sounding step goes through PlayTone, where the global sound mode picks tone, recording or
 * silence. Separately from the sink, PlayToneOnDevice computes samples with ToneSamples and writes
 * them to ALSA, which is loaded at run time.
 */
#include "U_Sounds.h"

#include "U_Globals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLibrary>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace kalvero {

namespace {
std::shared_ptr<SoundSink>& sinkRef() {
    static std::shared_ptr<SoundSink> sink;
    return sink;
}

struct Step {
    int freq; // 0 means a pause
    int ms;
};

void pauseFor(int ms) {
    if (auto& s = sinkRef())
        s->pause(ms);
}
} // namespace

// Handing back the previous sink lets a caller install its own for a while and restore the old one
// afterwards.
std::shared_ptr<SoundSink> SetSoundSink(std::shared_ptr<SoundSink> sink) {
    auto old = sinkRef();
    sinkRef() = std::move(sink);
    return old;
}

void PlayTone(int frequencyHz, int durationMs, const QString& name) {
    auto& s = sinkRef();
    if (!s)
        return;
    switch (G().MsgSoundOut) {
    case 0:
        s->tone(frequencyHz, durationMs);
        break;
    case 1:
        // A recording covers the whole cue, so with recordings present the tones marked WAVE_OFF
        // are dropped.
        if (!s->hasRecordings())
            s->tone(frequencyHz, durationMs);
        else if (name != QStringLiteral("WAVE_OFF"))
            s->recorded(QStringLiteral("SOUND_") + name);
        break;
    default:
        break; // silent
    }
}

void PlaySoundCode(const QString& code) {
    static const QHash<QString, QList<Step>> patterns{
        {QStringLiteral("0"), {{1000, 20}, {800, 30}, {1200, 10}}},
        {QStringLiteral("1"), {{1000, 20}, {1000, 30}, {1000, 10}}},
        {QStringLiteral("2"), {{1000, 5}, {800, 5}, {500, 10}}},
        {QStringLiteral("3"), {{1000, 10}, {1500, 10}, {2000, 10}}},
        {QStringLiteral("4"), {{100, 5}}},
        {QStringLiteral("5"), {{300, 5}}},
        {QStringLiteral("6"), {{600, 5}, {300, 10}}},
        {QStringLiteral("7"), {{200, 50}, {0, 50}, {100, 50}, {0, 50}, {100, 50}}},
        {QStringLiteral("8"), {{200, 50}, {0, 50}, {200, 50}, {0, 50}, {100, 50}}},
        {QStringLiteral("9"), {{100, 50}, {0, 20}, {200, 50}, {0, 30}, {300, 50}, {0, 40}, {400, 50}}},
    };
    auto it = patterns.constFind(code);
    // Mode 2 must stop here, not just in PlayTone, because pauseFor ignores the mode and the
    // pauses would still reach the sink.
    if (it == patterns.constEnd() || G().MsgSoundOut == 2)
        return;
    bool first = true;
    for (const Step& st : *it) {
        if (st.freq == 0) {
            pauseFor(st.ms);
            continue;
        }
        // Only the first tone carries the code: in mode 1 code "7" plays SOUND_7 once instead of
        // once for each of its three tones.
        PlayTone(st.freq, st.ms, first ? code : QStringLiteral("WAVE_OFF"));
        first = false;
    }
}

QByteArray ToneSamples(int frequencyHz, int durationMs, int rate) {
    // At 44100 samples a second, 50 ms gives 2205 samples, or 4410 bytes; a negative duration
    // gives an empty array.
    const qsizetype n = qsizetype(rate) * qMax(0, durationMs) / 1000;
    const qsizetype fade = qMax<qsizetype>(1, rate / 1000);
    QByteArray out(n * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) {
        // The smallest of the three terms wins, so the first and last samples are zero and a tone
        // too short for both fades never reaches full level.
        const double envelope = std::min({1.0, double(i) / double(fade), double(n - 1 - i) / double(fade)});
        const double v = 0.5 * envelope * std::sin(2.0 * M_PI * frequencyHz * double(i) / rate);
        const qint16 sample = qint16(std::lround(v * 32767.0));
        out[2 * i] = char(sample & 0xff);
        out[2 * i + 1] = char((sample >> 8) & 0xff);
    }
    return out;
}

namespace {
// The few calls of the ALSA library the tones need, found at run time: the program builds and runs without it.
struct Alsa {
    using Open = int (*)(void**, const char*, int, int);
    using SetParams = int (*)(void*, int, int, unsigned, unsigned, int, unsigned);
    using WriteI = long (*)(void*, const void*, unsigned long);
    using Simple = int (*)(void*);
    Open open = nullptr;
    SetParams setParams = nullptr;
    WriteI writei = nullptr;
    Simple drain = nullptr, close = nullptr;
    bool ok = false;
    Alsa() {
        static QLibrary lib(QStringLiteral("asound"), 2);
        if (!lib.load())
            return;
        open = reinterpret_cast<Open>(lib.resolve("snd_pcm_open"));
        setParams = reinterpret_cast<SetParams>(lib.resolve("snd_pcm_set_params"));
        writei = reinterpret_cast<WriteI>(lib.resolve("snd_pcm_writei"));
        drain = reinterpret_cast<Simple>(lib.resolve("snd_pcm_drain"));
        close = reinterpret_cast<Simple>(lib.resolve("snd_pcm_close"));
        // One missing symbol disables the whole set, so callers test ok alone before using any
        // pointer.
        ok = open && setParams && writei && drain && close;
    }
};
} // namespace

bool PlayToneOnDevice(int frequencyHz, int durationMs) {
    static const Alsa alsa;
    if (!alsa.ok || durationMs <= 0)
        return false;
    constexpr int kRate = 44100;
    constexpr int kPlayback = 0, kS16Le = 2, kInterleaved = 3;
    void* pcm = nullptr;
    if (alsa.open(&pcm, "default", kPlayback, 0) < 0 || !pcm)
        return false;
    bool played = alsa.setParams(pcm, kS16Le, kInterleaved, 1, kRate, 1, 50000) >= 0;
    if (played) {
        const QByteArray samples = ToneSamples(frequencyHz, durationMs, kRate);
        // ALSA counts frames, not bytes; a mono 16-bit frame takes two bytes, hence the halving.
        played = alsa.writei(pcm, samples.constData(), static_cast<unsigned long>(samples.size() / 2)) >= 0;
        // Closing the device discards what is still queued, so the drain has to come first.
        if (played)
            alsa.drain(pcm);
    }
    alsa.close(pcm);
    return played;
}

void SignalBeep(int kind) {
    auto& s = sinkRef();
    // These beeps bypass PlayTone, so mode 1 sounds them as tones even when the sink has
    // recordings.
    if (!s || G().MsgSoundOut == 2)
        return;
    switch (kind) {
    case 0:
        s->tone(700, 50), s->pause(20), s->tone(400, 50);
        break;
    case 1:
        s->tone(700, 50), s->pause(20), s->tone(800, 50);
        break;
    case 2:
        s->tone(1200, 40), s->pause(30), s->tone(1200, 60);
        break;
    default:
        break;
    }
}

void Delay(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        if (QCoreApplication::instance()) {
            // Event handlers run inside this call, so callers must expect their state to change
            // during the wait.
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(qMax<qint64>(1, deadline.remainingTime())));
        }
        // processEvents returns as soon as nothing is pending; the short sleep keeps the loop from
        // spinning.
        QThread::msleep(qMin<qint64>(5, qMax<qint64>(0, deadline.remainingTime())));
    }
}

} // namespace kalvero
