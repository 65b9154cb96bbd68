#include "U_AnsiText.h"
#include "U_TextReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::report;

namespace {

TReportTable rows() {
    TReportTable t({QStringLiteral("Nazwa"), QStringLiteral("Kwota")});
    t.addRow({QStringLiteral("A"), QStringLiteral("1.50")});
    t.addRow({QStringLiteral("B"), QStringLiteral("2.25")});
    t.addRow({QStringLiteral("Ćma"), qlonglong(10)});
    return t;
}

struct Sample {
    TTextLayout l;
    explicit Sample(const TReportTable& t) {
        l.title = QStringLiteral("Próba");
        l.encoding = QStringLiteral("windows-1250");
        l.linesPerPage = 4;
        l.PageHeader().line(QStringLiteral("{B}Zestawienie{/B} str. {#PAGE}/{#PAGES}"));
        l.PageFooter().line(QStringLiteral("----"));
        TTextLevel& m = l.Master(QStringLiteral("t"), [t](const TReportContext&) { return t; });
        m.Detail(QStringLiteral("Pozycja")).line(QStringLiteral("{#NO,2}. {Nazwa,-6}{Kwota,8:#,##0.00}"));
        l.Summary().line(QStringLiteral("{C}Razem:{=Suma,10:#,##0.00}{/C}"));
        l.Sum(
            QStringLiteral("Suma"), [](const TReportContext& c) { return c.field(QStringLiteral("Kwota")); }, m.detail);
    }
};

} // namespace

TEST(TextReport, PagesAndBytesOfASample) {
    Sample s(rows());
    const TTextOutput out = RenderText(s.l);
    const QByteArray crlf("\r\n");
    QByteArray expected = QByteArray("\x1b@");
    expected += QByteArray("\x1b"
                           "E"
                           "Zestawienie"
                           "\x1b"
                           "F"
                           " str. 1/2") +
                crlf;
    expected += QByteArray(" 1. A         1,50") + crlf;
    expected += QByteArray(" 2. B         2,25") + crlf;
    expected += QByteArray("----") + crlf + QByteArray("\x0c");
    expected += QByteArray("\x1b"
                           "E"
                           "Zestawienie"
                           "\x1b"
                           "F"
                           " str. 2/2") +
                crlf;
    expected += QByteArray(" 3. \xc6ma      10,00") + crlf;
    expected += QByteArray("\x0fRazem:     13,75\x12") + crlf;
    expected += QByteArray("----") + crlf + QByteArray("\x0c");
    EXPECT_EQ(out.bytes.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    ASSERT_EQ(out.pageCount(), 2);
    EXPECT_EQ(out.pages[1], QStringLiteral("Zestawienie str. 2/2\n 3. Ćma      10,00\nRazem:     13,75\n----"));
}

TEST(TextReport, CopiesRepeatTheJobAndARollHasNoPages) {
    Sample s(rows());
    s.l.linesPerPage = 0;
    s.l.ejectPageAfterPrint = false;
    s.l.PageFooter().text.clear();
    s.l.copies = 2;
    const TTextOutput out = RenderText(s.l);
    EXPECT_EQ(out.pageCount(), 1);
    EXPECT_FALSE(out.bytes.contains('\x0c'));
    EXPECT_EQ(out.bytes.count("Zestawienie"), 2) << "two copies in one job";
    EXPECT_TRUE(out.bytes.startsWith("\x1b@"));
}

// A template that a text editor saved with a byte-order mark prints byte for byte as the same template without it
// (before, the mark made the first line "[Raport]" no band and its settings were lost); saved in UTF-8 it is
// refused, saying so, rather than printed with wrong letters.
TEST(TextReport, ATemplateWithAByteOrderMarkPrintsAsWithout) {
    QTemporaryDir dir;
    const QString szablon = QStringLiteral("[Raport]\r\nLiniiNaStronie=0\r\nWysuw=0\r\n[Pozycja]\r\n"
                                           "Łódź: {Nazwa} = {Kwota:0.0}\r\n");
    auto wydruk = [&](const QByteArray& bytes, QString* why = nullptr) {
        const QString file = dir.filePath(QStringLiteral("Wzor.prt"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        Sample s(rows());
        if (!s.l.loadTemplate(file, why))
            return QByteArray("odmowa");
        return RenderText(s.l).bytes;
    };
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray bez = wydruk(EncodeAnsi(szablon));
    EXPECT_TRUE(bez.contains(EncodeAnsi(QStringLiteral("Łódź: Ćma = 10,0"))));
    EXPECT_FALSE(bez.contains('\x0c'));
    EXPECT_EQ(wydruk(bom + EncodeAnsi(szablon)).toHex(' ').toStdString(), bez.toHex(' ').toStdString());
    for (const QByteArray& utf8 : {szablon.toUtf8(), bom + szablon.toUtf8()}) {
        QString why;
        EXPECT_EQ(wydruk(utf8, &why), QByteArray("odmowa"));
        EXPECT_EQ(why, QString::fromUtf8(EPlikUtf8(dir.filePath(QStringLiteral("Wzor.prt"))).what()));
    }
}

// A template saved with LF line ends, or with a lone CR as older systems' editors end lines, prints byte for byte as
// the same template with CR LF (before, one of lone CRs was one line, no band at all: it loaded nothing and refused
// nothing).
TEST(TextReport, ATemplateWithAnyLineEndsPrintsAsWithCrLf) {
    QTemporaryDir dir;
    const QStringList linie = {QStringLiteral("[Raport]"),
                               QStringLiteral("LiniiNaStronie=0"),
                               QStringLiteral("Wysuw=0"),
                               QStringLiteral("[Pozycja]"),
                               QStringLiteral("Łódź: {Nazwa} = {Kwota:0.0}"),
                               QStringLiteral("[StopkaStrony]"),
                               QStringLiteral("koniec")};
    auto wydruk = [&](const QString& koniec) {
        const QString file = dir.filePath(QStringLiteral("Wzor.prt"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(EncodeAnsi(linie.join(koniec) + koniec));
        f.close();
        Sample s(rows());
        QString why;
        EXPECT_TRUE(s.l.loadTemplate(file, &why)) << why.toStdString();
        return RenderText(s.l).bytes;
    };
    const QByteArray crlf = wydruk(QStringLiteral("\r\n"));
    EXPECT_TRUE(crlf.contains(EncodeAnsi(QStringLiteral("Łódź: Ćma = 10,0"))));
    EXPECT_TRUE(crlf.contains("koniec"));
    for (const QString& koniec : {QStringLiteral("\n"), QStringLiteral("\r")}) {
        SCOPED_TRACE(koniec == QLatin1String("\r") ? "CR" : "LF");
        EXPECT_EQ(wydruk(koniec).toHex(' ').toStdString(), crlf.toHex(' ').toStdString());
    }
}

// A template in the code page whose only Polish letters form UTF-8 sequences ("SPÓŁKA", "PÓŁKA": D3 A3) is the code
// page's text and prints as written (before, it was refused as UTF-8); the same template saved in UTF-8 is refused.
TEST(TextReport, ACodePageTemplateWhoseLettersAlsoFormUtf8Prints) {
    QTemporaryDir dir;
    auto wydruk = [&](const QByteArray& bytes, QString* why) {
        const QString file = dir.filePath(QStringLiteral("Wzor.prt"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        Sample s(rows());
        if (!s.l.loadTemplate(file, why))
            return QByteArray("odmowa");
        return RenderText(s.l).bytes;
    };
    for (const QString& line : {QStringLiteral("SPÓŁKA {Nazwa}"), QStringLiteral("PÓŁKA, STÓŁ, WÓŻ: {Nazwa}")}) {
        SCOPED_TRACE(line.toStdString());
        const QString szablon =
            QStringLiteral("[Raport]\r\nLiniiNaStronie=0\r\nWysuw=0\r\n[Pozycja]\r\n") + line + QStringLiteral("\r\n");
        QString why;
        const QByteArray bytes = EncodeAnsi(szablon);
        ASSERT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "the case is also well-formed UTF-8";
        EXPECT_TRUE(wydruk(bytes, &why)
                        .contains(EncodeAnsi(QString(line).replace(QStringLiteral("{Nazwa}"), QStringLiteral("Ćma")))))
            << why.toStdString();
        EXPECT_EQ(wydruk(szablon.toUtf8(), &why), QByteArray("odmowa"));
        EXPECT_EQ(why, QString::fromUtf8(EPlikUtf8(dir.filePath(QStringLiteral("Wzor.prt"))).what()));
    }
}

TEST(TextReport, TemplatesReplaceBandLines) {
    QTemporaryDir dir;
    Sample s(rows());
    const QString file = dir.filePath(QStringLiteral("Dokument_R_5_Wzor.prt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Raport]\r\nLiniiNaStronie=0\r\nWysuw=0\r\n[Pozycja]\r\n{Nazwa} = {Kwota:0.0}\r\n[StopkaStrony]\r\n");
    f.close();
    ASSERT_TRUE(s.l.loadTemplate(file));
    const TTextOutput out = RenderText(s.l);
    EXPECT_EQ(out.pages.join(QLatin1Char('|')),
              QStringLiteral("Zestawienie str. 1/1\nA = 1,5\nB = 2,3\nĆma = 10,0\nRazem:     13,75"));
    EXPECT_FALSE(s.l.loadTemplate(dir.filePath(QStringLiteral("brak.prt"))));
}

// Values are data: control characters in them (escape sequences, form feed, line breaks, the drawer kick) reach the
// printer as blanks, and characters the printer's code page lacks as their plain look-alikes, never as its
// substitution byte. The layout's own codes still reach it.
TEST(TextReport, ValuesCannotCarryPrinterCommands) {
    struct Case {
        const char* name;
        QString encoding;
        QString value;
        QByteArray line;
    } cases[] = {
        {"escape and form feed", QStringLiteral("windows-1250"),
         QStringLiteral("A\x1b@B\x0c"
                        "C"),
         QByteArray("\x1b"
                    "EA @B C\x1b"
                    "F")},
        {"line break and drawer kick", QStringLiteral("IBM852"), QStringLiteral("x\r\ny\x1bp\x00\x19\xfa"),
         QByteArray("\x1b"
                    "Ex  y p  \xa3\x1b"
                    "F")},
        {"quotes the code page lacks", QStringLiteral("IBM852"), QStringLiteral("„Łódź” – …"),
         QByteArray("\x1b"
                    "E\"\x9d\xa2\x64\xab\" - ...\x1b"
                    "F")},
        {"a DEL and a C1 control", QStringLiteral("windows-1250"),
         QStringLiteral("a\x7f"
                        "b\u0085c"),
         QByteArray("\x1b"
                    "Ea b c\x1b"
                    "F")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TReportTable t({QStringLiteral("Nazwa")});
        t.addRow({c.value});
        TTextLayout l;
        l.encoding = c.encoding;
        l.Master(QStringLiteral("t"), [t](const TReportContext&) { return t; })
            .Detail(QStringLiteral("D"))
            .line(QStringLiteral("{B}{Nazwa}{/B}"));
        const QByteArray bytes = RenderText(l).bytes;
        EXPECT_TRUE(bytes.contains(c.line + "\r\n")) << bytes.toHex(' ').toStdString();
        EXPECT_FALSE(bytes.contains('\x1a'));
        EXPECT_FALSE(bytes.contains('\x7f'));
    }
}

TEST(TextReport, AWrappingFieldGoesOnInItsOwnColumnAndMovesTheBandToTheNextPage) {
    TReportTable t({QStringLiteral("Nazwa"), QStringLiteral("Kwota")});
    t.addRow({QStringLiteral("Krótka"), QStringLiteral("1")});
    t.addRow({QStringLiteral("Kawa ziarnista  Arabica   z Brazylii"), QStringLiteral("2")});
    t.addRow({QStringLiteral("Superdługanazwabezspacji"), QStringLiteral("3")});
    TTextLayout l;
    l.encoding = QStringLiteral("windows-1250");
    l.linesPerPage = 5;
    l.PageFooter().line(QStringLiteral("--"));
    TTextLevel& m = l.Master(QStringLiteral("t"), [t](const TReportContext&) { return t; });
    m.Detail(QStringLiteral("Pozycja")).line(QStringLiteral("{#NO,1} {B}{Nazwa,-10,Z}{/B}|{Kwota,3}|"));
    const TTextOutput out = RenderText(l);
    ASSERT_EQ(out.pageCount(), 3);
    // Each part of a name stays within its ten columns; the other columns of those lines are blank. A band that
    // does not fit the rest of the page goes to the next one whole.
    EXPECT_EQ(out.pages[0], QStringLiteral("1 Krótka    |  1|\n\n\n\n--"));
    EXPECT_EQ(out.pages[1], QStringLiteral("2 Kawa      |  2|\n  ziarnista\n  Arabica z\n  Brazylii\n--"));
    EXPECT_EQ(out.pages[2], QStringLiteral("3 Superdługa|  3|\n  nazwabezsp\n  acji\n\n--"));
    // The continuation is printed bold like the field it continues.
    EXPECT_TRUE(out.bytes.contains(QByteArray("  \x1b"
                                              "Eziarnista\x1b"
                                              "F\r\n")));
}
