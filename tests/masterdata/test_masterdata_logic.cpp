/*
 * Runs master-data logic without a database: item-code formats, group bit masks, document-code
 * definitions, the assortment tree model and the dictionary list. The item-code tests work on the
 * sample built by format(), and each takes its own copy, so one test may alter it without
 * disturbing another; changing the sample itself shifts the expected values in several tests. The
 * tree test feeds rows in an awkward order and then reads the model back through the usual Qt
 * indexes. The remaining tests call the functions directly with literal values.
 */
#include "U_AsortTree.h"
#include "U_FormatIndeksu.h"
#include "U_GrupyMask.h"
#include "U_KodyDok.h"
#include "U_Slowniki.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <gtest/gtest.h>

using namespace kalvero;

namespace {

// Positions count from 1. Position 1 has a named value list, position 3 a list without a name, and
// position 5 starts a four-digit number that covers 5 to 8. The other positions are free.
TFormatIndeksLista format() {
    TFormatIndeksLista f;
    f.Pola[1].NazwaPola = QStringLiteral("Rodzaj");
    f.Pola[1].Wartosci = {{QStringLiteral("A"), QStringLiteral("Artykuł")},
                          {QStringLiteral("B"), QStringLiteral("Surowiec")}};
    f.Pola[3].Wartosci = {{QStringLiteral("X"), QStringLiteral("bez nazwy")}};
    f.Pola[5].NazwaPola = QStringLiteral("Numer");
    f.Pola[5].AutoNumPrecyzja = 4;
    f.BezListWartosci = false;
    return f;
}

TEST(FormatIndeksu, TypingFollowsValueListsAndSpans) {
    // The cases sit on the edges of the sample: 'a' passes although the list holds 'A', position 8
    // is the last digit of the number and 9 is free again. Positions 0 and 19 lie outside the
    // 18-character code, so even a digit is refused there.
    const TFormatIndeksLista f = format();
    struct Case {
        int pos;
        QChar c;
        bool allowed;
    } cases[] = {{1, QLatin1Char('a'), true}, {1, QLatin1Char('C'), false}, {2, QLatin1Char('%'), true},
                 {5, QLatin1Char('7'), true}, {6, QLatin1Char('Q'), false}, {8, QLatin1Char('0'), true},
                 {9, QLatin1Char('Q'), true}, {0, QLatin1Char('1'), false}, {19, QLatin1Char('1'), false}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatIndeksu::ZnakDozwolony(f, c.pos, c.c), c.allowed) << c.pos << " " << QString(c.c).toStdString();
    EXPECT_TRUE(FormatIndeksu::PoleAutoNum(f, 8));
    EXPECT_FALSE(FormatIndeksu::PoleAutoNum(f, 9));
    // The three colours tell apart a position with a value list, one inside a number span (6 is
    // not its first position) and a free one.
    EXPECT_EQ(FormatIndeksu::KolorPola(f, 1), QColor(0xD0, 0xE8, 0xFF));
    EXPECT_EQ(FormatIndeksu::KolorPola(f, 6), QColor(0xFF, 0xE5, 0xCA));
    EXPECT_EQ(FormatIndeksu::KolorPola(f, 2), QColor(Qt::white));
    EXPECT_TRUE(FormatIndeksu::WUzyciu(f, false));
    EXPECT_TRUE(FormatIndeksu::WUzyciu(TFormatIndeksLista(), true)) << "a forestry warehouse always formats";
    EXPECT_FALSE(FormatIndeksu::WUzyciu(TFormatIndeksLista(), false));
    // The number is padded with zeros to the span width and whatever followed the span is dropped:
    // 13 at position 5 turns "AB  9999XYZ" into "AB  0013". A code that is too short is first
    // filled with spaces up to position 4.
    EXPECT_EQ(FormatIndeksu::WstawNumerGrupy(QStringLiteral("AB  9999XYZ"), 5, 13, 4), QStringLiteral("AB  0013"));
    EXPECT_EQ(FormatIndeksu::WstawNumerGrupy(QStringLiteral("A"), 5, 7, 4), QStringLiteral("A   0007"));
}

// The span whose number a code taken by another item is offered again: the last one the code fills with digits.
TEST(FormatIndeksu, TheSpanACodeFillsWithDigits) {
    TFormatIndeksLista f = format();
    // The second span covers 10 and 11. "A   0042X17" fills both spans, so 10 wins; "A   0042X1"
    // has just one digit there and falls back to 5. A gap or a missing digit in the first span
    // gives 0, meaning no span.
    f.Pola[10].AutoNumPrecyzja = 2;
    const struct Case {
        const char* code;
        int pos;
    } cases[] = {{"A   0042", 5}, {"A   0042X", 5}, {"A   0042X17", 10}, {"A   0042X1", 5}, {"A   00_2", 0},
                 {"A   004", 0},  {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatIndeksu::NumerowanePole(f, QString::fromLatin1(c.code)), c.pos) << c.code;
}

TEST(FormatIndeksu, TextsOfTheListsAndHints) {
    const TFormatIndeksLista f = format();
    EXPECT_EQ(FormatIndeksu::OpisListyPola(f, 1),
              QStringLiteral(
                  "Lista dopuszczalnych wartości dla pola nr 1, 'Rodzaj'\r\n\r\nA: Artykuł\r\nB: Surowiec\r\n\r\n"));
    // Position 6 has no settings of its own; it gets the number text because the span starting at
    // 5 reaches it.
    EXPECT_EQ(FormatIndeksu::OpisListyPola(f, 6),
              QStringLiteral("Pole liczby automatycznego numeru\r\nDopuszcza cyfry"));
    EXPECT_EQ(FormatIndeksu::OpisListyPola(f, 2), QStringLiteral("To pole dopuszcza dowolne znaki\r\n\r\n"));
    EXPECT_EQ(FormatIndeksu::HintPola(f, 3), QStringLiteral("\r\nX: bez nazwy\r\n")) << "values without a name";
    EXPECT_EQ(FormatIndeksu::HintPola(f, 2), QStringLiteral("Lista wartości jest pusta"));
}

TEST(FormatIndeksu, SpanWidthsStayInsideTheCodeAndApart) {
    // With no fields defined the only limit is the end of the code: from position 16 a typed 5 is
    // cut to 3 (16 to 18), and from 1 a typed 25 becomes 18. Text that is no number, or zero,
    // gives 1.
    TFormatIndeksLista f;
    struct Case {
        int pos;
        const char* typed;
        int width;
    } empty[] = {{16, "5", 3}, {1, "25", 18}, {3, "x", 1}, {18, "0", 1}};
    for (const Case& c : empty)
        EXPECT_EQ(FormatIndeksu::DopuszczalnaSzerokosc(f, c.pos, QString::fromLatin1(c.typed)), c.width) << c.pos;
    f = format();
    // A width that would touch the number at 5 to 8 gives 0 and is not shortened: from position 3
    // a width of 3 reaches 5 and is refused, while 2 ends at 4 and fits. From 9 the ten positions
    // up to 18 are free.
    const Case taken[] = {{5, "2", 0}, {3, "3", 0}, {3, "2", 2}, {9, "10", 10}, {1, "5", 0}};
    for (const Case& c : taken)
        EXPECT_EQ(FormatIndeksu::DopuszczalnaSzerokosc(f, c.pos, QString::fromLatin1(c.typed)), c.width)
            << c.pos << " " << c.typed;
}

TEST(GrupyMask, BitsWeightsAndText) {
    // 5 is binary 101, so bits 0 and 2 are set and bit 1 is not.
    EXPECT_TRUE(GrupyMask::Bit(5, 0));
    EXPECT_FALSE(GrupyMask::Bit(5, 1));
    EXPECT_TRUE(GrupyMask::Bit(5, 2));
    EXPECT_EQ(GrupyMask::Suma({GrupyMask::Waga(2)}), 4);
    // Bit 63 is the sign bit of a qint64, so its weight is the lowest negative value; a mask must
    // not be treated as empty because it is below zero.
    EXPECT_EQ(GrupyMask::Waga(63), std::numeric_limits<qint64>::min());
    EXPECT_TRUE(GrupyMask::Bit(std::numeric_limits<qint64>::min(), 63));
    // Text that is only partly a number gives 0, not the leading 12, while surrounding spaces are
    // ignored.
    EXPECT_EQ(GrupyMask::ZTekstu(QStringLiteral("12abc")), 0);
    EXPECT_EQ(GrupyMask::ZTekstu(QStringLiteral(" -9223372036854775808 ")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(GrupyMask::Opis(0), QStringLiteral("Nie wybrane"));
    EXPECT_EQ(GrupyMask::Opis(-1), QStringLiteral("Wybrane"));
    EXPECT_EQ(TabelaGrupyDlaNazwy(QStringLiteral("  kontrahenci ")), QStringLiteral("tblKlienci"));
    EXPECT_EQ(TabelaGrupyDlaNazwy(QStringLiteral("x' OR '1'='1")), QString());
}

TEST(KodyDok, DefinitionsSplitJoinAndOffer) {
    const QStringList available = KodyDok::PolaNaglowka();
    // The result takes the spelling of the available list ("opis" becomes "Opis"), and the
    // trailing comma adds no empty entry.
    const QStringList chosen = KodyDok::Rozbierz(QStringLiteral("Nr_Faktury,opis,Brak,"), available);
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("Nr_Faktury"), QStringLiteral("Opis")}))
        << "names the query lacks are left out, case is ignored";
    EXPECT_EQ(KodyDok::Pozostale(KodyDok::PolaNaglowka(), chosen, available).size(), 16);
    // Joining ends each name with a comma, the form that the split above accepts, so a definition
    // can be split and joined again.
    EXPECT_EQ(KodyDok::Zloz(chosen), QStringLiteral("Nr_Faktury,Opis,"));
    EXPECT_EQ(KodyDok::Zloz({}), QString());
    EXPECT_EQ(KodyDok::PolaZawartosci().size(), 20);
    EXPECT_EQ(KodyDok::NumerFunkcji(QStringLiteral("02. Sprzedaż")), 2);
    EXPECT_EQ(KodyDok::NumerFunkcji(QStringLiteral("Sprzedaż")), -1);
    // Both flags start as true so that a refused code that cleared either of them would be
    // noticed.
    bool p = true, r = true;
    EXPECT_FALSE(KodyDok::KierunekFunkcji(17, p, r));
    EXPECT_TRUE(p && r) << "a code outside 1..16 leaves the directions as they are";
    ASSERT_TRUE(KodyDok::KierunekFunkcji(9, p, r));
    EXPECT_TRUE(p && r);
}

TEST(AsortTree, RowsInAnyOrderLandUnderTheirAncestors) {
    // The grandchild comes first: it creates its ancestors with the names its path gives.
    QVector<TNodeData> rows = {
        {31, QStringLiteral("Mąki"), QStringLiteral("0000000A\\0000000B\\"), QStringLiteral("Spożywcze\\Sypkie\\"),
         true},
        {10, QStringLiteral("Inna nazwa"), QString(), QString(), false},
        {11, QStringLiteral("Sypkie"), QStringLiteral("0000000A\\"), QStringLiteral("Spożywcze\\"), false},
        {12, QStringLiteral("Łakocie"), QStringLiteral("0000000A\\"), QStringLiteral("Spożywcze\\"), false},
        {13, QStringLiteral("Lody"), QStringLiteral("0000000A\\"), QStringLiteral("Spożywcze\\"), false},
        {20, QStringLiteral("Chemia"), QString(), QString(), false},
    };
    TAsortTreeModel m;
    // The tester is attached before the first load so that it watches the model's signals during
    // loading too; in Fatal mode a broken model rule stops the run at once.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.load(rows);
    // Path segments are ids in hexadecimal: 0000000A is 10 and 0000000B is 11. The first row
    // therefore creates nodes 10 and 11, and their own rows, coming later, must join those nodes
    // instead of adding new ones. The roots are then 10 and 20.
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.index(0, 0).data().toString(), QStringLiteral("Chemia"));
    const QModelIndex food = m.index(1, 0);
    EXPECT_EQ(food.data().toString(), QStringLiteral("Spożywcze")) << "the first descendant named the ancestor";
    ASSERT_EQ(m.rowCount(food), 3);
    // Polish order: Ł after L.
    EXPECT_EQ(m.index(0, 0, food).data().toString(), QStringLiteral("Lody"));
    EXPECT_EQ(m.index(1, 0, food).data().toString(), QStringLiteral("Łakocie"));
    EXPECT_EQ(m.index(2, 0, food).data().toString(), QStringLiteral("Sypkie"));
    const QModelIndex flour = m.indexOfId(31);
    // Row 11 arrives after its child, so this fails if loading it makes a second node.
    EXPECT_EQ(flour.parent(), m.indexOfId(11));
    EXPECT_EQ(m.nodeData(flour)->Nazwa, QStringLiteral("Mąki"));
    EXPECT_EQ(flour.data(TAsortTreeModel::ImageRole).toInt(), 3);
    EXPECT_EQ(food.data(TAsortTreeModel::ImageRole).toInt(), 2);
    // The child's id is appended as eight uppercase hexadecimal digits and a backslash: 31 is 1F.
    EXPECT_EQ(SciezkaPodrzednego(QStringLiteral("0000000A\\"), 31), QStringLiteral("0000000A\\0000001F\\"));
    // Loading replaces the earlier content, so the plain indexes taken above must not be used from
    // here on.
    m.load({});
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(Slowniki, ThirtyTwoDictionariesEachOnce) {
    const auto& list = Slowniki();
    EXPECT_EQ(list.size(), 32u);
    // Sets drop duplicates, so sizes equal to the list's prove that no class or table name is
    // repeated.
    QSet<QString> classes, tables;
    for (const TSlownikDef& d : list) {
        classes.insert(QString::fromLatin1(d.klasa));
        tables.insert(QString::fromLatin1(d.tabela));
        EXPECT_FALSE(d.pola.empty()) << d.klasa;
        for (const TSlownikPole& p : d.pola) {
            // Only fields of this kind are required to offer choices.
            if (p.rodzaj == TSlownikPole::Opcje) {
                EXPECT_FALSE(OpcjeSlownika(p).isEmpty()) << d.klasa;
            }
        }
    }
    EXPECT_EQ(classes.size(), 32);
    EXPECT_EQ(tables.size(), 32);
    EXPECT_TRUE(SlownikKlasy(QStringLiteral("TF_tsl_Trasy"))->bezUsuwania);
}

} // namespace
