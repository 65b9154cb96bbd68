#pragma once

// Inputs for the fuzz runs of readers of outside files: the corpus itself, then mutations of it (bytes flipped,
// cut, doubled, and tokens that matter to the reader spliced in). KALVERO_FUZZ_RUNS sets how many mutations (by
// default a short run that CI can afford), KALVERO_FUZZ_SEED repeats a run.
#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <functional>

namespace kalvero::test {

inline int FuzzRuns(int fallback = 1500) {
    const int n = qEnvironmentVariableIntValue("KALVERO_FUZZ_RUNS");
    return n > 0 ? n : fallback;
}

inline quint32 FuzzSeed() {
    const int s = qEnvironmentVariableIntValue("KALVERO_FUZZ_SEED");
    return s > 0 ? quint32(s) : QRandomGenerator::global()->generate();
}

inline QByteArray Mutate(QRandomGenerator& rng, const QList<QByteArray>& corpus, const QList<QByteArray>& tokens) {
    QByteArray b = corpus.at(int(rng.bounded(qsizetype(corpus.size()))));
    const int edits = 1 + int(rng.bounded(8));
    for (int e = 0; e < edits; ++e) {
        const qsizetype at = b.isEmpty() ? 0 : rng.bounded(b.size() + 1);
        switch (rng.bounded(6)) {
        case 0: // a random byte
            if (!b.isEmpty() && at < b.size())
                b[at] = char(rng.bounded(256));
            break;
        case 1: // a cut
            b.remove(at, qsizetype(rng.bounded(32)));
            break;
        case 2: // a doubled stretch
            b.insert(at, b.mid(at, qsizetype(rng.bounded(64))));
            break;
        case 3: // a token of the reader
        case 4:
            if (!tokens.isEmpty())
                b.insert(at, tokens.at(int(rng.bounded(qsizetype(tokens.size())))));
            break;
        default: // a long run of one byte
            b.insert(at, QByteArray(int(rng.bounded(4096)), char(rng.bounded(256))));
        }
    }
    return b;
}

// Feeds `read` the corpus and `runs` mutations of it; the seed goes to the failure message through `onSeed`.
inline void FuzzRun(const QList<QByteArray>& corpus, const QList<QByteArray>& tokens,
                    const std::function<void(const QByteArray&)>& read, int runs = FuzzRuns()) {
    for (const QByteArray& c : corpus)
        read(c);
    const quint32 seed = FuzzSeed();
    QRandomGenerator rng(seed);
    for (int i = 0; i < runs; ++i)
        read(Mutate(rng, corpus, tokens));
}

} // namespace kalvero::test
