// The text import of items, the data-collector import by each kind of code, and the collector and CSV stock files
// byte for byte.
#include "PdfText.h"
#include "RU_ImportKolektor_Prot.h"
#include "StockFixture.h"
#include "TestPaths.h"
#include "U_AnsiText.h"
#include "U_BladImportu.h"
#include "U_DokMagXml.h"
#include "U_FkImport.h"
#include "U_ImportDokMagFromTXT.h"
#include "U_InwDb.h"
#include "U_Kolektor.h"
#include "U_TextReport.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <barrier>
#include <functional>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kalvero::test {
namespace {

std::string Rows(DbConnection& c, const QString& sql, const QVariantList& args = {}) {
    QStringList out;
    for (const DbRow& r : c.exec(sql, args))
        out << r.str(QStringLiteral("s"));
    return out.join(QLatin1Char('|')).toStdString();
}

TEST(TekstIndeksow, PricesRoundToTheEvenGrosz) {
    struct Case {
        const char *price, *vat, *gross, *net;
    };
    const Case cases[] = {
        {"10", "23", "12.3", "8.13"},   {"12.3", "23", "15.13", "10"}, {"0.5", "5", "0.52", "0.48"},
        {"0.15", "10", "0.16", "0.14"}, {"0", "23", "0", "0"},         {"abc", "23", "0", "0"},
        {"10", "zw", "10", "10"},       {"1,05", "0", "1.05", "1.05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetToGross(QString::fromUtf8(c.price), QString::fromUtf8(c.vat)), QString::fromUtf8(c.gross))
            << c.price << " @ " << c.vat;
        EXPECT_EQ(GrossToNet(QString::fromUtf8(c.price), QString::fromUtf8(c.vat)), QString::fromUtf8(c.net))
            << c.price << " @ " << c.vat;
    }
    EXPECT_EQ(GrossToNet(QStringLiteral("12.3"), QStringLiteral("23")), QStringLiteral("10"));
    EXPECT_EQ(PoprawStawkeVat(QStringLiteral("7.")), QStringLiteral("7"));
    EXPECT_EQ(PoprawStawkeVat(QStringLiteral("8,")), QStringLiteral("8"));
    EXPECT_EQ(PoprawStawkeVat(QStringLiteral("zw")), QStringLiteral("zw"));
}

TEST(TekstIndeksow, FieldsAreCutPreparedAndChecked) {
    const QByteArray data =
        EncodeAnsi(QStringLiteral("naglowek\r\n\r\n  \t1;Towary;1;ABCDEFGHIJKLMNOPQRSTUV;;Ż;szt;1,5;"
                                  "2\r\n1;;;X;;;;;;;7.5\n;;;\n"));
    const QList<TLiniaIndeksu> l = CzytajPlikIndeksow(data, QLatin1Char(';'), true);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].pola.size(), 23);
    EXPECT_EQ(l[0].pola[3], QStringLiteral("ABCDEFGHIJKLMNOPQR"));
    EXPECT_EQ(l[0].pola[5], QStringLiteral("Ż"));
    EXPECT_EQ(l[0].pola[7], QStringLiteral("1.5"));
    EXPECT_TRUE(l[0].blad.isEmpty()) << l[0].blad.toStdString();
    EXPECT_EQ(l[1].pola[10], QStringLiteral("7."));
    EXPECT_EQ(l[2].nr, 2);
    EXPECT_FALSE(l[2].blad.isEmpty());
}

// A file with lone CR line ends (as older systems write them) gives each of its records, not one run-on line.
TEST(TekstIndeksow, ALoneCrEndsALine) {
    const QList<TLiniaIndeksu> l = CzytajPlikIndeksow(
        QByteArray("naglowek\r1;Towary;1;A;;A;szt;1\r1;Towary;1;B;;B;szt;2\r"), QLatin1Char(';'), true);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].pola[3], QStringLiteral("A"));
    EXPECT_EQ(l[1].pola[3], QStringLiteral("B"));
    EXPECT_EQ(l[1].pola[7], QStringLiteral("2"));
}

// `pasmo` put in front of the file's text: behind its mark, in its encoding (UTF-8, UTF-16 of either order with its
// mark, or UTF-16 without a mark, whose second byte is then NUL).
QByteArray ZPasmem(const QByteArray& b, const QString& pasmo) {
    const QByteArray bom("\xEF\xBB\xBF");
    if (b.startsWith(bom))
        return bom + pasmo.toUtf8() + b.mid(bom.size());
    if (b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF")) {
        auto koder = QStringEncoder(b.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return b.left(2) + QByteArray(koder(pasmo)) + b.mid(2);
    }
    if (b.size() > 1 && b[1] == '\0') {
        auto koder = QStringEncoder(QStringConverter::Utf16LE);
        return QByteArray(koder(pasmo)) + b;
    }
    return EncodeAnsi(pasmo) + b;
}

// Each reader of an outside text file with a line of its layout whose first field is `first`, and that field as the
// reader gives it; a reader's refusal of the file's encoding is "odmowa: " and the message telling the user why.
struct Reader {
    const char* name;
    QString line; // "%1" stands for the first field
    std::function<QString(const QByteArray&)> first;
    int przed = 0; // lines the reader's file holds before the text (a template's band line)
};

class Readers {
public:
    Readers() {
        EXPECT_TRUE(m_dir.isValid());
        m_list = {
            {"pozycje z pliku tekstowego", QStringLiteral("%1;Towary;1;IND;;Nazwa;szt;1;2;;23;;;;;;;;;;;;"),
             [this](const QByteArray& b) {
                 return refused([&] { return CzytajPlikIndeksow(b, QLatin1Char(';'), false, path()); },
                                [](const auto& l) { return l.value(0).pola.value(0); });
             }},
            {"plik kolektora", QStringLiteral("%1,5900000000017,2,5.00"),
             [this](const QByteArray& b) {
                 return refused([&] { return CzytajPlikKolektora(b, path()); },
                                [](const TPlikKolektora& p) { return p.linie.value(0).nazwa; });
             }},
            {"należności z FK", QStringLiteral("%1;P;K;N;F;20240301;7;20240302;12,50;W;D;P;T;W;N;"),
             [this](const QByteArray& b) {
                 return plik(b, ReadFkFile, [](const QString& l) { return ParseNalezFK(l).nip; });
             }},
            {"wpłaty z FK", QStringLiteral("%1;WB/1;20240301;;x;FV/1;10;0;;0;;"),
             [this](const QByteArray& b) {
                 return plik(b, ReadFkFile, [](const QString& l) { return FkField(l, 1); });
             }},
            {"plik tekstowy programu", QStringLiteral("%1;tekst"),
             [this](const QByteArray& b) {
                 return plik(b, ReadAnsiLines, [](const QString& l) { return l.section(QLatin1Char(';'), 0, 0); });
             }},
            {"szablon wydruku tekstowego", QStringLiteral("%1;tekst"),
             [this](const QByteArray& b) {
                 // The band's line comes first in the file, behind the mark when the file has one, in the file's
                 // own encoding.
                 zapisz(ZPasmem(b, QStringLiteral("[Tytul]\r\n")));
                 report::TTextLayout l;
                 l.Title();
                 QString why;
                 if (!l.loadTemplate(path(), &why))
                     return QStringLiteral("odmowa: ") + why;
                 return l.titleBand->text.value(0).section(QLatin1Char(';'), 0, 0);
             },
             1},
        };
    }
    const QList<Reader>& list() const { return m_list; }
    // Two lines of the reader's layout with `first` in front.
    static QString text(const Reader& r, const QString& first) {
        const QString line = r.line.arg(first);
        return line + QStringLiteral("\r\n") + line + QStringLiteral("\r\n");
    }
    // The refusal the reader gives, naming the file and the line of the text.
    QString odmowa(const Reader& r, EPlikUtf8::Powod powod = EPlikUtf8::Powod::Utf8, int wiersz = 0,
                   bool wierszUtf8 = false) const {
        return QStringLiteral("odmowa: ") +
               EPlikUtf8::Tekst(path(), powod, powod == EPlikUtf8::Powod::Utf8 ? 0 : wiersz + r.przed, wierszUtf8);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("plik.txt")); }

private:
    void zapisz(const QByteArray& bytes) const {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Reads a file through the program's own file reading, and the first field of its first line.
    QString plik(const QByteArray& bytes, bool (*read)(const QString&, QStringList&, QString*),
                 const std::function<QString(const QString&)>& field) const {
        zapisz(bytes);
        QStringList lines;
        QString why;
        if (!read(path(), lines, &why))
            return QStringLiteral("odmowa: ") + why;
        return field(lines.value(0));
    }
    template <typename R, typename F> static QString refused(R&& read, F&& field) {
        try {
            return field(read());
        } catch (const EPlikUtf8& e) {
            return QStringLiteral("odmowa: ") + QString::fromUtf8(e.what());
        }
    }
    QTemporaryDir m_dir;
    QList<Reader> m_list;
};

// Every reader of an outside text file, given a file that a text editor saved with a UTF-8 byte-order mark: in the
// code page its layout names, the mark is skipped and the first record reads whole, Polish letters and all (before,
// the mark became three letters of the first field, and the first record was lost); written in UTF-8, with the mark
// or without, it is refused with the message telling the user so, never read with wrong letters.
TEST(ZnacznikKolejnosci, EachReaderSkipsTheMarkAndRefusesUtf8) {
    const Readers readers;
    const QByteArray bom("\xEF\xBB\xBF");
    for (const Reader& r : readers.list()) {
        SCOPED_TRACE(r.name);
        const QString text = Readers::text(r, QStringLiteral("Żółw"));
        EXPECT_EQ(r.first(EncodeAnsi(text)), QStringLiteral("Żółw"));
        EXPECT_EQ(r.first(bom + EncodeAnsi(text)), QStringLiteral("Żółw"));
        EXPECT_EQ(r.first(bom + text.toUtf8()), readers.odmowa(r));
        EXPECT_EQ(r.first(text.toUtf8()), readers.odmowa(r));
        // In ASCII alone UTF-8 and the code page agree: only the mark is skipped.
        EXPECT_EQ(r.first(bom + Readers::text(r, QStringLiteral("Zolw")).toUtf8()), QStringLiteral("Zolw"));
    }
}

// Polish text in code page 1250 whose only letters beyond ASCII are pairs that also form UTF-8 sequences (Ó before
// Ł, Ż or Ś; Ć, Ę or Ń before ą, ł, ś or ż; ć or ę before two such letters, ń or ó before three) is the code page's
// text when the pairs sit inside words, read as such by every reader: read as UTF-8 it would be Cyrillic, Latin
// Extended-B or IPA amid ASCII letters, CJK or beyond (before, "SPÓŁKA" was refused as UTF-8 and the user told to
// save as Windows-1250 a file that was Windows-1250). Such pairs standing alone make no Polish word, which never
// consists of these letters alone: where their UTF-8 reading is a letter of a living alphabet ("ŃŹ" is "я", "Ńś"
// "ќ") it is refused as UTF-8, or beside a word of the code page as a line of both kinds (before, "Towar nr 5 я" was
// stored as "Towar nr 5 ŃŹ"); where it makes no word either (an IPA letter, an archaic or a minority's Cyrillic one:
// "Ćą" is "ƹ", "Ęł" "ʳ", "Ńż" "ѿ", "Óź" "ӟ") it is in doubt, refused saying so (before, as UTF-8), and read in the
// code page beside a word of the code page ("WÓŻ ÓŚ"). A file that is UTF-8 (Polish letters, with the mark or
// without, with a character the code page lacks beside them, or only characters the code page has) is refused,
// telling the user so.
TEST(KodowanieCzytnikow, CodePageTextThatIsAlsoUtf8IsReadAndUtf8Refused) {
    const QString codePage[] = {
        QStringLiteral("SPÓŁKA"),          QStringLiteral("STÓŁ"),
        QStringLiteral("PÓŁKA"),           QStringLiteral("DÓŁ"),
        QStringLiteral("WÓŻ GÓŚ"),         QStringLiteral("WIĘŹ"),
        QStringLiteral("BĆą BĆł BĆś BĆż"), QStringLiteral("ZĘą ZĘł ZĘś ZĘż"),
        QStringLiteral("KŃą KŃł KŃś KŃż"), QStringLiteral("Mćłą Tęśż"),
        QStringLiteral("ółśż ńąłś"),       QStringLiteral("SPÓŁKA Z O.O. PÓŁKA"),
        QStringLiteral("WÓŻ ÓŚ"),
    };
    using P = EPlikUtf8::Powod;
    const struct {
        QString text;
        P powod;
    } noWord[] = {
        {QStringLiteral("Ćą Ćł Ćś Ćż"), P::Niepewny},  {QStringLiteral("Ęą Ęł Ęś Ęż"), P::Niepewny},
        {QStringLiteral("Ćą Ęł Ńż"), P::Niepewny},     {QStringLiteral("P.H.U. Óź"), P::Niepewny},
        {QStringLiteral("Ńą Ńł Ńś Ńż"), P::Utf8},      {QStringLiteral("ćłą ęśż"), P::Utf8},
        {QStringLiteral("WÓŻ ŃŹ"), P::WierszMieszany},
    };
    const QString utf8[] = {
        QStringLiteral("SPÓŁKA"),
        QStringLiteral("Żółw"),
        QStringLiteral("Żółw \u2713 \U0001F600"),
        QStringLiteral("„Cytat” – 5 € §2"),
    };
    const QByteArray bom("\xEF\xBB\xBF");
    const Readers readers;
    for (const Reader& r : readers.list()) {
        SCOPED_TRACE(r.name);
        for (const QString& t : codePage) {
            SCOPED_TRACE(t.toStdString());
            const QByteArray bytes = EncodeAnsi(Readers::text(r, t));
            ASSERT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "the case is also well-formed UTF-8";
            EXPECT_EQ(r.first(bytes), t);
        }
        for (const auto& t : noWord) {
            SCOPED_TRACE(t.text.toStdString());
            const QByteArray bytes = EncodeAnsi(Readers::text(r, t.text));
            ASSERT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "the case is also well-formed UTF-8";
            EXPECT_EQ(r.first(bytes), readers.odmowa(r, t.powod, 1));
        }
        for (const QString& t : utf8) {
            SCOPED_TRACE(t.toStdString());
            EXPECT_EQ(r.first(Readers::text(r, t).toUtf8()), readers.odmowa(r));
            EXPECT_EQ(r.first(bom + Readers::text(r, t).toUtf8()), readers.odmowa(r));
        }
        // Code-page text behind the mark a UTF-8 editor writes is no code-page file.
        EXPECT_EQ(r.first(bom + EncodeAnsi(Readers::text(r, codePage[0]))), readers.odmowa(r));
    }
}

// Every character whose UTF-8 bytes are a Polish letter followed by one or two more (226 of them: "я" is D1 8F,
// "ŃŹ" in the code page): standing alone in a UTF-8 line it is never read in the code page; beside code-page lines a
// letter of a living alphabet (modern Cyrillic, Ə, Ư, a CJK character or a Hangul syllable) is refused naming its
// line, while one that makes no word in either reading (ƹ, ʳ, ѿ, ӟ) follows the file. Inside a word of ASCII
// capitals the same bytes are Polish letters of the code page and read so, but for the capitals Ə and Ư, which make
// a word in UTF-8 too ("ƏLƏKBƏR"): in doubt, refused when nothing else in the file tells.
TEST(KodowanieCzytnikow, NoPairOfPolishLettersIsReadAsAWordItIsNot) {
    QByteArray litery;
    for (int b = 0x80; b < 0x100; ++b)
        if (QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").contains(DecodeAnsi(QByteArray(1, char(b)))))
            litery += char(b);
    const QByteArray zolw = EncodeAnsi(QStringLiteral("1;Żółw\r\n"));
    int sprawdzone = 0, zywych = 0;
    for (const char lead : litery) {
        const int dalej = uchar(lead) >= 0xF0 ? 3 : uchar(lead) >= 0xE0 ? 2 : uchar(lead) >= 0xC2 ? 1 : 0;
        if (dalej == 0 || dalej == 3)
            continue;
        for (const char a : litery)
            for (const char b : dalej == 2 ? litery : QByteArray(1, 'x')) {
                const QByteArray znak = QByteArray(1, lead) + a + (dalej == 2 ? QByteArray(1, b) : QByteArray());
                const QString u = QString::fromUtf8(znak);
                if (u.toUtf8() != znak)
                    continue; // no UTF-8
                const char32_t c = u.toUcs4().value(0);
                const QChar::Category k = QChar::category(c);
                if (k == QChar::Other_NotAssigned || k == QChar::Other_PrivateUse || k == QChar::Other_Control)
                    continue;
                ++sprawdzone;
                SCOPED_TRACE(znak.toHex().toStdString());
                const QByteArray linia = "1;Towar nr 5 " + znak + ";szt\r\n";
                EXPECT_THROW(DecodeAnsiFile(linia + linia), EPlikUtf8);
                const QChar::Script pismo = QChar::script(c);
                const bool zywa = (c >= 0x400 && c <= 0x45F) || c == 0x18F || c == 0x1AF ||
                                  (c >= 0x800 && pismo != QChar::Script_Latin && pismo != QChar::Script_Common);
                zywych += zywa;
                if (zywa) {
                    try {
                        DecodeAnsiFile(zolw + linia + zolw);
                        ADD_FAILURE() << "read beside code-page lines";
                    } catch (const EPlikUtf8& e) {
                        EXPECT_EQ(e.wiersz(), 2);
                    }
                } else {
                    EXPECT_EQ(DecodeAnsiFile(zolw + linia + zolw), DecodeAnsi(zolw + linia + zolw));
                }
                const QByteArray wSlowie = "1;TOWAR" + znak + "KA\r\n";
                if (c == 0x18F || c == 0x1AF) {
                    EXPECT_THROW(DecodeAnsiFile(wSlowie), EPlikUtf8);
                    EXPECT_EQ(DecodeAnsiFile(zolw + wSlowie), DecodeAnsi(zolw + wSlowie));
                } else {
                    EXPECT_EQ(DecodeAnsiFile(wSlowie), DecodeAnsi(wSlowie));
                }
            }
    }
    EXPECT_GE(sprawdzone, 226);
    EXPECT_GE(zywych, 170);
    EXPECT_GE(sprawdzone - zywych, 40);
}

// Foreign names in Windows-1250 lines: every letter of the code page's upper half ending a word of capitals right
// before a sign that follows a word (quotes of every kind, dashes, the ellipsis, ™, ®, a no-break space and the
// ASCII " ' ) , . ; : -), in lines opened by the code page's „, is read in the code page by every reader, one file a
// sign with one line a letter (before, a capital whose byte forms UTF-8 with the sign, "Ý”" is DD 94, made its line
// one of both kinds and the whole file was refused).
TEST(KodowanieCzytnikow, EveryLetterBeforeASignIsReadInTheCodePage) {
    QString litery;
    for (int b = 0x80; b < 0x100; ++b)
        if (const QString c = DecodeAnsi(QByteArray(1, char(b))); c.size() == 1 && c[0].isLetter())
            litery += c;
    const QString znaki = QStringLiteral("„”“‘’‚»«›‹–—…™®\u00A0\"').,;:-");
    const Readers readers;
    for (const Reader& r : readers.list()) {
        SCOPED_TRACE(r.name);
        const QChar separator = r.line.at(2);
        for (const QChar s : znaki) {
            SCOPED_TRACE(QString(s).toStdString());
            const auto pole = [&](QChar l) { return QStringLiteral("Wino „AB") + l + s + QStringLiteral(" 05 l"); };
            QString text;
            for (const QChar l : litery)
                text += r.line.arg(pole(l)) + QStringLiteral("\r\n");
            // A reader that splits its line at the sign gives the field up to it; the collector's name keeps it.
            const QString read = r.first(EncodeAnsi(text));
            if (s == separator && read == pole(litery[0]).section(separator, 0, 0))
                continue;
            EXPECT_EQ(read, pole(litery[0]));
        }
    }
}

// Every reader over a table of texts: Windows-1250 (every Polish letter, signs) read right; UTF-8 with the mark or
// without (Polish letters, and texts whose only characters beyond ASCII are no Polish letters: "²", "Ø", "è", "№",
// "£", Cyrillic) refused as UTF-8, never read in the code page (before, "mm²" was stored as "mmÂ˛"); ASCII read
// either way; a file mixing code-page and UTF-8 lines refused naming the first line of the kind fewer lines have
// (before, its UTF-8 lines were read as "ĹĂłdĹş"); a file whose only line beyond ASCII reads either way ("Ń„" in the
// code page is "ф" in UTF-8) refused as in doubt, naming it, while in a code-page file such a line follows the file.
// A character whose UTF-8 bytes are two Polish letters of the code page standing alone ("я", "ь", "Ə", "Ư") or
// making a word of its own script ("її", whose bytes are "Ń—Ń—") is UTF-8: refused, naming its line among code-page
// lines (before, read in the code page). A line holding code-page bytes and UTF-8 characters, with the mark or
// without, is refused naming it (before, read in the code page as "Łódź â€“ 5 â‚¬"). UTF-16 of either byte order,
// with its mark or without, is refused saying so (before, its NUL bytes were read as text). A foreign capital ending
// a word before a quote or a dash ("„CAFÉ”", "PRAŽSKÝ”", "ASZÚ”", "ČESKÝ–SLOVENSKÝ") is read in a line the code
// page's other bytes explain (before, the line was refused as holding both); standing alone it is in doubt, refused
// saying so (before, as UTF-8) and read in a code-page file. A UTF-8 character that makes sense after its word stays
// UTF-8: "KAPUSTĄ" ("KAPUSTÄ„") and "NUTELLA®" ("NUTELLAÂ®") in a line of their own, "SÓL" ("SĂ“L") inside a word,
// and a small letter before it ("dzień" is "dzieĹ„") makes no word of the code page, each refused beside code-page
// text.
TEST(KodowanieCzytnikow, EachTextIsReadRightOrRefusedInPolish) {
    using P = EPlikUtf8::Powod;
    struct Wiersz {
        const char* first;
        bool utf8;
        const char* dalej = nullptr; // the rest of the first field, in the other encoding
    };
    struct Case {
        const char* name;
        std::vector<Wiersz> lines;
        const char* read; // the first field read; null when refused
        P powod;
        int wiersz;
        bool wierszUtf8;
        // Where a text editor's byte-order mark is put in front: 0 not, 1 both without and with it, 2 only with it.
        int znacznik = 1;
        // The whole file in UTF-16 instead: 1 little-endian with its mark, 2 big-endian with its mark, 3
        // little-endian without a mark.
        int utf16 = 0;
    };
    const QByteArray bom("\xEF\xBB\xBF");
    const std::vector<Case> cases = {
        {"Windows-1250, every Polish letter", {{"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", false}}, "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", P::Utf8, 0, false},
        {"Windows-1250, signs",
         {{"Łódź § 5 °C 10 € „…” – SPÓŁKA", false}},
         "Łódź § 5 °C 10 € „…” – SPÓŁKA",
         P::Utf8,
         0,
         false},
        {"ASCII", {{"Kabel YDY 3x2.5 mm2", true}}, "Kabel YDY 3x2.5 mm2", P::Utf8, 0, false},
        {"UTF-8, Polish letters", {{"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, ²", {{"Kabel YDY 3x2.5 mm²", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, Ø", {{"RURA PCV Ø110", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, è", {{"Crème brûlée", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, ñ é", {{"Señor Café", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, №", {{"Nr № 5", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, £", {{"Cena w £", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, Cyrillic", {{"Иванов Пётр", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, Cyrillic of one kind of lead byte", {{"ряпь", true}}, nullptr, P::Utf8, 0, false},
        {"mixed, a UTF-8 line among code-page ones",
         {{"Żółw", false}, {"Zolw", false}, {"Łódź", true}, {"5 €", false}},
         nullptr,
         P::Mieszany,
         3,
         true},
        {"mixed, a code-page line among UTF-8 ones",
         {{"5 €", true}, {"Łódź", false}, {"Żółw", true}},
         nullptr,
         P::Mieszany,
         2,
         false},
        {"in doubt alone", {{"Zolw", false}, {"Ń„", false}}, nullptr, P::Niepewny, 2, false, 0},
        {"in doubt in a code-page file", {{"Ń„", false}, {"Żółw", false}}, "Ń„", P::Utf8, 0, false, 0},
        // Behind the mark a line that reads either way is UTF-8.
        {"in doubt behind the mark", {{"Zolw", false}, {"Ń„", false}}, nullptr, P::Utf8, 0, false, 2},
        {"in doubt in a code-page file behind the mark",
         {{"Ń„", false}, {"Żółw", false}},
         nullptr,
         P::Mieszany,
         2,
         false,
         2},
        {"UTF-8, я alone", {{"Towar nr 5 я", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, ь alone", {{"Towar nr 5 ь", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, Ə alone", {{"Towar nr 5 Ə", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, Ư alone", {{"Towar nr 5 Ư", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, я among code-page lines",
         {{"Żółw", false}, {"Towar nr 5 я", true}, {"Łódź", false}},
         nullptr,
         P::Mieszany,
         2,
         true},
        {"UTF-8, ь among code-page lines",
         {{"Towar nr 5 ь", true}, {"Żółw", false}, {"Łódź", false}},
         nullptr,
         P::Mieszany,
         1,
         true},
        {"UTF-8, Ə among code-page lines", {{"Żółw", false}, {"Ə", true}}, nullptr, P::Mieszany, 2, true},
        {"UTF-8, a word of two-letter pairs", {{"її", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, a word of two-letter pairs among code-page lines",
         {{"Żółw", false}, {"її", true}},
         nullptr,
         P::Mieszany,
         2,
         true},
        {"one line of both kinds", {{"Zolw", false}, {"Łódź", false, " – 5 €"}}, nullptr, P::WierszMieszany, 2, false},
        {"one line of both kinds, UTF-8 first",
         {{"5 €, ", true, "Łódź"}, {"Żółw", false}},
         nullptr,
         P::WierszMieszany,
         1,
         false},
        {"one line of both kinds, a pair standing alone",
         {{"Łódź", false, " я"}, {"Żółw", false}},
         nullptr,
         P::WierszMieszany,
         1,
         false},
        {"one line of both kinds, a word of pairs",
         {{"Żółw", false}, {"Łódź", false, " її"}},
         nullptr,
         P::WierszMieszany,
         2,
         false},
        {"Windows-1250, a foreign capital before a closing quote", {{"„CAFÉ”", false}}, "„CAFÉ”", P::Utf8, 0, false},
        {"Windows-1250, a foreign name of two such letters",
         {{"Piwo „PRAŽSKÝ” 0.5 l", false}},
         "Piwo „PRAŽSKÝ” 0.5 l",
         P::Utf8,
         0,
         false},
        {"Windows-1250, a foreign capital ending the second word",
         {{"Wino „TOKAJI ASZÚ”", false}},
         "Wino „TOKAJI ASZÚ”",
         P::Utf8,
         0,
         false},
        {"Windows-1250, a foreign capital before a dash between words",
         {{"„ČESKÝ–SLOVENSKÝ”", false}},
         "„ČESKÝ–SLOVENSKÝ”",
         P::Utf8,
         0,
         false},
        {"in doubt alone, a foreign capital before a quote",
         {{"TOKAJI ASZÚ”", false}},
         nullptr,
         P::Niepewny,
         1,
         false,
         0},
        {"in doubt in a code-page file, a foreign capital before a quote",
         {{"TOKAJI ASZÚ”", false}, {"Żółw", false}},
         "TOKAJI ASZÚ”",
         P::Utf8,
         0,
         false,
         0},
        {"UTF-8, a Polish capital ending a word", {{"PIEROGI Z KAPUSTĄ", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, a Polish capital ending a word among code-page lines",
         {{"Żółw", false}, {"PIEROGI Z KAPUSTĄ", true}},
         nullptr,
         P::Mieszany,
         2,
         true},
        {"UTF-8, a sign ending a word", {{"NUTELLA®", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, a sign ending a word among code-page lines",
         {{"Żółw", false}, {"NUTELLA®", true}},
         nullptr,
         P::Mieszany,
         2,
         true},
        {"one line of both kinds, a UTF-8 capital inside a word",
         {{"Łódź", false, " SÓL"}, {"Żółw", false}},
         nullptr,
         P::WierszMieszany,
         1,
         false},
        {"one line of both kinds, a small UTF-8 letter ending a word",
         {{"Żółw", false}, {"Łódź", false, " dzień"}},
         nullptr,
         P::WierszMieszany,
         2,
         false},
        // A letter of another script or a modifier inside a word of Latin letters, whose bytes read in the code page
        // are a Polish letter and a sign or another: read as UTF-8 where the code page would put a sign inside the
        // word, in doubt where it makes letters or a dash of it; never read in the code page alone.
        {"UTF-8, the ʻokina inside a word",
         {{"Zolw", true}, {"Pizza HAWAIʻI 32 cm", true}},
         nullptr,
         P::Utf8,
         0,
         false},
        {"UTF-8, a Cyrillic р inside a Latin word", {{"Tapeta winylowa Kрem", true}}, nullptr, P::Utf8, 0, false},
        {"UTF-8, a Cyrillic х inside a Latin word", {{"Karta Piхel", true}}, nullptr, P::Utf8, 0, false},
        {"in doubt alone, Ə inside words of capitals",
         {{"Zolw", true}, {"ƏLƏKBƏR MMC", true}},
         nullptr,
         P::Niepewny,
         2,
         false,
         0},
        {"in doubt alone, a Cyrillic і inside a Latin word",
         {{"Czekolada Mіlka", true}},
         nullptr,
         P::Niepewny,
         1,
         false,
         0},
        {"in doubt alone, a Cyrillic ї inside a Latin word", {{"Sok Naїve", true}}, nullptr, P::Niepewny, 1, false, 0},
        // Czech and Slovak words whose capital's byte forms UTF-8 with the Š, Ž or Ť after it, and "×" before a
        // no-break space: read where the file's other bytes are the code page's, and alone where UTF-8 reads no
        // letter of the word there; only a pair UTF-8 also reads as a letter of the word ("DĹŽKA", "DŎKA") alone is
        // in doubt.
        {"Windows-1250, Ě before Ž", {{"TĚŽKÉ NÁKLADNÍ", false}}, "TĚŽKÉ NÁKLADNÍ", P::Utf8, 0, false, 0},
        {"Windows-1250, Ý before Š alone", {{"VÝŠKA 120 CM", false}}, "VÝŠKA 120 CM", P::Utf8, 0, false, 0},
        {"Windows-1250, Ě before Š", {{"ČESKÝ TĚŠÍN", false}}, "ČESKÝ TĚŠÍN", P::Utf8, 0, false, 0},
        {"Windows-1250, Ů before Ž", {{"RŮŽOVÉ VÍNO", false}}, "RŮŽOVÉ VÍNO", P::Utf8, 0, false, 0},
        {"Windows-1250, Ů before Ž alone", {{"TVARŮŽKY", false}}, "TVARŮŽKY", P::Utf8, 0, false, 0},
        {"Windows-1250, Ú before Ž", {{"ÚŽASNÝ", false}}, "ÚŽASNÝ", P::Utf8, 0, false, 0},
        {"Windows-1250, Í before Ž", {{"KŘÍŽOVÝ", false}}, "KŘÍŽOVÝ", P::Utf8, 0, false, 0},
        {"Windows-1250, Í before Š", {{"OŘÍŠEK", false}}, "OŘÍŠEK", P::Utf8, 0, false, 0},
        {"Windows-1250, Ě before Š and Ť", {{"MĚŠŤANSKÝ", false}}, "MĚŠŤANSKÝ", P::Utf8, 0, false, 0},
        {"Windows-1250, ě before š and ť", {{"Měšťanský", false}}, "Měšťanský", P::Utf8, 0, false, 0},
        {"Windows-1250, × before a no-break space",
         {{"woda 0,33 l ×\u00A024", false}},
         "woda 0,33 l ×\u00A024",
         P::Utf8,
         0,
         false,
         0},
        {"in doubt alone, Ĺ before Ž", {{"DĹŽKA", false}}, nullptr, P::Niepewny, 1, false, 0},
        // No Czech or Slovak word begins with Ĺ: "Śmietana" (C5 9A, "Ĺšmietana" in the code page) stays UTF-8.
        {"UTF-8, a capital starting a word whose bytes are Slovak letters",
         {{"Śmietana 18%", true}},
         nullptr,
         P::Utf8,
         0,
         false},
        {"Windows-1250, Ĺ before Ž beside a word of the code page",
         {{"DĹŽKA", false}, {"Żółw", false}},
         "DĹŽKA",
         P::Utf8,
         0,
         false,
         0},
        {"UTF-16, little-endian", {{"Żółw", true}, {"Zolw", true}}, nullptr, P::Utf16, 0, false, 0, 1},
        {"UTF-16, big-endian", {{"Żółw", true}, {"Zolw", true}}, nullptr, P::Utf16, 0, false, 0, 2},
        {"UTF-16 without its mark", {{"Zolw", true}, {"Żółw", true}}, nullptr, P::Utf16, 0, false, 0, 3},
    };
    const Readers readers;
    for (const Reader& r : readers.list()) {
        SCOPED_TRACE(r.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QByteArray bytes;
            QString text;
            for (const Wiersz& w : c.lines) {
                // The line around its first field, which may hold the other encoding's text after its own.
                const QStringList around = r.line.split(QStringLiteral("%1"));
                const auto code = [&](const QString& t, bool utf8) { return utf8 ? t.toUtf8() : EncodeAnsi(t); };
                bytes += code(around.value(0) + QString::fromUtf8(w.first), w.utf8);
                if (w.dalej)
                    bytes += code(QString::fromUtf8(w.dalej), !w.utf8);
                bytes += code(around.value(1) + QStringLiteral("\r\n"), w.utf8);
                text += r.line.arg(QString::fromUtf8(w.first)) + QStringLiteral("\r\n");
            }
            if (c.utf16) {
                auto koder =
                    QStringEncoder(c.utf16 == 2 ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                                   c.utf16 == 3 ? QStringConverter::Flag::Default : QStringConverter::Flag::WriteBom);
                bytes = koder(text);
            }
            const QString expected =
                c.read ? QString::fromUtf8(c.read) : readers.odmowa(r, c.powod, c.wiersz, c.wierszUtf8);
            if (c.znacznik < 2) {
                EXPECT_EQ(r.first(bytes), expected);
            }
            if (c.znacznik > 0) {
                EXPECT_EQ(r.first(bom + bytes), expected) << "behind the mark";
            }
        }
    }
}

// The corpus of realistic lines of outside files in many languages (wiersze_jezykow.txt: firm, item, address and
// person names as typed and in capitals, typographic signs, no-break spaces, Cyrillic letters typed amid Latin ones),
// each line alone and beside a line of Polish letters, then all in one file, written in UTF-8 and, where the code
// page holds the line, in Windows-1250: every reading right or refused, none misread; no Polish, Czech or Slovak line
// of the code page refused, and no line of the code page refused beside Polish letters. The whole file in each
// encoding goes through every reader: refused in UTF-8, read in the code page.
TEST(KodowanieCzytnikow, RealLinesOfManyLanguagesAreReadRightOrRefused) {
    QFile plik(BuildPath(EXCHANGE_LINES_FILE));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly)) << plik.fileName().toStdString();
    QList<std::pair<QString, QString>> linie;
    for (const QByteArray& l : plik.readAll().split('\n'))
        if (!l.isEmpty() && !l.startsWith('#'))
            linie.append({QString::fromUtf8(l.left(l.indexOf('\t'))), QString::fromUtf8(l.mid(l.indexOf('\t') + 1))});
    ASSERT_GE(linie.size(), 500);
    const auto czytaj = [](const QByteArray& b, QString& out) {
        try {
            out = DecodeAnsiFile(b);
            return true;
        } catch (const EPlikUtf8&) {
            return false;
        }
    };
    const QByteArray zolw = EncodeAnsi(QStringLiteral("1;Żółw;szt\r\n"));
    QStringList wszystkie, wszystkieKodu;
    for (const auto& [jezyk, tekst] : linie) {
        SCOPED_TRACE((jezyk + QStringLiteral(": ") + tekst).toStdString());
        const QString wiersz = QStringLiteral("1;%1;szt\r\n").arg(tekst);
        QString read;
        if (czytaj(wiersz.toUtf8(), read)) {
            EXPECT_EQ(read, wiersz) << "UTF-8 read in the code page";
        }
        wszystkie << tekst;
        const QByteArray kod = EncodeAnsi(wiersz);
        if (DecodeAnsi(kod) != wiersz)
            continue; // the code page cannot hold the line
        wszystkieKodu << tekst;
        if (czytaj(kod, read)) {
            EXPECT_EQ(read, wiersz) << "misread in the code page";
        } else {
            EXPECT_FALSE(jezyk == QLatin1String("pl") || jezyk == QLatin1String("cs") || jezyk == QLatin1String("sk"))
                << "refused in the code page";
        }
        EXPECT_TRUE(czytaj(zolw + kod, read) && read == DecodeAnsi(zolw + kod)) << "beside Polish letters";
    }
    EXPECT_GE(wszystkieKodu.size(), 350);
    const Readers readers;
    for (const Reader& r : readers.list()) {
        SCOPED_TRACE(r.name);
        QString text, textKodu;
        for (const QString& t : wszystkie)
            text += r.line.arg(t) + QStringLiteral("\r\n");
        for (const QString& t : wszystkieKodu)
            textKodu += r.line.arg(t) + QStringLiteral("\r\n");
        EXPECT_TRUE(r.first(text.toUtf8()).startsWith(QStringLiteral("odmowa: ")));
        const QString read = r.first(EncodeAnsi(textKodu));
        EXPECT_FALSE(read.startsWith(QStringLiteral("odmowa: "))) << read.toStdString();
        EXPECT_TRUE(wszystkieKodu.first().startsWith(read)) << read.toStdString();
    }
    QString read;
    ASSERT_TRUE(czytaj(EncodeAnsi(wszystkieKodu.join(QStringLiteral("\r\n"))), read));
    EXPECT_EQ(read, wszystkieKodu.join(QStringLiteral("\r\n")));
}

// What the user reads of a failed import, for each kind of failure: an import stopped because another user's import
// met it ("Instrukcja została zatrzymana": a deadlock, a serialization failure, a lock it could not wait for) says so
// and that running it again will work; a routine's refusal is its own words; a failure the program's table knows is
// the table's text, never the server's English. Which failures of one collector line end the whole booking.
TEST(BladImportu, EachFailureIsToldInTheProgramsWords) {
    struct Case {
        const char* state;
        const char* message;
        QString told;
        bool przerywa;
    };
    const QString zatrzymany = TekstZatrzymaniaImportu();
    const Case cases[] = {
        {"40P01", "deadlock detected", zatrzymany, true},
        {"40001", "could not serialize access due to concurrent update", zatrzymany, true},
        {"55P03", "could not obtain lock on row in relation \"tblkartop\"", zatrzymany, true},
        {"KV402", "Nie rozpoznano kodu X.", QStringLiteral("Nie rozpoznano kodu X."), false},
        {"23505", "duplicate key value violates unique constraint",
         QStringLiteral("Podana wartość klucza już istnieje. Nie można wstawić drugiej pozycji z takim samym kluczem"),
         false},
        {"57P01", "terminating connection due to administrator command", QStringLiteral("Błąd połączenia"), true},
        {"57014", "canceling statement due to user request", QStringLiteral("Instrukcja została zatrzymana"), true},
        {"XX000", "internal error", QStringLiteral("Baza danych odrzuciła dane z pliku."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        DbErrorItem item;
        item.sqlState = QString::fromLatin1(c.state);
        item.description = QString::fromUtf8(c.message);
        const EDatabaseError e({item});
        EXPECT_EQ(TekstBleduImportu(e).toStdString(), c.told.toStdString());
        EXPECT_EQ(PrzerywaImport(e), c.przerywa);
    }
    EXPECT_TRUE(zatrzymany.startsWith(QStringLiteral("Instrukcja została zatrzymana: ")));
    EXPECT_TRUE(zatrzymany.contains(QStringLiteral("import innego użytkownika")));
    EXPECT_TRUE(zatrzymany.endsWith(QStringLiteral("Uruchom import ponownie: tym razem się powiedzie.")));
    EXPECT_EQ(TekstBleduImportu(EDokMagXmlError(QStringLiteral("Brak elementu"))), QStringLiteral("Brak elementu"));
}

// A collector file that cannot be read is told in Polish, naming it (before: "No such file or directory").
TEST(BladImportu, ACollectorFileThatCannotBeOpenedIsToldInPolish) {
    QTemporaryDir dir;
    const QString brak = dir.filePath(QStringLiteral("DokWZ1nr1.txt"));
    try {
        WczytajPlikKolektora(brak);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Nie można otworzyć pliku %1: plik nie istnieje").arg(brak));
    }
}

class TekstIndeksowDb : public StockTest {};

TEST_F(TekstIndeksowDb, GoodLinesStoredBadOnesInTheProtocol) {
    db().exec(QStringLiteral("INSERT INTO tslSegmenty (SymbolRynku, Nazwa) VALUES ('01', 'Hurt')"));
    const QString dok = doc(1, 101, QStringLiteral("2024-03-05"));
    const QByteArray data =
        EncodeAnsi(QStringLiteral("WK;Nazwa kartoteki;Typ;Indeks\r\n"
                                  "1;Towary;1;NOWY1;KW1;Nowy 'jeden';szt;2;10;;23;10;12,3;P1;opis;KAT1;1,5;;;;;;\r\n"
                                  "1;Towary;1;NOWY2;;Drugi;szt;abc;10;;23\r\n"
                                  "3;Opakowania;3;NOWY3;;Trzeci;opak;1;5;;7.5;;;;;;;;;;;;\r\n"
                                  "1;Towary;1;A;;Towar A poprawiony;szt;1;4;;23\r\n"
                                  "1;Towary;1;B;;Towar B zmieniony;szt;1;1;;99\r\n"));
    TZorv_ImportDokMagFromTXT imp(db(), dok);
    imp.SymbolRynku = QStringLiteral("01");
    imp.Asortyment = 1;
    imp.AsortymentNazwa = QStringLiteral("Towary");
    QStringList postep;
    imp.Postep = [&](int, int, const QString& t) { postep << t; };
    imp.Run(data, true, false, true, true);
    EXPECT_EQ(imp.Przetworzone, 5);
    EXPECT_EQ(imp.Nowe, 2);
    EXPECT_EQ(imp.Poprawione, 1);
    EXPECT_EQ(postep.value(0), QStringLiteral("Do przetworzenia 5 pozycji"));
    EXPECT_EQ(postep.last(),
              QStringLiteral("Przetworzono 5 z 5 pozycji, dodano 2 nowych indeksów, poprawion 1 indeksów"));
    ASSERT_EQ(imp.Protokol.size(), 2);
    EXPECT_TRUE(imp.Protokol[0].startsWith(
        QStringLiteral("Nastąpił błąd przy przetwarzaniu wiersza nr 1: pole 8 \"abc\" nie jest liczbą\n1\nTowary")))
        << imp.Protokol[0].toStdString();
    // A new card brings its unknown VAT rate; a line of an existing card whose rate the database does not know is
    // rolled back whole, its card's new name too.
    EXPECT_TRUE(imp.Protokol[1].startsWith(QStringLiteral("Nastąpił błąd przy przetwarzaniu wiersza nr 4: ")))
        << imp.Protokol[1].toStdString();
    EXPECT_EQ(Rows(db(), QStringLiteral("SELECT WK || ' ' || Indeks || ' ' || Nazwa || ' ' || JM || ' ' || VAT || ' ' "
                                        "|| coalesce(KWiU, '-') || ' ' || coalesce(Nr_Katalog, '-') || ' ' || "
                                        "coalesce(Opis, '-') || ' ' || coalesce(Dlugosc::text, '-') AS s "
                                        "FROM tblKartOp ORDER BY WK, Indeks")),
              "1 A Towar A poprawiony szt 23 - - - -|1 B Towar B szt 23 - - - -|1 NOWY1 Nowy 'jeden' szt 23 KW1 KAT1 - "
              "1.500|2 USL Usługa szt 23 - - - -|3 NOWY3 Trzeci opak 7 - - - -");
    EXPECT_EQ(Rows(db(), QStringLiteral("SELECT JM || ' ' || Nazwa AS s FROM tslJednostkaMiary ORDER BY JM")),
              "opak opak|szt sztuka");
    EXPECT_EQ(Rows(db(), QStringLiteral("SELECT VAT AS s FROM tslVAT ORDER BY VAT")), "23|7");
    EXPECT_EQ(Rows(db(), QStringLiteral("SELECT WK || ' ' || Nazwa || ' ' || TypKartoteki AS s FROM tslKartMag "
                                        "ORDER BY WK")),
              "1 Towary 1|2 Usługi 2|3 Opakowania 3");
    EXPECT_EQ(Rows(db(), QStringLiteral("SELECT Indeks || ' ' || SymbolRynku || ' ' || trim_scale(CenaZbytuNetto) || "
                                        "' ' || trim_scale(CenaZbytuBrutto) AS s FROM tblCennik ORDER BY Indeks")),
              "NOWY1 01 12.3 15.13");
    EXPECT_EQ(
        Rows(db(),
             QStringLiteral("SELECT Indeks || ' ' || trim_scale(IloscBrutto) || ' ' || trim_scale(Cena) || ' ' || "
                            "trim_scale(CenaBrutto) || ' ' || trim_scale(CenaZbytuNetto) || ' ' || "
                            "trim_scale(CenaZbytuBrutto) || ' ' || VAT || ' ' || coalesce(NrPartiiWpr, '-') AS s "
                            "FROM tblDokTransSzcz WHERE UID_MainTab = ? ORDER BY Indeks"),
             {dok}),
        "A 1 4 4.92 0 0 23 -|NOWY1 2 10 12.3 10 12.3 23 P1|NOWY3 1 5 5.35 0 0 7 -");
}

// A price-list price whose net is written exactly "0.00" (or "0,00", which reads the same) is no price: the item gets
// no price-list row (before, a row of 0,00 / 0,00). Any other text is a price, a zero written otherwise too, and so is
// a gross 0, whose net comes out "0".
TEST_F(TekstIndeksowDb, ANetPriceOfZeroPointZeroZeroWritesNoPriceListRow) {
    db().exec(QStringLiteral("INSERT INTO tslSegmenty (SymbolRynku, Nazwa) VALUES ('01', 'Hurt')"));
    auto wczytaj = [&](const QString& tekst, bool brutto) {
        TZorv_ImportDokMagFromTXT imp(db(), QString());
        imp.SymbolRynku = QStringLiteral("01");
        imp.AsortymentNazwa = QStringLiteral("Towary");
        imp.Run(EncodeAnsi(tekst), false, brutto, false, false);
        EXPECT_EQ(imp.Protokol, QStringList());
    };
    wczytaj(QStringLiteral("1;Towary;1;Z1;;Z1;szt;;;;23;;0.00\r\n"
                           "1;Towary;1;Z2;;Z2;szt;;;;23;; 0,00 \r\n"
                           "1;Towary;1;Z3;;Z3;szt;;;;23;;0\r\n"
                           "1;Towary;1;Z4;;Z4;szt;;;;23;;0.000\r\n"
                           "1;Towary;1;Z5;;Z5;szt;;;;23;;12.30\r\n"
                           "1;Towary;1;A;;Towar A;szt;;;;23;;0.00\r\n"),
            false);
    wczytaj(QStringLiteral("1;Towary;1;Z6;;Z6;szt;;;;23;;0.00\r\n"), true);
    EXPECT_EQ(Rows(db(), QStringLiteral("SELECT Indeks || ' ' || trim_scale(CenaZbytuNetto) || ' ' || "
                                        "trim_scale(CenaZbytuBrutto) AS s FROM tblCennik WHERE SymbolRynku = '01' "
                                        "ORDER BY Indeks")),
              "Z3 0 0|Z4 0 0|Z5 12.3 15.13|Z6 0 0");
    EXPECT_EQ(Rows(db(), QStringLiteral("SELECT string_agg(Indeks, ' ' ORDER BY Indeks) AS s FROM tblKartOp "
                                        "WHERE Indeks LIKE 'Z_'")),
              "Z1 Z2 Z3 Z4 Z5 Z6");
}

// Several users read a file into the catalogue with a market segment at the same moment, for an item that has no
// price-list row yet: all find none while a third user holds the price list, and when it lets go the item has one
// row (before, one per user).
class TekstIndeksowAtOnce : public TekstIndeksowDb, public ::testing::WithParamInterface<int> {};

TEST_P(TekstIndeksowAtOnce, TheItemGetsOnePriceListRow) {
    const int users = GetParam();
    db().exec(QStringLiteral("INSERT INTO tslSegmenty (SymbolRynku, Nazwa) VALUES ('01', 'Hurt')"));
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblCennik WHERE Indeks = 'A'")).toInt(), 0);
    const QByteArray plik = EncodeAnsi(QStringLiteral("1;Towary;1;A;;Towar A;szt;;;;23;;12.30\r\n"));
    const ConnectParams p = params();
    std::vector<QStringList> protokoly(users);
    std::vector<std::unique_ptr<Workstation>> stanowiska;
    // Declared last so that a failed wait lets the users go before they are joined.
    auto trzeci = openSecond();
    trzeci->beginTransaction();
    trzeci->exec(QStringLiteral("LOCK TABLE tblCennik IN SHARE MODE"));
    for (int i = 0; i < users; ++i) {
        stanowiska.push_back(std::make_unique<Workstation>());
        stanowiska.back()->start(p, [&, i](DbConnection& c) {
            TZorv_ImportDokMagFromTXT imp(c, QString());
            imp.SymbolRynku = QStringLiteral("01");
            imp.AsortymentNazwa = QStringLiteral("Towary");
            imp.Run(plik, false, false, false, false);
            protokoly[i] = imp.Protokol;
        });
        ASSERT_TRUE(stanowiska.back()->waitsForLock(p)) << "user " << i << " waits at the price list";
    }
    trzeci->commit();
    for (int i = 0; i < users; ++i) {
        stanowiska[i]->join();
        EXPECT_EQ(stanowiska[i]->message, QString()) << "user " << i;
        EXPECT_EQ(protokoly[i], QStringList()) << "user " << i;
    }
    EXPECT_EQ(Rows(db(), QStringLiteral("SELECT Indeks || ' ' || SymbolRynku || ' ' || trim_scale(CenaZbytuNetto) AS s "
                                        "FROM tblCennik WHERE Indeks = 'A'")),
              "A 01 12.3");
}

INSTANTIATE_TEST_SUITE_P(Uzytkownicy, TekstIndeksowAtOnce, ::testing::Values(2, 4));

TEST_F(TekstIndeksowDb, OnlyCardsWhenAskedAndNothingForAnEmptyFile) {
    TZorv_ImportDokMagFromTXT imp(db(), QString());
    imp.AsortymentNazwa = QStringLiteral("Towary");
    int pokazane = 0;
    imp.Postep = [&](int, int, const QString&) { ++pokazane; };
    imp.Run(EncodeAnsi(QStringLiteral("naglowek\r\n\r\n")), true, false, false, false);
    EXPECT_EQ(pokazane, 0);
    imp.Run(EncodeAnsi(QStringLiteral("1;Towary;1;A;;Inna nazwa;szt;1;4;;23\r\n1;;1;N;;Nowy;szt;;;;23\r\n")), false,
            false, false, false);
    EXPECT_EQ(imp.Protokol, QStringList());
    EXPECT_EQ(Rows(db(), QStringLiteral("SELECT Indeks || ' ' || Nazwa AS s FROM tblKartOp WHERE WK = 1 "
                                        "ORDER BY Indeks")),
              "A Towar A|B Towar B|N Nowy");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz")).toInt(), 0);
}

// The lines of a document as "item quantity" in item order.
std::string LinieDokumentu(DbConnection& c, const QString& dok) {
    return Rows(c,
                QStringLiteral("SELECT Indeks || ' ' || trim_scale(IloscBrutto) AS s FROM tblDokTransSzcz "
                               "WHERE UID_MainTab = ? ORDER BY Indeks, IloscBrutto"),
                {dok});
}

// An item text file read twice into one document adds its lines once: the second reading adds nothing and names the
// lines the document held. A file lists one item twice on purpose, so two alike lines are two lines; a line added to
// the file is added alone; a line deleted from the document may be read in again; another document takes the file
// whole. An ordinary login does all of it.
TEST_F(TekstIndeksowDb, AFileReadTwiceAddsItsLinesOnce) {
    auto uzytkownik = login();
    const QString dok = doc(1, 101, QStringLiteral("2024-03-05"));
    const QString plik = QStringLiteral("1;Towary;1;A;;Towar A;szt;2;4;;23\r\n"
                                        "1;Towary;1;A;;Towar A;szt;2;4;;23\r\n"
                                        "1;Towary;1;NOWY;;Nowy;szt;1,5;10;;23\r\n");
    auto wczytaj = [&](const QString& tekst, const QString& cel) {
        TZorv_ImportDokMagFromTXT imp(*uzytkownik, cel);
        imp.AsortymentNazwa = QStringLiteral("Towary");
        imp.Run(EncodeAnsi(tekst), false, false, false, true);
        EXPECT_EQ(imp.Protokol, QStringList());
        return imp.JuzZaimportowane.size();
    };
    EXPECT_EQ(wczytaj(plik, dok), 0);
    ASSERT_EQ(LinieDokumentu(db(), dok), "A 2|A 2|NOWY 1.5");

    TZorv_ImportDokMagFromTXT ponownie(*uzytkownik, dok);
    ponownie.Run(EncodeAnsi(plik), false, false, false, true);
    EXPECT_EQ(ponownie.JuzZaimportowane,
              (QStringList{QStringLiteral("wiersz 1: indeks A, ilość 2"), QStringLiteral("wiersz 2: indeks A, ilość 2"),
                           QStringLiteral("wiersz 3: indeks NOWY, ilość 1.5")}));
    EXPECT_TRUE(KomunikatJuzZaimportowanych(int(ponownie.JuzZaimportowane.size()), ponownie.Przetworzone,
                                            ponownie.JuzZaimportowane)
                    .startsWith(QStringLiteral(
                        "Plik był już wczytany: 3 z 3 pozycji dodano do dokumentu wcześniej i nie dodano ich "
                        "ponownie.\n\nwiersz 1: indeks A, ilość 2\n")));
    EXPECT_EQ(LinieDokumentu(db(), dok), "A 2|A 2|NOWY 1.5");

    EXPECT_EQ(wczytaj(plik + QStringLiteral("1;Towary;1;A;;Towar A;szt;2;4;;23\r\n"), dok), 3);
    EXPECT_EQ(LinieDokumentu(db(), dok), "A 2|A 2|A 2|NOWY 1.5");

    db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ? AND Indeks = 'NOWY'"), {dok});
    EXPECT_EQ(wczytaj(plik, dok), 2);
    EXPECT_EQ(LinieDokumentu(db(), dok), "A 2|A 2|A 2|NOWY 1.5");

    const QString inny = doc(1, 101, QStringLiteral("2024-03-06"));
    EXPECT_EQ(wczytaj(plik, inny), 0);
    EXPECT_EQ(LinieDokumentu(db(), inny), "A 2|A 2|NOWY 1.5");
    EXPECT_TRUE(KomunikatJuzZaimportowanych(0, 3).isEmpty());
}

// Two users read one file into one document at the same moment: both reach their first line while a third holds the
// document, and when it lets go one adds the file and the other adds nothing, told that the document holds its lines;
// the card new to both is made once, with no error for either.
TEST_F(TekstIndeksowDb, TwoUsersReadingOneFileAtOnceAddItOnce) {
    const QString dok = doc(1, 101, QStringLiteral("2024-03-05"));
    const QByteArray plik = EncodeAnsi(QStringLiteral("1;Towary;1;A;;Towar A;szt;2;4;;23\r\n"
                                                      "1;Towary;1;NOWY;;Nowy;szt;1;10;;23\r\n"));
    struct Wynik {
        QStringList protokol, juz;
    } wyniki[2];
    Workstation stanowiska[2];
    // Declared last so that a failed wait lets the users go before they are joined.
    auto trzeci = openSecond();
    trzeci->beginTransaction();
    trzeci->exec(QStringLiteral("SELECT 1 FROM tblDokTrans WHERE UID = ? FOR UPDATE"), {dok});
    const ConnectParams p = params();
    for (int i = 0; i < 2; ++i) {
        stanowiska[i].start(p, [&, i](DbConnection& c) {
            TZorv_ImportDokMagFromTXT imp(c, dok);
            imp.AsortymentNazwa = QStringLiteral("Towary");
            imp.Run(plik, false, false, false, true);
            wyniki[i] = {imp.Protokol, imp.JuzZaimportowane};
        });
        ASSERT_TRUE(stanowiska[i].waitsForLock(p)) << "user " << i << " waits at the first line";
    }
    trzeci->commit();
    for (Workstation& s : stanowiska) {
        s.join();
        EXPECT_EQ(s.message, QString());
    }
    EXPECT_EQ(wyniki[0].protokol + wyniki[1].protokol, QStringList());
    EXPECT_EQ(wyniki[0].juz.size() + wyniki[1].juz.size(), 2);
    EXPECT_EQ(LinieDokumentu(db(), dok), "A 2|NOWY 1");
    EXPECT_EQ(Rows(db(), QStringLiteral("SELECT count(*)::text AS s FROM tblKartOp WHERE Indeks = 'NOWY'")), "1");
}

class KolektorDb : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        odbiorA = receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("10"), QStringLiteral("5"));
        odbiorB =
            receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("12.5"), QStringLiteral("2"), QStringLiteral("B"));
        db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5900000000017' WHERE Indeks = 'A'"));
        db().exec(QStringLiteral("UPDATE tblKartStanB SET NrPartii = 'PART1' WHERE UID_MainTab = ?"), {odbiorB});
        db().exec(QStringLiteral("INSERT INTO tblKartSeria (NrSeryjnyWlasny, UID_DokTransSzcz) VALUES ('SN1', ?)"),
                  {odbiorA});
    }
    QString odbiorA, odbiorB;
    QTemporaryDir m_tmp;
};

// A collector file booked into a folder that lets the file be renamed, or into one that does not: the name a file
// system refuses (too long once ".zaimportowany" is added) stops the rename even for an administrator, which a folder
// without the right to rename does not.
struct Folder {
    const char* name;
    QString plik; // the file's name in the folder
    bool przemianowany;
};
const Folder kFoldery[] = {
    {"rename allowed", QStringLiteral("DokWZ1nr1.txt"), true},
    {"rename refused", QString(245, QLatin1Char('k')) + QStringLiteral(".txt"), false},
};

class KolektorBooking : public KolektorDb {
protected:
    QString zapisz(const Folder& folder, const QByteArray& bytes) {
        const QString plik = m_tmp.filePath(folder.plik);
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return plik;
    }
    std::string linie(const QString& dok) {
        return Rows(
            db(),
            QStringLiteral("SELECT Indeks || ' ' || trim_scale(IloscBrutto) || ' ' || coalesce(NrPartiiWpr, '-') "
                           "AS s FROM tblDokTransSzcz WHERE UID_MainTab = ? ORDER BY IloscBrutto, Indeks"),
            {dok});
    }
    // Books the file on `c`; the result, with the lines booked.
    static TKsiegowanieKolektora ksieguj(DbConnection& c, const QString& dok, const QString& plik,
                                         const TPlikKolektora& dane, int* zaksiegowane = nullptr) {
        TZorv_ImportDokMagKolektorTXT imp(c);
        imp.Cel.docUid = dok;
        imp.Cel.nrMag = 1;
        TKsiegowanieKolektora wynik;
        ZaksiegujPlikKolektora(imp, plik, dane, wynik);
        if (zaksiegowane)
            *zaksiegowane = imp.Zaksiegowane;
        return wynik;
    }
    // Runs `work` for each of `users` users on a connection of its own, all of them started while a third user holds
    // the place (`naglowek`, a statement locking it by `klucz`) and seen waiting for it; then the third lets go and
    // each is joined. The workstations are kept in `stanowiska` for what the server told them.
    void naRaz(int users, const QString& naglowek, const QVariant& klucz,
               const std::function<void(DbConnection&, int)>& work,
               std::vector<std::unique_ptr<Workstation>>& stanowiska) {
        const ConnectParams p = params();
        // Held here, so that a failed wait lets the users go before the caller joins them.
        auto trzeci = openSecond();
        trzeci->beginTransaction();
        trzeci->exec(naglowek, {klucz});
        for (int i = 0; i < users; ++i) {
            stanowiska.push_back(std::make_unique<Workstation>());
            stanowiska.back()->start(p, [work, i](DbConnection& c) { work(c, i); });
            ASSERT_TRUE(stanowiska.back()->waitsForLock(p)) << "user " << i << " waits for the place";
        }
        trzeci->commit();
        for (auto& s : stanowiska)
            s->join();
    }
    // What the folder holds after the file was booked: the file renamed, or under its own name.
    void oznaczony(const Folder& folder, const QString& plik, const TKsiegowanieKolektora& w) {
        EXPECT_EQ(QFile::exists(plik), !folder.przemianowany);
        EXPECT_EQ(QFile::exists(plik + QStringLiteral(".zaimportowany")), folder.przemianowany);
        if (!folder.przemianowany) {
            EXPECT_EQ(w.dlaczego, QStringLiteral("nazwa pliku jest za długa"));
        }
    }
};

// Several users book one collector file into one document at the same moment, each having read it, in a folder that
// lets it be renamed and in one that does not: all reach the file's claim while a third user holds the document, and
// when it lets go, one books the file whole and the others book nothing, told when and by whom it was booked (before,
// with the file taken by its rename, every user booked it where the rename failed). Booked again later, it books
// nothing.
class KolektorAtOnce : public KolektorBooking, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(KolektorAtOnce, OneUserBooksTheFile) {
    const int users = std::get<0>(GetParam());
    const Folder& folder = kFoldery[std::get<1>(GetParam())];
    SCOPED_TRACE(folder.name);
    const QString dok = doc(1, 201, QStringLiteral("2024-03-05"));
    const QString plik = zapisz(folder, "Towar A,5900000000017,2,5.00\r\nTowar A,A,1,0\r\n");
    std::vector<TKsiegowanieKolektora> wyniki(users);
    std::vector<int> zaksiegowane(users, -1);
    std::vector<std::unique_ptr<Workstation>> stanowiska;
    naRaz(
        users, QStringLiteral("SELECT 1 FROM tblDokTrans WHERE UID = ? FOR UPDATE"), dok,
        [&](DbConnection& c, int i) {
            wyniki[i] = ksieguj(c, dok, plik, WczytajPlikKolektora(plik), &zaksiegowane[i]);
        },
        stanowiska);
    ASSERT_EQ(int(stanowiska.size()), users);
    int ksiegujacy = 0;
    for (int i = 0; i < users; ++i) {
        EXPECT_EQ(stanowiska[i]->message.toStdString(), "") << "user " << i;
        if (wyniki[i].zajety) {
            EXPECT_EQ(zaksiegowane[i], 0) << "user " << i;
            EXPECT_EQ(wyniki[i].poprzednio.plik, plik) << "user " << i;
            EXPECT_FALSE(wyniki[i].poprzednio.kto.isEmpty()) << "user " << i;
            continue;
        }
        ++ksiegujacy;
        EXPECT_EQ(zaksiegowane[i], 2);
        oznaczony(folder, plik, wyniki[i]);
    }
    EXPECT_EQ(ksiegujacy, 1);
    EXPECT_EQ(linie(dok), "A 1 -|A 2 -");
    // Later, under its own name or given it back, the file books nothing.
    if (folder.przemianowany) {
        ASSERT_TRUE(QFile::rename(plik + QStringLiteral(".zaimportowany"), plik));
    }
    const TKsiegowanieKolektora znowu = ksieguj(db(), dok, plik, WczytajPlikKolektora(plik));
    EXPECT_TRUE(znowu.zajety);
    EXPECT_EQ(linie(dok), "A 1 -|A 2 -");
    oznaczony(folder, plik, znowu);
    // The same counts go into another document: two counts may be alike.
    const QString inny = doc(1, 201, QStringLiteral("2024-03-06"));
    if (folder.przemianowany) {
        ASSERT_TRUE(QFile::rename(plik + QStringLiteral(".zaimportowany"), plik));
    }
    EXPECT_FALSE(ksieguj(db(), inny, plik, WczytajPlikKolektora(plik)).zajety);
    EXPECT_EQ(linie(inny), "A 1 -|A 2 -");
}

INSTANTIATE_TEST_SUITE_P(Uzytkownicy, KolektorAtOnce,
                         ::testing::Combine(::testing::Values(2, 4), ::testing::Values(0, 1)));

// The same collector lines saved again by an editor (LF line ends, no last line end, a lone CR, a text editor's
// byte-order mark, blanks trimmed or a blank line added) are what the file books: each such file books nothing,
// telling the user that the lines were booked, when and from which file (before, the claim was keyed on the bytes and
// each re-save booked the lines again: 9 of 3). A line changed makes another file, booked whole. A file booked before
// claims were keyed on lines, known then by its bytes, is still known by them.
TEST_F(KolektorBooking, TheSameLinesSavedAgainAreBookedOnce) {
    const QString dok = doc(1, 201, QStringLiteral("2024-03-05"));
    const QList<QByteArray> wiersze = {"Towar A,5900000000017,1,5.00", "Towar A,A,0.5,0", "Towar A,A,0.25 ,0"};
    const auto tekst = [&](const QByteArray& koniec) { return wiersze.join(koniec) + koniec; };
    const Folder& folder = kFoldery[0];
    const QString pierwszy = zapisz(folder, tekst("\r\n"));
    int zaksiegowane = 0;
    ASSERT_FALSE(ksieguj(db(), dok, pierwszy, WczytajPlikKolektora(pierwszy), &zaksiegowane).zajety);
    ASSERT_EQ(zaksiegowane, 3);
    const std::string raz = "A 0.25 -|A 0.5 -|A 1 -";
    ASSERT_EQ(linie(dok), raz);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"LF line ends", tekst("\n")},
        {"no last line end", wiersze.join("\r\n")},
        {"a lone CR", tekst("\r")},
        {"behind a byte-order mark", "\xEF\xBB\xBF" + tekst("\r\n")},
        {"blanks trimmed, a blank line added", "Towar A,5900000000017,1,5.00\r\n\r\nTowar A,A,0.5,0  \r\n"
                                               "  Towar A,A,0.25 ,0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString plik = m_tmp.filePath(QStringLiteral("ponownie.txt"));
        QFile::remove(plik + QStringLiteral(".zaimportowany"));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        zaksiegowane = -1;
        const TKsiegowanieKolektora w = ksieguj(db(), dok, plik, WczytajPlikKolektora(plik), &zaksiegowane);
        EXPECT_TRUE(w.zajety);
        EXPECT_EQ(zaksiegowane, 0);
        EXPECT_EQ(w.poprzednio.plik, pierwszy);
        EXPECT_EQ(linie(dok), raz);
    }
    // One quantity changed: another count, booked whole.
    const QString inny = m_tmp.filePath(QStringLiteral("inny.txt"));
    QFile f(inny);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Towar A,5900000000017,1,5.00\nTowar A,A,0.5,0\nTowar A,A,0.75,0\n");
    f.close();
    EXPECT_FALSE(ksieguj(db(), dok, inny, WczytajPlikKolektora(inny), &zaksiegowane).zajety);
    EXPECT_EQ(zaksiegowane, 3);
    EXPECT_EQ(linie(dok), "A 0.25 -|A 0.5 -|A 0.5 -|A 0.75 -|A 1 -|A 1 -");
    // Claimed, before the claims were keyed on lines, by its bytes.
    const QString stary = zapisz(folder, tekst("\n"));
    const TPlikKolektora dane = WczytajPlikKolektora(stary);
    const QString dok2 = doc(1, 201, QStringLiteral("2024-03-06"));
    db().exec(QStringLiteral("INSERT INTO tblPlikiKolektora (Skrot, Klucz, UID_MainTab, Plik) VALUES (?, 'B', ?, "
                             "'stary.txt')"),
              {dane.skrotBajtow, dok2});
    const TKsiegowanieKolektora w = ksieguj(db(), dok2, stary, dane, &zaksiegowane);
    EXPECT_TRUE(w.zajety);
    EXPECT_EQ(w.poprzednio.plik, QStringLiteral("stary.txt"));
    EXPECT_EQ(linie(dok2), "");
}

// Where collector files are booked side by side: one stock document, one stocktaking sheet, or each user's own
// sheet of one stocktaking.
struct Miejsce {
    const char* name;
    int mode;
    bool wlasneArkusze;
};
const Miejsce kMiejsca[] = {
    {"one stock document", 1, false},
    {"one stocktaking sheet", 2, false},
    {"own sheets of one stocktaking", 2, true},
};

// Several users book their own collector files into one place at the same moment: all reach the place while a third
// user holds it, and when it lets go they queue, each booking its file whole, each line once, none refused (before,
// the claim's reference shared the header and each first line then waited for the others' share: 2 users deadlocked
// every time, and of 4 two or three were stopped).
class KolektoryObok : public KolektorBooking, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(KolektoryObok, EveryFileIsBookedEachLineOnce) {
    const int users = std::get<0>(GetParam());
    const Miejsce& miejsce = kMiejsca[std::get<1>(GetParam())];
    SCOPED_TRACE(miejsce.name);
    TCelKolektora cel;
    cel.mode = miejsce.mode;
    cel.nrMag = 1;
    QString naglowek;
    QVariant klucz;
    if (miejsce.mode == 1) {
        cel.docUid = doc(1, 201, QStringLiteral("2024-03-05"));
        naglowek = QStringLiteral("SELECT 1 FROM tblDokTrans WHERE UID = ? FOR UPDATE");
        klucz = cel.docUid;
    } else {
        addPeriod();
        cel.inwId = db().scalar(QStringLiteral("INSERT INTO tblInwWykaz (NrInw, NrMag, Symbol, DataInw) VALUES "
                                               "(1, 1, 'INW', DATE '2024-03-01') RETURNING ID"))
                        .toInt();
        naglowek = QStringLiteral("SELECT 1 FROM tblInwWykaz WHERE ID = ? FOR UPDATE");
        klucz = cel.inwId;
    }
    std::vector<TKsiegowanieKolektora> wyniki(users);
    std::vector<int> zaksiegowane(users, -1);
    std::vector<QString> pliki;
    for (int i = 0; i < users; ++i) {
        pliki.push_back(m_tmp.filePath(QStringLiteral("kolektor%1.txt").arg(i + 1)));
        QFile f(pliki.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Kolektor %1,5900000000017,0.5,0\r\nKolektor %1,A,0.25,0\r\n").arg(i + 1).toLatin1());
    }
    std::vector<std::unique_ptr<Workstation>> stanowiska;
    naRaz(
        users, naglowek, klucz,
        [&](DbConnection& c, int i) {
            TZorv_ImportDokMagKolektorTXT imp(c);
            imp.Cel = cel;
            if (miejsce.mode == 2)
                imp.Cel.arkusz = miejsce.wlasneArkusze ? QStringLiteral("K%1").arg(i + 1) : QStringLiteral("K");
            ZaksiegujPlikKolektora(imp, pliki[size_t(i)], WczytajPlikKolektora(pliki[size_t(i)]), wyniki[size_t(i)]);
            zaksiegowane[size_t(i)] = imp.Zaksiegowane;
        },
        stanowiska);
    ASSERT_EQ(int(stanowiska.size()), users);
    for (int i = 0; i < users; ++i) {
        EXPECT_EQ(stanowiska[i]->message.toStdString(), "") << "user " << i;
        EXPECT_FALSE(wyniki[i].zajety) << "user " << i;
        EXPECT_EQ(zaksiegowane[i], 2) << "user " << i;
    }
    QStringList oczekiwane;
    if (miejsce.mode == 1) {
        for (int i = 0; i < users; ++i)
            oczekiwane << QStringLiteral("A 0.25 -") << QStringLiteral("A 0.5 -");
        oczekiwane.sort();
        EXPECT_EQ(linie(cel.docUid), oczekiwane.join(QLatin1Char('|')).toStdString());
        return;
    }
    // Each sheet numbered on without a gap or a repeat: one sheet holds every file's two lines together, in whatever
    // order the users came, or each user's sheet its two.
    for (int i = 0; i < users; ++i) {
        if (miejsce.wlasneArkusze)
            oczekiwane << QStringLiteral("K%1 1 A 0.5").arg(i + 1) << QStringLiteral("K%1 2 A 0.25").arg(i + 1);
        else
            oczekiwane << QStringLiteral("K %1 A 0.5").arg(2 * i + 1) << QStringLiteral("K %1 A 0.25").arg(2 * i + 2);
    }
    const QString arkusze =
        QString::fromStdString(Rows(db(),
                                    QStringLiteral("SELECT NrArkusza || ' ' || Lp || ' ' || Indeks || ' ' || "
                                                   "trim_scale(Ilosc_fakt) AS s FROM tblInwSpis WHERE ID = ? "
                                                   "ORDER BY NrArkusza, Lp"),
                                    {cel.inwId}));
    EXPECT_EQ(arkusze, oczekiwane.join(QLatin1Char('|')));
}

INSTANTIATE_TEST_SUITE_P(Uzytkownicy, KolektoryObok,
                         ::testing::Combine(::testing::Values(2, 4), ::testing::Values(0, 1, 2)));

// A booking killed before its first line, or midway (its connection ended while it waited for a line's serial number
// that another user held), leaves nothing booked and the file under its own name, and the user is told so beside
// "Błąd połączenia" (before, that alone); booked again, every line is booked once (before, a killed booking left the
// file renamed with some of its lines booked, a retry booked nothing and renaming the file back booked the first
// lines twice). A booking that fails for a fault of its own (here the protocol cannot be written) leaves nothing
// either.
class KolektorKilled : public KolektorBooking, public ::testing::WithParamInterface<int> {};

TEST_P(KolektorKilled, NothingIsBookedAndTheFileBooksOnceLater) {
    const Folder& folder = kFoldery[GetParam()];
    SCOPED_TRACE(folder.name);
    const QString dok = doc(1, 201, QStringLiteral("2024-03-05"));
    const QString plik = zapisz(folder, "Towar A,5900000000017,2,5.00\r\nTowar A,SN1,1,0\r\nTowar A,A,1.5,0\r\n");
    const TPlikKolektora dane = WczytajPlikKolektora(plik);
    const ConnectParams p = params();
    // What the user is told of a booking that failed for `why`.
    auto nicZPliku = [&](const QString& why) {
        return (why + QStringLiteral("\nZ pliku %1 nie zaksięgowano żadnej pozycji: plik zachował swoją nazwę i można "
                                     "go zaksięgować ponownie.")
                          .arg(plik))
            .toStdString();
    };
    auto nicNieZaksiegowano = [&](const char* kiedy) {
        SCOPED_TRACE(kiedy);
        EXPECT_EQ(linie(dok), "");
        EXPECT_EQ(Rows(db(), QStringLiteral("SELECT count(*)::text AS s FROM tblPlikiKolektora")), "0");
        EXPECT_TRUE(QFile::exists(plik));
        EXPECT_FALSE(QFile::exists(plik + QStringLiteral(".zaimportowany")));
    };
    {
        // Killed before: the connection ends before the booking's first statement.
        DbConnection c;
        c.open(p);
        TZorv_ImportDokMagKolektorTXT imp(c);
        imp.Cel.docUid = dok;
        imp.Cel.nrMag = 1;
        const int pid = BackendPid(c);
        db().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        ASSERT_TRUE(WaitForBackendGone(p, pid));
        TKsiegowanieKolektora wynik;
        try {
            ZaksiegujPlikKolektora(imp, plik, dane, wynik);
            ADD_FAILURE() << "booked on a connection ended";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(TekstNieudanegoKsiegowania(e, plik).toStdString(), nicZPliku(QStringLiteral("Błąd połączenia")));
        }
        nicNieZaksiegowano("before");
    }
    {
        // Killed midway: the first line is booked in the transaction, the second waits for its serial number.
        auto trzeci = openSecond();
        trzeci->beginTransaction();
        trzeci->exec(QStringLiteral("SELECT 1 FROM tblKartSeria WHERE NrSeryjnyWlasny = 'SN1' FOR UPDATE"));
        Workstation w;
        QString powiedziano;
        w.start(p, [&](DbConnection& c) {
            try {
                ksieguj(c, dok, plik, dane);
            } catch (const EDatabaseError& e) {
                powiedziano = TekstNieudanegoKsiegowania(e, plik);
                throw;
            }
        });
        ASSERT_TRUE(w.waitsForLock(p));
        db().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {w.pid.load()});
        ASSERT_TRUE(WaitForBackendGone(p, w.pid.load()));
        w.join();
        EXPECT_FALSE(w.message.isEmpty()) << "the killed booking fails";
        // The user reads that the connection failed and that nothing of the file was booked.
        EXPECT_EQ(powiedziano.toStdString(), nicZPliku(QStringLiteral("Błąd połączenia")));
        trzeci->rollback();
        nicNieZaksiegowano("midway");
    }
    {
        // A fault of its own: the protocol of the unknown code cannot be written.
        TZorv_ImportDokMagKolektorTXT imp(db());
        imp.Cel.docUid = dok;
        imp.Cel.nrMag = 1;
        db().exec(QStringLiteral("DROP TABLE pg_temp.ImportErrors"));
        db().exec(QStringLiteral("CREATE TEMP TABLE ImportErrors (ID serial)"));
        TKsiegowanieKolektora wynik;
        EXPECT_THROW(ZaksiegujPlikKolektora(
                         imp, plik, CzytajPlikKolektora(QByteArray("Towar A,A,1,0\r\nNieznany,XYZ,1,0\r\n")), wynik),
                     EDatabaseError);
        nicNieZaksiegowano("failed");
    }
    int zaksiegowane = 0;
    const TKsiegowanieKolektora wynik = ksieguj(db(), dok, plik, dane, &zaksiegowane);
    EXPECT_FALSE(wynik.zajety);
    EXPECT_EQ(zaksiegowane, 3);
    EXPECT_EQ(linie(dok), "A 1 -|A 1.5 -|A 2 -");
    oznaczony(folder, plik, wynik);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT UID_DokTrans_R FROM tblKartSeria WHERE NrSeryjnyWlasny = 'SN1'")).toString(),
        dok);
}

INSTANTIATE_TEST_SUITE_P(Foldery, KolektorKilled, ::testing::Values(0, 1));

TEST_F(KolektorDb, EachKindOfCodeIsIssuedAndTheUnknownListed) {
    struct Case {
        const char* kod;
        int kind;
    };
    for (const Case& c :
         {Case{"SN1", 3}, Case{"PART1", 2}, Case{"5900000000017", 1}, Case{"A", 4}, Case{"XYZ", 0}, Case{"USL", 0}})
        EXPECT_EQ(TZorv_ImportDokMagKolektorTXT::CodeKind(db(), QString::fromUtf8(c.kod), true, 1), c.kind) << c.kod;
    EXPECT_EQ(TZorv_ImportDokMagKolektorTXT::CodeKind(db(), QStringLiteral("PART1"), false, 1), 0);
    const QString dok = doc(1, 201, QStringLiteral("2024-03-05"));
    TZorv_ImportDokMagKolektorTXT imp(db());
    imp.Cel.docUid = dok;
    imp.Cel.nrMag = 1;
    imp.Cel.prowadzicPartie = true;
    QStringList postep;
    imp.Postep = [&](int, int, const QString& t) { postep << t; };
    imp.Run(EncodeAnsi(QStringLiteral("Towar A,5900000000017,2,5.00\r\nTowar B,PART1,1,0\r\nTowar A,SN1,1,0\r\n"
                                      "\r\nTowar A,A,1.5,0\r\nNieznany,XYZ,1,0\r\nZa dużo,B,100,0\r\n"
                                      "Zła ilość,A,x,0\r\n")));
    EXPECT_EQ(imp.Przetworzone, 7) << postep.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(postep.value(0), QStringLiteral("Do przetworzenia 7 pozycji"));
    EXPECT_EQ(Rows(db(),
                   QStringLiteral("SELECT Indeks || ' ' || trim_scale(IloscBrutto) || ' ' || "
                                  "coalesce(NrPartiiWpr, '-') AS s FROM tblDokTransSzcz WHERE UID_MainTab = ? "
                                  "ORDER BY Indeks, IloscBrutto"),
                   {dok}),
              "A 1 -|A 1.5 -|A 2 -|B 1 PART1");
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT UID_DokTrans_R FROM tblKartSeria WHERE NrSeryjnyWlasny = 'SN1'")).toString(),
        dok);
    // The unknown code, the line the stock refuses and the line the reader refuses, as the file gave them.
    QStringList bledy;
    for (const DbRow& r : TZorv_ImportDokMagKolektorTXT::Bledy(db()))
        bledy << QStringList{r.str(QStringLiteral("Nazwa")), r.str(QStringLiteral("KodKreskowy")),
                             r.str(QStringLiteral("Ilosc")), r.str(QStringLiteral("Cena"))}
                     .join(QLatin1Char(','));
    EXPECT_EQ(bledy, QStringList({QStringLiteral("Nieznany,XYZ,1,0"), QStringLiteral("Za dużo,B,100,0"),
                                  QStringLiteral("Zła ilość,A,x,0")}));
    EXPECT_TRUE(postep.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Nastąpił problem z indeksem: Za dużo B, "
                                             "ilość: 100")));
    // A new worker starts a new protocol.
    TZorv_ImportDokMagKolektorTXT drugi(db());
    EXPECT_TRUE(TZorv_ImportDokMagKolektorTXT::Bledy(db()).isEmpty());
}

TEST_F(KolektorDb, AStocktakingSheetCountsTheLinesItKnows) {
    addPeriod();
    const int id = db().scalar(QStringLiteral("INSERT INTO tblInwWykaz (NrInw, NrMag, Symbol, DataInw) VALUES "
                                              "(1, 1, 'INW', DATE '2024-03-01') RETURNING ID"))
                       .toInt();
    const QByteArray plik = EncodeAnsi(QStringLiteral("Towar A,5900000000017,2.5,1.10\r\nNieznany,XYZ,1,0\r\n"
                                                      "Towar B,B,3,\r\nTowar B,PART1,1,0\r\nTowar A,SN1,1,0\r\n"));
    const QString sheet = QStringLiteral("SELECT NrArkusza || '/' || Lp || ':' || Indeks || '=' || "
                                         "trim_scale(Ilosc_fakt) || coalesce(' ' || NrPartii, '') AS s FROM tblInwSpis "
                                         "WHERE ID = ? AND NrArkusza = ? ORDER BY Lp");
    // Each line of the file through the sheet procedure, numbered on from the first position; the batch kept
    // only where the warehouse keeps batch stock.
    struct Case {
        const char* arkusz;
        int startLp;
        bool partiaStan;
        const char* lines;
    };
    for (const Case& c : {Case{"K1", 5, false, "K1/5:A=2.5|K1/6:B=3|K1/7:B=1|K1/8:A=1"},
                          Case{"K2", 0, true, "K2/1:A=2.5|K2/2:B=3|K2/3:B=1 PART1|K2/4:A=1"}}) {
        TZorv_ImportDokMagKolektorTXT imp(db());
        imp.Cel.mode = 2;
        imp.Cel.inwId = id;
        imp.Cel.arkusz = QString::fromLatin1(c.arkusz);
        imp.Cel.startLp = c.startLp;
        imp.Cel.nrMag = 1;
        imp.Cel.prowadzicPartie = true;
        imp.Cel.partiaStan = c.partiaStan;
        imp.Run(plik);
        EXPECT_EQ(Rows(db(), sheet, {id, QString::fromLatin1(c.arkusz)}), c.lines) << c.arkusz;
        EXPECT_EQ(TZorv_ImportDokMagKolektorTXT::Bledy(db()).size(), 1);
    }
    // Counting does not issue: the serial number stays free.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT UID_DokTrans_R FROM tblKartSeria")).isNull());
    // Lines already on the sheet from the first position on: the file goes after them, nothing is overwritten.
    TZorv_ImportDokMagKolektorTXT znowu(db());
    znowu.Cel = {2, {}, id, QStringLiteral("K1"), 5, 1, false, false};
    znowu.Run(EncodeAnsi(QStringLiteral("Towar A,A,4,\r\n")));
    EXPECT_EQ(Rows(db(), sheet, {id, QStringLiteral("K1")}), "K1/5:A=2.5|K1/6:B=3|K1/7:B=1|K1/8:A=1|K1/9:A=4");
    // A settled stocktaking takes no more lines: each goes to the protocol.
    db().exec(QStringLiteral("UPDATE tblInwWykaz SET DataDok = DATE '2024-03-02' WHERE ID = ?"), {id});
    TZorv_ImportDokMagKolektorTXT po(db());
    po.Cel = {2, {}, id, QStringLiteral("K1"), 0, 1, false, false};
    QStringList postep;
    po.Postep = [&](int, int, const QString& t) { postep << t; };
    po.Run(EncodeAnsi(QStringLiteral("Towar A,A,4,\r\n")));
    EXPECT_EQ(TZorv_ImportDokMagKolektorTXT::Bledy(db()).size(), 1);
    EXPECT_TRUE(postep.join(QLatin1Char('\n')).contains(QStringLiteral("została rozliczona")))
        << postep.join(QLatin1Char('\n')).toStdString();
}

// The protocol report over the last import's rejected lines, rendered to PDF as the preview shows it.
TEST_F(KolektorDb, TheProtocolListsTheRejectedLinesAndTheirCount) {
    const QString dok = doc(1, 201, QStringLiteral("2024-03-05"));
    const QDateTime kiedy(QDate(2024, 3, 5), QTime(14, 30));
    db().exec(QStringLiteral("UPDATE tslMagazyn SET NazwaFirmy = 'Hurtownia Żak' WHERE Nr_Mag = 1"));
    struct Case {
        const char* name;
        QString file;
        QStringList rows;
        const char* total;
    };
    QString piec;
    QStringList wiersze;
    for (int i = 1; i <= 5; ++i) {
        piec += QStringLiteral("Obcy %1,X%1,%1,1.50\r\n").arg(i);
        wiersze << QStringLiteral("Obcy %1 X%1 %1 1.50").arg(i);
    }
    for (const Case& c : {Case{"five", piec, wiersze, "Ogółem ilość pozycji błędnych: 5"},
                          Case{"empty", QString(), {}, "Ogółem ilość pozycji błędnych: 0"}}) {
        TZorv_ImportDokMagKolektorTXT imp(db());
        imp.Cel.docUid = dok;
        imp.Cel.nrMag = 1;
        imp.Run(EncodeAnsi(c.file));
        TImportKolektor_Prot prot(db(), 1, kiedy);
        const QString pdf = QDir(m_tmp.path()).filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(report::RenderToPdf(prot.Layout(), pdf)) << c.name;
        EXPECT_EQ(PdfPages(pdf), 1) << c.name;
        QStringList lines;
        for (const QString& l : Squeeze(PdfText(pdf)).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                lines << l.trimmed();
        const auto at = [&](const QString& text) { return lines.indexOf(text); };
        const int naglowek = at(QStringLiteral("Nazwa KOd Ilosc Cena"));
        ASSERT_GE(naglowek, 0) << lines.join('|').toStdString();
        EXPECT_LT(at(QStringLiteral("Protokół z wykonania transmisji")), naglowek);
        EXPECT_EQ(lines.mid(0, 3),
                  QStringList({QStringLiteral("Hurtownia Żak"), QStringLiteral("Magazyn nr: 0001. Magazyn 1"),
                               QStringLiteral("Protokół z wykonania transmisji")}))
            << lines.join('|').toStdString();
        EXPECT_EQ(lines.mid(naglowek + 1, c.rows.size()), c.rows) << c.name;
        EXPECT_EQ(lines.value(naglowek + 1 + int(c.rows.size())), QString::fromUtf8(c.total)) << c.name;
        EXPECT_TRUE(lines.join('|').contains(QStringLiteral("drukowano dn: 05-03-2024 o godz. 14:30")));
        EXPECT_TRUE(lines.join('|').contains(QStringLiteral("str. 1")));
    }
}

class EksportStanow : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("12.5"), QStringLiteral("5"));
        receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("B"));
        db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5900000000017', Nazwa = 'Bardzo, długa nazwa A' "
                                 "WHERE Indeks = 'A'"));
        db().exec(QStringLiteral("INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto) VALUES "
                                 "('Centralny', 1, 'A', '2024-01-01', 12.34), ('Centralny', 1, 'B', '2024-01-01', "
                                 "1234.5)"));
    }
};

TEST_F(EksportStanow, CollectorAndCsvFilesByteForByte) {
    QStringList obciete;
    const DbRows bezIndeksu = StanyDoEksportu(db(), false, 1, false, 1, false, false);
    EXPECT_EQ(PlikKolektoraStanow(bezIndeksu, &obciete),
              EncodeAnsi(QStringLiteral("Bardzo  długa na,5900000000017,1234 ,12.5 \r\n")));
    EXPECT_EQ(obciete, QStringList(QStringLiteral("Nazwa \"Bardzo  długa nazwa A\" obcięto do \"Bardzo  długa na\"")));
    // With the item-code option an item without barcode goes under its item code; prices over 999.99 are capped.
    const DbRows zIndeksem = StanyDoEksportu(db(), false, 1, false, 1, false, true);
    EXPECT_EQ(PlikKolektoraStanow(zIndeksem),
              EncodeAnsi(QStringLiteral("Bardzo  długa na,5900000000017,1234 ,12.5 \r\n"
                                        "Towar B         ,B            ,99999,3    \r\n")));
    EXPECT_EQ(PlikStanowCsv(StanyDoEksportu(db(), true, 1, false, 1, false, true)),
              EncodeAnsi(QStringLiteral("1;A;Bardzo, długa nazwa A;szt;5900000000017;12.34;12.500\r\n"
                                        "1;B;Towar B;szt;B;1234.50;3.000\r\n")));
    // Batches: each batch under its number, the stock as the count of its deliveries.
    db().exec(QStringLiteral("UPDATE tblKartStanB SET NrPartii = 'P-1' WHERE Indeks = 'B'"));
    EXPECT_EQ(PlikKolektoraStanow(StanyDoEksportu(db(), false, 1, true, 1, false, false)),
              EncodeAnsi(QStringLiteral("NR_P-1          ,P-1          ,200  ,1    \r\n")));
    EXPECT_EQ(PlikStanowCsv(StanyDoEksportu(db(), true, 1, true, 1, true, false)),
              EncodeAnsi(QStringLiteral("1;A;Bardzo, długa nazwa A;szt;5900000000017;12.34;12.500\r\n"
                                        "1;B;Towar B;szt;P-1;1234.50;3.000\r\n")));
    EXPECT_TRUE(StanyDoEksportu(db(), true, 2, false, 1, false, true).isEmpty());
}

} // namespace
} // namespace kalvero::test
