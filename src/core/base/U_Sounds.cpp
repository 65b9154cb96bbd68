#include "U_Sounds.h"

#include "U_Globals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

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
        if (name != QStringLiteral("WAVE_OFF"))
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
    if (it == patterns.constEnd() || G().MsgSoundOut == 2)
        return;
    bool first = true;
    for (const Step& st : *it) {
        if (st.freq == 0) {
            pauseFor(st.ms);
            continue;
        }
        PlayTone(st.freq, st.ms, first ? code : QStringLiteral("WAVE_OFF"));
        first = false;
    }
}

void SignalBeep(int kind) {
    auto& s = sinkRef();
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
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(qMax<qint64>(1, deadline.remainingTime())));
        }
        QThread::msleep(qMin<qint64>(5, qMax<qint64>(0, deadline.remainingTime())));
    }
}

} // namespace kalvero
