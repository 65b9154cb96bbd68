// The Intrastat declaration's lines from given rows: what the parameters derive, which attributes the special
// threshold and zero values leave out, where the positions stop, and the escaping of every value.
#include "U_Globals.h"
#include "U_IntrastatXml.h"
#include "U_MyVarItems.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace kalvero {
namespace {

// Builds a one-record DbRow without a database. Each field is typed as a string, so numbers such
// as "12.5" reach the declaration code as text, and the fields keep the order of the list.
DbRow row(const QList<QPair<QString, QString>>& values) {
    QSqlRecord rec;
    for (const auto& [name, value] : values) {
        QSqlField f(name, QMetaType(QMetaType::QString));
        f.setValue(value);
        rec.append(f);
    }
    return DbRow(rec);
}

// Runs the real parameter reader over a one-day period, since od fills both DataOd and DataDo.
// Data is always 05-04-2010, which is where the 2010-04-05 expected further down comes from. The
// read is checked with EXPECT because ASSERT cannot be used in a function that returns a value, so
// after a failure p is still returned and the caller's own checks run on it.
TIntrastatParams params(const QString& od, int typ, const QString& wersja, int prog = 1) {
    TMyVarItems v;
    v.SetValue(QStringLiteral("DataOd"), od);
    v.SetValue(QStringLiteral("DataDo"), od);
    v.SetValue(QStringLiteral("TypDekl"), QString::number(typ));
    v.SetValue(QStringLiteral("NrWerDekl"), wersja);
    v.SetValue(QStringLiteral("ProgSpecyficzny"), QString::number(prog));
    v.SetValue(QStringLiteral("Data"), QStringLiteral("05-04-2010"));
    TIntrastatParams p;
    EXPECT_TRUE(ReadIntrastatParams(v, p));
    return p;
}

// The totals row shared by the tests. Its 300 and 310 differ from the 150 and 160 of a goods row,
// so a total taken from the wrong row would show in the expected text.
const DbRow suma = row({{"WartoscFo", "300"}, {"WartoscSo", "310"}, {"Ilosc", "2"}});

// One goods row in which only the values the tests vary are parameters. lp decides whether the row
// becomes a position ("0") or ends the list ("1"); jm and s are the supplementary quantity and the
// statistical value, which may be left out of the output. The invoice value stays at 150.
DbRow towar(const QString& lp, const QString& jm, const QString& s, const QString& opis = QStringLiteral("Opis")) {
    return row({{"lp", lp},
                {"Opis", opis},
                {"KodKraju", "DE"},
                {"KodWarunkowDostaw", "EXW"},
                {"KodTransakcjiWew", "11"},
                {"KodRodzajuTransportu", "3"},
                {"KodPCN", "12345678"},
                {"IloscKg", "12.5"},
                {"IloscJm", jm},
                {"WartoscF", "150"},
                {"WartoscS", s}});
}

TEST(IntrastatParams, PeriodGivesNameYearMonthAndOwnNumber) {
    // Type 0 gives the letter W here, while type 1 gives P in the tests below. The version 2
    // reaches the Wersja attribute, but the file name still ends in _1.
    const TIntrastatParams p = params(QStringLiteral("01-03-2010"), 0, QStringLiteral("2"));
    EXPECT_EQ(p.FileName(), QStringLiteral("IST1003_1.xml"));
    EXPECT_EQ(p.Typ(), QStringLiteral("W"));
    EXPECT_EQ(p.DataYmd, QStringLiteral("2010-04-05"));
    const QStringList l = IntrastatLines(p, DbRow(), suma, {}, QStringLiteral("ns"));
    // Only the start of the element is compared, so the totals, place and date that follow can
    // change without touching this test.
    EXPECT_TRUE(l[2].startsWith(QStringLiteral("<Deklaracja NrWlasny=\"10IST1032\" UC=\"\" Typ=\"W\" Rodzaj=\"D\" "
                                               "Rok=\"2010\" Miesiac=\"03\" Numer=\"\" Wersja=\"2\" ")))
        << l[2].toStdString();
    // The day plays no part in the name: 17 May 2009 gives 0905, year before month.
    EXPECT_EQ(params(QStringLiteral("17-05-2009"), 1, QStringLiteral("1")).FileName(), QStringLiteral("IST0905_1.xml"));
}

TEST(IntrastatParams, EmptyDateIsTodayAndAMissingPeriodIsRefused) {
    // Pins the clock so that "today" is a known date, 7 February 2011. Only DataOd is set below,
    // so the type P and version 1 that are expected are the reader's defaults.
    Clock::setFixedNow(QDateTime(QDate(2011, 2, 7), QTime(9, 0)));
    TMyVarItems v;
    v.SetValue(QStringLiteral("DataOd"), QStringLiteral("01-02-2011"));
    TIntrastatParams p;
    EXPECT_TRUE(ReadIntrastatParams(v, p));
    EXPECT_EQ(p.DataYmd, QStringLiteral("2011-02-07"));
    EXPECT_EQ(p.Typ(), QStringLiteral("P"));
    EXPECT_EQ(p.NrWerDekl, QStringLiteral("1"));
    // The pinned time is static state and would outlast this test, so it is replaced by a null
    // QDateTime. The checks above use EXPECT, which does not return, so a failed one still gets
    // here.
    Clock::setFixedNow(QDateTime());
    TMyVarItems none;
    EXPECT_FALSE(ReadIntrastatParams(none, p));
}

TEST(IntrastatLines, ThresholdAndZeroValuesLeaveAttributesOut) {
    struct Case {
        int prog;
        QString jm, s;
        QString expected;
    };
    // The part that is the same in all three cases. PozId is 1 although the row's lp is "0",
    // because positions are counted as they are written and not copied from the row.
    const QString head = QStringLiteral("<Towar PozId=\"1\" OpisTowaru=\"Opis\" KrajPrzeznaczeniaWysylki=\"DE\" ");
    // The first case writes every attribute. In the second, a zero quantity and a zero statistical
    // value each drop their own attribute. In the third, prog 0 drops the delivery terms, the
    // transport and the statistical value even though that value is 160, but keeps the quantity 4.
    const QList<Case> cases{
        {1, "4", "160",
         head + "WarunkiDostawy=\"EXW\" RodzajTransakcji=\"11\" RodzajTransportu=\"3\" KodTowarowy=\"12345678\" "
                "MasaNetto=\"12.5\" IloscUzupelnijacaJm=\"4\" WartoscFaktury=\"150\" WartoscStatystyczna=\"160\"/>"},
        {1, "0", "0",
         head + "WarunkiDostawy=\"EXW\" RodzajTransakcji=\"11\" RodzajTransportu=\"3\" KodTowarowy=\"12345678\" "
                "MasaNetto=\"12.5\" WartoscFaktury=\"150\"/>"},
        {0, "4", "160",
         head + "RodzajTransakcji=\"11\" KodTowarowy=\"12345678\" MasaNetto=\"12.5\" IloscUzupelnijacaJm=\"4\" "
                "WartoscFaktury=\"150\"/>"},
    };
    for (const Case& c : cases) {
        const TIntrastatParams p = params(QStringLiteral("01-03-2010"), 1, QStringLiteral("1"), c.prog);
        const QStringList l = IntrastatLines(p, DbRow(), suma, {towar("0", c.jm, c.s)}, QStringLiteral("ns"));
        // One goods row gives eight lines: the opening line, IST, Deklaracja, the firm, the goods,
        // the person filling in, and two closing tags. It is an ASSERT because the lines are then
        // read by index.
        ASSERT_EQ(l.size(), 8);
        EXPECT_EQ(l[4], c.expected) << c.prog;
        // The statistical total depends on prog alone: the second case has a zero on its goods row
        // and still carries 310.
        EXPECT_EQ(l[2].contains(QStringLiteral("LacznaWartoscStatystyczna=\"310\"")), c.prog == 1);
    }
}

TEST(IntrastatLines, PositionsEndAtTheFirstRowNumberedOne) {
    const TIntrastatParams p = params(QStringLiteral("01-03-2010"), 1, QStringLiteral("1"));
    // The row numbered 1 comes first, so nothing is written, not even the "0" row after it.
    const QStringList none = IntrastatLines(p, DbRow(), suma, {towar("1", "", ""), towar("0", "", "")}, "ns");
    EXPECT_EQ(none.filter(QStringLiteral("<Towar")).size(), 0);
    // The total is still 300 with no positions, since it is taken from the totals row and not
    // added up from the goods.
    EXPECT_TRUE(none[2].contains(QStringLiteral("LacznaWartoscFaktur=\"300\"")));
    // Two rows precede the "1" and become positions 1 and 2; the fourth row comes after it and is
    // dropped.
    const QStringList two = IntrastatLines(
        p, DbRow(), suma, {towar("0", "", ""), towar("0", "", ""), towar("1", "", ""), towar("0", "", "")}, "ns");
    const QStringList t = two.filter(QStringLiteral("<Towar"));
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("<Towar PozId=\"2\" ")));
}

TEST(IntrastatLines, FirmValuesAreEscapedTrimmedAndTheNipStripped) {
    TMyVarItems v;
    v.SetValue(QStringLiteral("DataOd"), QStringLiteral("01-03-2010"));
    v.SetValue(QStringLiteral("Miejsce"), QStringLiteral("\"Gród\" <X>"));
    v.SetValue(QStringLiteral("NazwiskoImie"), QStringLiteral("O'Hara & Syn"));
    // A day padded with a blank instead of a zero must still read as the 5th, giving 2010-04-05
    // below.
    v.SetValue(QStringLiteral("Data"), QStringLiteral(" 5-04-2010"));
    TIntrastatParams p;
    ASSERT_TRUE(ReadIntrastatParams(v, p));
    const DbRow firma = row({{"NazwaFirmy", " A & B <Hurt> 'C' \"D\" "},
                             {"Ulica", ""},
                             {"Kod_Pocztowy", "60-001"},
                             {"Miasto", "Poznań"},
                             {"NIP", " PL 111-222-33-44"},
                             {"Regon", ""},
                             {"Telefon", " 61 1 "},
                             {"Fax", ""},
                             {"EMAIL", ""}});
    const QStringList l = IntrastatLines(p, firma, suma, {}, QStringLiteral("urn:a&b"));
    EXPECT_EQ(l[1], QStringLiteral("<IST xmlns=\"urn:a&amp;b\">"));
    EXPECT_TRUE(l[2].endsWith(QStringLiteral(" Miejscowosc=\"&quot;Gród&quot; &lt;X&gt;\" Data=\"2010-04-05\">")))
        << l[2].toStdString();
    // The empty street, Regon, fax and e-mail leave no attribute behind. The name loses its outer
    // blanks, while the NIP loses "PL" and the dashes but keeps one blank in front.
    EXPECT_EQ(l[3], QStringLiteral("<PodmiotZobowiazany Nazwa=\"A &amp; B &lt;Hurt&gt; &apos;C&apos; &quot;D&quot;\" "
                                   "KodPocztowy=\"60-001\" Miejscowosc=\"Poznań\" Nip=\" 1112223344\"/>"));
    EXPECT_EQ(l[4], QStringLiteral("<Wypelniajacy NazwiskoImie=\"O&apos;Hara &amp; Syn\" Telefon=\"61 1\"/>"));
    EXPECT_EQ(l[5], QStringLiteral("</Deklaracja>"));
    EXPECT_EQ(l[6], QStringLiteral("</IST>"));
}

// A control character XML 1.0 cannot carry (a vertical tab pasted into a name, a NUL) is left out of every value,
// so the file stays well-formed.
TEST(IntrastatLines, ControlCharactersAreLeftOut) {
    // The escape \x0b ends at the "o" only because that is not a hexadecimal digit; a letter from
    // a to f there would be swallowed into the character code.
    const DbRow firma = row({{"NazwaFirmy", QStringLiteral("Hurt\x0bownia")},
                             {"Ulica", ""},
                             {"Kod_Pocztowy", "60-001"},
                             {"Miasto", QStringLiteral("Pozna") + QChar(0) + QStringLiteral("ń")},
                             {"NIP", "111"},
                             {"Regon", ""},
                             {"Telefon", ""},
                             {"Fax", ""},
                             {"EMAIL", ""}});
    // The tab is a control character that XML 1.0 does allow, so it has to survive while \x01 and
    // \x1f disappear.
    const DbRow pozycja = towar("0", "2", "160", QStringLiteral("Śruby\x01\x1f M8\tocynk"));
    const QStringList l = IntrastatLines(params(QStringLiteral("01-03-2010"), 1, QStringLiteral("1")), firma, suma,
                                         {pozycja}, IntrastatNamespaceDefault);
    // A real parser judges whether the whole document is well-formed. The loop also ends on bad
    // input, because atEnd() turns true once the reader meets an error.
    QXmlStreamReader xml(l.join(QStringLiteral("\r\n")));
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << l.join('\n').toStdString();
    const QString text = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Nazwa=\"Hurtownia\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Miejscowosc=\"Poznań\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"Śruby M8\tocynk\""))) << text.toStdString();
}

TEST(IntrastatLines, BytesAreCodePage1250WithCrLfAfterEveryLine) {
    // In code page 1250 ą is B9 and ł is B3, one byte each where UTF-8 would need two. The last
    // line gets its CR LF as well.
    EXPECT_EQ(IntrastatFileBytes({QStringLiteral("ął"), QStringLiteral("x")}), QByteArray("\xb9\xb3\r\nx\r\n"));
}

} // namespace
} // namespace kalvero
