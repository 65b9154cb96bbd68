// Every reader of outside files in the exchange is fed its small corpus and then a short run of random mutations of
// it: none may crash, hang or answer outside its contract. KALVERO_FUZZ_RUNS and KALVERO_FUZZ_SEED lengthen or
// repeat a run.
#include "TestPaths.h"
#include "U_AnsiText.h"
#include "U_DokMagXml.h"
#include "U_ExportToXML.h"
#include "U_ImportDokMagFromTXT.h"
#include "U_ImportFromXML.h"
#include "U_InwDb.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace kalvero {
namespace {

QList<QByteArray> Corpus(const QString& pattern) {
    QList<QByteArray> out;
    const QDir dir(kalvero::test::BuildPath(EXCHANGE_CORPUS_DIR));
    for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out << f.readAll();
    }
    return out;
}

int Runs() {
    const int n = qEnvironmentVariableIntValue("KALVERO_FUZZ_RUNS");
    return n > 0 ? n : 1500;
}

QByteArray Mutate(QRandomGenerator& rng, const QList<QByteArray>& corpus) {
    static const QList<QByteArray> tokens{"<",
                                          ">",
                                          "&",
                                          "'",
                                          "\"",
                                          ";",
                                          ",",
                                          "\r\n",
                                          "<!DOCTYPE",
                                          "]]>",
                                          "\xff\xfe",
                                          "&amp;",
                                          "<item>",
                                          "</item>",
                                          "type=\"11\"",
                                          "null",
                                          "''",
                                          "\\",
                                          "99999999999999999999",
                                          "-",
                                          ".",
                                          "<![CDATA[",
                                          "<?x ?>",
                                          "\x00",
                                          "\xfe\xff",
                                          "\xd1\x8f",
                                          "\xd3\xa3",
                                          "\xdd\x94",
                                          "\xcc\x8e",
                                          "\xd7\xa0",
                                          "\xca\xbb",
                                          "\xc5\x8e"};
    QByteArray d = corpus[int(rng.bounded(qsizetype(corpus.size())))];
    const int steps = 1 + int(rng.bounded(8));
    for (int i = 0; i < steps; ++i) {
        const qsizetype pos = d.isEmpty() ? 0 : qsizetype(rng.bounded(d.size() + 1));
        switch (rng.bounded(6)) {
        case 0:
            if (!d.isEmpty())
                d[qMin(pos, d.size() - 1)] = char(rng.bounded(256));
            break;
        case 1:
            d.insert(pos, tokens[int(rng.bounded(qsizetype(tokens.size())))]);
            break;
        case 2:
            d.remove(pos, qsizetype(rng.bounded(16)));
            break;
        case 3:
            d.insert(pos, d.mid(qsizetype(rng.bounded(d.size() + 1)), qsizetype(rng.bounded(64))));
            break;
        case 4: {
            const QByteArray& other = corpus[int(rng.bounded(qsizetype(corpus.size())))];
            d = d.left(pos) + other.mid(qsizetype(rng.bounded(other.size() + 1)));
            break;
        }
        default:
            d.insert(pos, QByteArray(int(rng.bounded(40)), char(rng.bounded(256))));
        }
    }
    return d;
}

// Runs `reader` over the corpus and then over mutations for at most a few seconds.
template <typename F> void Fuzz(const char* pattern, F&& reader) {
    const QList<QByteArray> corpus = Corpus(QString::fromLatin1(pattern));
    ASSERT_FALSE(corpus.isEmpty()) << pattern;
    for (const QByteArray& d : corpus)
        reader(d);
    const quint32 seed = qEnvironmentVariableIsSet("KALVERO_FUZZ_SEED")
                             ? quint32(qEnvironmentVariableIntValue("KALVERO_FUZZ_SEED"))
                             : QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < Runs() && t.elapsed() < 8000; ++i) {
        const QByteArray d = Mutate(rng, corpus);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " run " << i);
        reader(d);
        if (::testing::Test::HasFailure())
            return;
    }
}

void Walk(const TXmlElement* e, int depth) {
    ASSERT_LE(depth, TZorv_ImportFromXML::MaxDepth);
    try {
        TZorv_ImportDokMagFromXml::TextToValue(e->textContent(), e->attribute(QStringLiteral("type")));
    } catch (const EDokMagXmlError& err) {
        // A value that is no number of its type is refused by name, never taken.
        EXPECT_NE(std::string(err.what()).size(), 0u);
    }
    for (const TXmlElement* c : e->elements())
        Walk(c, depth + 1);
}

TEST(FuzzExchange, XmlImport) {
    DbConnection unopened;
    Fuzz("*.xml", [&](const QByteArray& d) {
        TZorv_ImportDokMagFromXml r(unopened, QStringLiteral("{X}"));
        const bool parsed = r.LoadFromData(d);
        EXPECT_EQ(parsed, r.Parsed());
        if (!parsed) {
            EXPECT_TRUE(r.GetRootName().isEmpty());
            EXPECT_FALSE(r.IsStockDocument());
            return;
        }
        r.ConfirmationText();
        r.GetChildCount(QStringLiteral("items"));
        TZorv_ImportFromXML::GetChildElement(r.FindElement(QStringLiteral("items")), 0);
        Walk(r.Root(), 1);
    });
}

// The reader as the stock-document import streams a file: the root's children are lists whose records are handed
// over one by one and freed. It must take and refuse what the whole-tree reading does, and hand over exactly the
// records that reading holds, in order, never keeping more than the one being read.
class StreamedReader : public TZorv_ImportFromXML, public TXmlRecordSink {
public:
    using TZorv_ImportFromXML::LoadFromDevice;
    bool IsRecordList(const TXmlElement& e) override {
        const TXmlElement* p = e.parent();
        return p && p->parent() && !p->parent()->parent();
    }
    void Record(const TXmlElement& list, const TXmlElement& record) override {
        EXPECT_EQ(list.childCount(), 1);
        Walk(&record, 3);
        records << record.name();
    }
    void ListEnd(const TXmlElement& list) override { EXPECT_EQ(list.childCount(), 0); }
    QStringList records;
};

TEST(FuzzExchange, XmlStreamedRecords) {
    Fuzz("*.xml", [&](const QByteArray& d) {
        TZorv_ImportFromXML whole;
        const bool parsed = whole.LoadFromData(d);
        StreamedReader streamed;
        QBuffer in;
        in.setData(d);
        in.open(QIODevice::ReadOnly);
        ASSERT_EQ(streamed.LoadFromDevice(in, &streamed), parsed) << d.toStdString();
        if (!parsed)
            return;
        QStringList expected;
        for (const TXmlElement* list : whole.Root()->elements())
            for (const TXmlElement* record : list->elements())
                expected << record->name();
        EXPECT_EQ(streamed.records, expected);
        EXPECT_EQ(streamed.GetRootName(), whole.GetRootName());
    });
}

TEST(FuzzExchange, XmlWriterTextReadsBack) {
    QRandomGenerator rng(QRandomGenerator::global()->generate());
    for (int i = 0; i < Runs(); ++i) {
        QString text;
        const int n = int(rng.bounded(30));
        for (int k = 0; k < n; ++k)
            text += QChar(char16_t(rng.bounded(2) ? rng.bounded(0x80) : rng.bounded(0xD800)));
        TZorv_ExportToXML w;
        w.SetElement(nullptr, QStringLiteral("t"), QString(), text)->setAttribute(QStringLiteral("a"), text);
        TZorv_ImportFromXML r;
        ASSERT_TRUE(r.LoadFromData(w.GetXmlText())) << r.ParseError().toStdString();
        // What XML can carry comes back as it was; the rest is left out.
        QString expected;
        for (QChar c : text)
            if (c == u'\t' || c == u'\n' || c == u'\r' || c.unicode() >= 0x20)
                expected += c;
        EXPECT_EQ(r.GetElementText(QStringLiteral("t")), expected);
        EXPECT_EQ(r.FindElement(QStringLiteral("t"))->attribute(QStringLiteral("a")), expected);
    }
}

// A file refused as UTF-8 is one that the shared text reading refuses; one that is read and began with the mark
// reads its first record without it. A file opening with a UTF-16 mark is never read.
template <typename F> bool ReadOrUtf8(const QByteArray& d, F&& read) {
    try {
        read();
    } catch (const EPlikUtf8&) {
        EXPECT_THROW(DecodeAnsiFile(d), EPlikUtf8);
        return false;
    }
    EXPECT_FALSE(d.startsWith("\xFF\xFE") || d.startsWith("\xFE\xFF")) << "UTF-16 read as text";
    return true;
}

// The file begins with the mark and then a first line that starts with a printable letter (not another mark).
bool StartsWithOneMark(const QByteArray& d) {
    static const QByteArray bom("\xEF\xBB\xBF");
    return d.startsWith(bom) && d.size() > bom.size() && uchar(d[bom.size()]) > 0x20 && uchar(d[bom.size()]) != 0xEF;
}

TEST(FuzzExchange, ItemTextImport) {
    Fuzz("*.csv", [](const QByteArray& d) {
        for (bool naglowek : {false, true}) {
            QList<TLiniaIndeksu> linie;
            if (!ReadOrUtf8(d, [&] { linie = CzytajPlikIndeksow(d, QLatin1Char(';'), naglowek); }))
                continue;
            if (StartsWithOneMark(d) && !naglowek && !linie.isEmpty()) {
                EXPECT_FALSE(linie[0].pola[0].startsWith(DecodeAnsi("\xEF\xBB\xBF")));
            }
            for (const TLiniaIndeksu& l : linie) {
                EXPECT_GE(l.pola.size(), 23);
                EXPECT_LE(l.pola[3].size(), 18);
                EXPECT_LE(l.pola[10].size(), 2);
                if (!l.blad.isEmpty())
                    continue;
                // A checked line's prices convert without failing.
                NetToGross(l.pola[8], l.pola[10]);
                GrossToNet(l.pola[12], l.pola[10]);
                PoprawStawkeVat(l.pola[10]);
            }
        }
    });
}

TEST(FuzzExchange, CollectorFile) {
    Fuzz("*.txt", [](const QByteArray& d) {
        TPlikKolektora p;
        if (!ReadOrUtf8(d, [&] { p = CzytajPlikKolektora(d); }))
            return;
        if (StartsWithOneMark(d) && !p.linie.isEmpty() && p.linie[0].nr == 1) {
            EXPECT_FALSE(p.linie[0].nazwa.startsWith(DecodeAnsi("\xEF\xBB\xBF")));
        }
        EXPECT_EQ(p.bledy.size(), p.odrzucone.size());
        for (const TLiniaKolektora& l : p.linie) {
            EXPECT_FALSE(l.kod.isEmpty());
            EXPECT_LE(l.kod.size(), 18);
            EXPECT_TRUE(l.blad.isEmpty());
            // No line end is left inside a record, and no control character inside a code.
            for (QChar c : l.nazwa + l.kod)
                EXPECT_TRUE(c != u'\r' && c != u'\n');
            for (QChar c : l.kod)
                EXPECT_GE(c.unicode(), 0x20);
        }
    });
}

} // namespace
} // namespace kalvero
