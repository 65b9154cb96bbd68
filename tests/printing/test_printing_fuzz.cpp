// The printing readers of outside input (text-printout templates, RTF headers and footers, label templates and
// values) fed their small corpus and a short run of mutations: none may crash, hang or produce unbounded output.
#include "FuzzInput.h"
#include "U_Labels.h"
#include "U_TextReport.h"
#include "U_ZorvRichEdit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::report;
using kalvero::test::FuzzRun;

namespace {

// Each input is small: anything it makes stays within a bound of its size.
constexpr qsizetype OutputPerInputByte = 4096;

// Each input is written to a file as a print template, loaded into a small layout and rendered
// over the two rows of t. The second row's negative amount and the control characters in the first
// one run through every input.
TEST(PrintingFuzz, TextTemplates) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Wzor.prt"));
    TReportTable t({QStringLiteral("Nazwa"), QStringLiteral("Kwota")});
    t.addRow({QStringLiteral("Kawa \x1b\x0c„x”"), QStringLiteral("12.50")});
    t.addRow({QStringLiteral("Herbata"), QStringLiteral("-3")});
    // The first list holds whole templates, the second the pieces to mutate them with. The widths
    // 2147483647 and -2147483648 are the limits of a 32-bit int. Literals such as "\xF3" and "d"
    // are split because a hex escape would take the d as a further digit. The UTF-16 template is
    // given its length of 42 bytes, as a plain literal would end at its first zero byte.
    FuzzRun({"[Raport]\r\nLiniiNaStronie=5\r\nWysuw=1\r\n[Pozycja]\r\n{Nazwa,-20} {Kwota,10:#,##0.00}\r\n"
             "[Podsumowanie]\r\n{B}Razem {=Suma,12:0.00}{/B} {#PAGE}/{#PAGES}\r\n",
             "[Pozycja]\r\n{{x}} {#NO,3}. {Nazwa,2147483647}{Kwota,-2147483648}\r\n",
             "\xEF\xBB\xBF[Raport]\r\nWysuw=0\r\n[Pozycja]\r\n\xA3\xF3"
             "d\x9F {Nazwa}\r\n",
             // UTF-16 with its mark, a line of both kinds, lone CRs.
             QByteArray("\xFF\xFE[\0P\0o\0z\0y\0c\0j\0a\0]\0\r\0\n\0{\0N\0a\0z\0w\0a\0}\0\r\0\n\0", 42),
             "[Pozycja]\r\n\xA3\xF3"
             "d\x9F \xE2\x80\x93 5 \xE2\x82\xAC {Nazwa}\r\n",
             "[Raport]\rLiniiNaStronie=5\r[Pozycja]\r{Nazwa}\r"},
            {"{",
             "}",
             "{{",
             "}}",
             ",",
             ":",
             "=",
             "[",
             "]",
             "\r\n",
             "\xEF\xBB\xBF",
             "\xFF\xFE",
             "\xD1\x8F",
             "{Nazwa,",
             "{Kwota,-",
             "99999999",
             "{=Suma",
             "LiniiNaStronie=",
             "[Pozycja]\r\n",
             "{#PAGES}",
             "{B}",
             "{/C}"},
            [&](const QByteArray& input) {
                QFile f(file);
                // The same file is rewritten for every input; Truncate keeps the tail of a longer
                // earlier input out of it.
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(input);
                f.close();
                // The layout is built anew for each input because loadTemplate changes it, and one
                // template must not carry over into the next.
                TTextLayout l;
                l.linesPerPage = 5;
                // The names "Pozycja", "Nazwa" and "Suma" match those in the templates, so a
                // template's sections and expressions find something to act on.
                TTextLevel& m = l.Master(QStringLiteral("t"), [t](const TReportContext&) { return t; });
                m.Detail(QStringLiteral("Pozycja")).line(QStringLiteral("{Nazwa}"));
                l.Summary().line(QStringLiteral("{=Suma}"));
                l.Sum(
                    QStringLiteral("Suma"), [](const TReportContext& c) { return c.field(QStringLiteral("Kwota")); },
                    m.detail);
                l.loadTemplate(file);
                // A template may ask for 99999999 lines a page. The page length is held to 0 to
                // 200 so that it cannot swell the output past the bound checked below.
                l.linesPerPage = qBound(0, l.linesPerPage, 200);
                const TTextOutput out = RenderText(l);
                // The 64 added bytes leave room for what is printed whatever the input: an empty
                // template may still give 64 * 4096 = 262144 bytes.
                EXPECT_LE(out.bytes.size(), (input.size() + 64) * OutputPerInputByte);
            });
}

// Seeds cover tables, code page and Unicode escapes, skipped groups and a byte order mark. The
// pieces include unclosed groups, huge numbers and a \bin that announces more bytes than follow.
TEST(PrintingFuzz, RtfHeadersAndFooters) {
    FuzzRun({"{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Firma} <Nazwa_Firmy>\\par "
             "\\trowd\\cellx2000\\cellx4000\\intbl a\\cell \\'b3\\u322?\\cell\\row\\qc Koniec\\par}",
             "{\\rtf1{\\*\\generator x;}{\\pict abc}\\uc1\\u-3913?\\ql\\qr\\qj\\i\\ul text}",
             "\xEF\xBB\xBF{\\rtf1\\ansi\\ansicpg1250 \\'a3\\'f3d\\'9f\\par}"},
            {"{", "}", "\\", "\\par ", "\\cell ", "\\row ", "\\trowd", "\\cellx100", "\\intbl ", "\\'", "\\u", "\\uc9 ",
             "\\fs99999999", "\\f2147483647 ", "{\\*", "{\\fonttbl", "\\bin99999 "},
            [](const QByteArray& input) {
                QTextDocument doc;
                ReadRtf(input, doc);
                // The document is measured in characters, with a tighter factor of 64: an empty
                // input may give at most 4096 of them.
                EXPECT_LE(doc.characterCount(), (input.size() + 64) * 64);
            });
}

// Each input serves as the template and as the source of its values, and goes through three
// printer languages and three codings, nine jobs in all.
TEST(PrintingFuzz, LabelTemplatesAndValues) {
    using namespace kalvero::labels;
    FuzzRun({"^XA^FH^FD<Nazwa>^FS^FD<Ilosc>^FS^XZ", "N\r\n<str|10|20|2|8|R|<Nazwa> <Ilosc>>\r\nP1\r\n",
             "TEXT 10,10,\"<Nazwa>\"\nPRINT 1"},
            {"<", ">", "|", "<str|", "\"", "\\", "_", "^", "~", "<Nazwa>", "|2147483647|", "|-1|", "\r\n", "ł"},
            [](const QByteArray& input) {
                // Bytes that are not valid UTF-8 turn into replacement characters here, which the
                // codings below then have to cope with.
                const QString text = QString::fromUtf8(input);
                TLabelValues v;
                // The values are cut from the input itself, so markup, quotes and line ends reach
                // the template through a value too. The cut at 40 and 10 characters limits how
                // much each field can add.
                v.Set(QStringLiteral("Nazwa"), text.left(40));
                v.Set(QStringLiteral("Ilosc"), text.right(10));
                for (TEmulation e : {TEmulation::ZPL, TEmulation::EPL, TEmulation::SPL2}) {
                    QString filled = FillTemplate(text, v, e);
                    // The printer commands of this language are expanded after the fields are
                    // filled, so values take part in the expansion.
                    if (e == TEmulation::EPL)
                        filled = ExpandEPL(filled);
                    for (TCoding c : {TCoding::CP1250, TCoding::ASCII, TCoding::HEX}) {
                        const QByteArray job = Koduj(filled, c);
                        EXPECT_LE(job.size(), (input.size() + 64) * OutputPerInputByte);
                        // The substitution byte only where the template itself has it.
                        if (!input.contains('\x1a')) {
                            EXPECT_FALSE(job.contains('\x1a'));
                        }
                    }
                }
            });
}

} // namespace
