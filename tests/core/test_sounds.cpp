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
