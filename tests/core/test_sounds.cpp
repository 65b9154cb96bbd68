/*
 * Checks which tones, recordings and pauses a sound code turns into, and the samples of a
 * generated tone. The fixture swaps the global sink for a recorder that writes each call as one
 * line of text, so a test plays a code and compares the log. The output mode in G().MsgSoundOut is
 * global too, so TearDown sets it to 0 as well as putting the former sink back.
 */
#include "U_Globals.h"
#include "U_Sounds.h"

#include <gtest/gtest.h>

using namespace kalvero;

namespace {
struct Recorder : SoundSink {
    QStringList log;
    void tone(int f, int d) override { log << QStringLiteral("%1/%2").arg(f).arg(d); }
    void recorded(const QString& n) override { log << n; }
    void pause(int d) override { log << QStringLiteral("pause %1").arg(d); }
};

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        rec = std::make_shared<Recorder>();
        old = SetSoundSink(rec);
    }
    void TearDown() override {
        SetSoundSink(old);
        G().MsgSoundOut = 0;
    }
    std::shared_ptr<Recorder> rec;
    std::shared_ptr<SoundSink> old;
};
} // namespace

TEST_F(Sounds, CuesByMode) {
    G().MsgSoundOut = 0;
    PlaySoundCode(QStringLiteral("3"));
    EXPECT_EQ(rec->log, QStringList({"1000/10", "1500/10", "2000/10"}));
    rec->log.clear();
    PlaySoundCode(QStringLiteral("8"));
    EXPECT_EQ(rec->log, QStringList({"200/50", "pause 50", "200/50", "pause 50", "100/50"}));

    // Recorded mode plays the code's one recording and keeps the pauses.
    G().MsgSoundOut = 1;
    rec->log.clear();
    PlaySoundCode(QStringLiteral("7"));
    EXPECT_EQ(rec->log, QStringList({"SOUND_7", "pause 50", "pause 50"}));

    // A sink without recordings (the desktop's) plays the tones in their place.
    struct BezNagran : Recorder {
        bool hasRecordings() const override { return false; }
    };
    auto bez = std::make_shared<BezNagran>();
    SetSoundSink(bez);
    // The mode is still 1, so only the sink's answer differs from the case above.
    PlaySoundCode(QStringLiteral("7"));
    EXPECT_EQ(bez->log, QStringList({"200/50", "pause 50", "100/50", "pause 50", "100/50"}));
    SetSoundSink(rec);

    G().MsgSoundOut = 2;
    rec->log.clear();
    for (const char* code : {"0", "3", "9"})
        PlaySoundCode(QString::fromLatin1(code));
    SignalBeep(0);
    EXPECT_TRUE(rec->log.isEmpty()) << "silent mode is silent";

    G().MsgSoundOut = 0;
    PlaySoundCode(QStringLiteral("NO BEEP"));
    PlaySoundCode(QStringLiteral("x"));
    EXPECT_TRUE(rec->log.isEmpty());
    SignalBeep(0);
    EXPECT_EQ(rec->log, QStringList({"700/50", "pause 20", "400/50"}));
}

// A tone's samples: its length from the duration, its pitch from the frequency, silent at both ends.
TEST(ToneSamples, LengthPitchAndQuietEnds) {
    const QByteArray s = ToneSamples(440, 100, 8000);
    ASSERT_EQ(s.size(), 2 * 800);
    // Joins two bytes, low one first, into a signed sample. The quint8 casts stop a negative char
    // from spreading its sign: 0x18, 0xFC gives 0xFC18, which is -1000.
    auto sample = [&s](int i) { return qint16(quint8(s[2 * i]) | (quint8(s[2 * i + 1]) << 8)); };
    int rises = 0;
    for (int i = 1; i < 800; ++i)
        if (sample(i - 1) < 0 && sample(i) >= 0)
            ++rises;
    // 440 x 0.1 gives 44 periods. The margin is needed because the start at zero has no negative
    // sample before it and is not counted.
    EXPECT_NEAR(rises, 44, 1) << "440 Hz over a tenth of a second";
    EXPECT_EQ(sample(0), 0);
    EXPECT_LE(std::abs(sample(799)), 2000);
    EXPECT_TRUE(ToneSamples(440, 0, 8000).isEmpty());
}
