/*
 * Checks rules that the database itself enforces on items, recipe components, promotions, price
 * rows and recipe copies, by sending SQL directly. The fixture prepares a tree node and two items,
 * and refusal() turns a database error into text, so a test compares "no text" with the expected
 * acceptance. The cases of a test run in turn on the same data: accepted rows stay, and the UPDATE
 * checks after a loop rely on them. A refused statement must leave the connection usable for the
 * next case.
 */
#include "AsortDbFixture.h"
#include "U_MasterDataDb.h"

using namespace kalvero;
using kalvero::test::AsortDbTest;

namespace {

// Rules of the master tables that hold whoever writes the rows.
class MasterRulesDb : public AsortDbTest {
protected:
    // The base SetUp runs first because the statements below already use db(). Rate 8 is marked as
    // requiring a symbol, and one symbol is stored for the accepted cases.
    void SetUp() override {
        AsortDbTest::SetUp();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslVAT (VAT, WymaganeKWiU) VALUES ('8', true);
            INSERT INTO tslKWIU (KWiU) VALUES ('10.71.11');
        )"));
        // The node must exist before the items, which are placed under it.
        m_node = node(QStringLiteral("Ogólne"));
        item(QStringLiteral("A"), m_node);
        item(QStringLiteral("B"), m_node);
    }
    // The error text of a statement the database refuses; empty when it is accepted.
    QString refusal(const QString& sql, const QVariantList& params = {}) {
        // Only database errors count as a refusal; an exception of another type passes through and
        // fails the test.
        try {
            db().exec(sql, params);
        } catch (const EDatabaseError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
    // Set in SetUp; tests that add further items put them under the same node.
    int m_node = 0;
};

TEST_F(MasterRulesDb, KWiUIsRequiredExactlyWhereTheRateAsksForIt) {
    // For rate 8, NULL, empty text and blanks all count as a missing symbol. Rate 23 accepts an
    // item with or without one.
    const struct {
        const char* vat;
        QVariant kwiu;
        bool accepted;
    } cases[] = {
        {"8", QVariant(), false},
        {"8", QStringLiteral(""), false},
        {"8", QStringLiteral("   "), false},
        {"8", QStringLiteral("10.71.11"), true},
        {"23", QVariant(), true},
        {"23", QStringLiteral("10.71.11"), true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own code, K1 to K6, so a repeated code cannot be the cause of a
        // refusal.
        const QString code = QStringLiteral("K%1").arg(++n);
        const QString why =
            refusal(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, JM, VAT, KWiU, Asortyment, "
                                   "AsortymentNazwa) VALUES (1, ?, 'x', 'szt', ?, ?, ?, 'x')"),
                    {code, QString::fromLatin1(c.vat), c.kwiu, m_node});
        EXPECT_EQ(why.isEmpty(), c.accepted)
            << c.vat << " " << c.kwiu.toString().toStdString() << ": " << why.toStdString();
        // The message must name the symbol, otherwise an unrelated error such as a bad column
        // would pass as the expected refusal.
        if (!c.accepted) {
            EXPECT_TRUE(why.contains(QStringLiteral("PKWiU"))) << why.toStdString();
        }
    }
    // A saved item moved to such a rate, or losing its symbol, is refused the same way.
    EXPECT_FALSE(refusal(QStringLiteral("UPDATE tblKartOp SET VAT = '8' WHERE Indeks = 'A'")).isEmpty());
    // These updates depend on their order. The refused one leaves A without a symbol; this one
    // sets symbol and rate together and passes, since the row is judged by its new values; the
    // next then tries to clear the symbol while the rate is still 8.
    EXPECT_TRUE(
        refusal(QStringLiteral("UPDATE tblKartOp SET KWiU = '10.71.11', VAT = '8' WHERE Indeks = 'A'")).isEmpty());
    EXPECT_FALSE(refusal(QStringLiteral("UPDATE tblKartOp SET KWiU = NULL WHERE Indeks = 'A'")).isEmpty());
}

TEST_F(MasterRulesDb, ComponentsTakeOnlyExistingWarehousesAndIssueCodes) {
    addWarehouse(1, QStringLiteral("Główny"));
    addWarehouse(3, QStringLiteral("Trzeci"));
    // Code 301 is an issue in warehouse 3, 101 a receipt in the same warehouse, and 302 an issue
    // in warehouse 1. Each refused pairing below thus breaks one condition at a time.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES
            (3, 301, 'RW', 'Rozchód', 2, 2), (3, 101, 'PZ', 'Przyjęcie', 1, 1), (1, 302, 'RW', 'Rozchód', 2, 2);
        INSERT INTO tslSkladoweIndeksu (ID, WK, Indeks, RodzajWydruku, Wydajnosc) VALUES (1, 1, 'A', 1, 100);
    )"));
    const struct {
        QVariant mag;
        QVariant kod;
        bool accepted;
    } cases[] = {
        {QVariant(), QVariant(), true}, // components mode keeps neither
        {3, 301, true},
        {3, QVariant(), true},
        {9, QVariant(), false},   // no such warehouse
        {3, 101, false},          // a receipt code
        {3, 302, false},          // another warehouse's code
        {3, 999, false},          // no such code
        {QVariant(), 301, false}, // a code without its warehouse
    };
    for (const auto& c : cases) {
        // Every case adds the same item B to the same parent, so the three accepted rows also show
        // that a repeated component is not what gets refused.
        const QString why = refusal(QStringLiteral("INSERT INTO tslSkladoweIndeksuSzcz (ID, WK, Indeks, Ilosc, Nr_mag, "
                                                   "KodDok) VALUES (1, 1, 'B', 1, ?, ?)"),
                                    {c.mag, c.kod});
        EXPECT_EQ(why.isEmpty(), c.accepted)
            << c.mag.toString().toStdString() << "/" << c.kod.toString().toStdString() << ": " << why.toStdString();
    }
    // This needs the row accepted with code 301; if no row matched, the update would succeed and
    // the check would fail.
    EXPECT_FALSE(
        refusal(QStringLiteral("UPDATE tslSkladoweIndeksuSzcz SET KodDok = 101 WHERE KodDok = 301")).isEmpty());
}

TEST_F(MasterRulesDb, PromotionsNeverMakeANegativePrice) {
    addWarehouse(1, QStringLiteral("Główny"));
    const int id = db().scalar(QStringLiteral("INSERT INTO tslPromocje (NrMag, Nazwa) VALUES (1, 'Lato') "
                                              "RETURNING ID"))
                       .toInt();
    // The base price is 10. A discount of 100.01 gives -0.001, which is zero to two decimals, and
    // is accepted; 100.1 gives -0.01 and is refused. A discount of -10 raises the price to 11 and
    // is allowed.
    const struct {
        const char* rabat;
        bool accepted;
    } cases[] = {{"0", true},      {"50", true},   {"100", true}, {"100.01", true},
                 {"100.1", false}, {"150", false}, {"-10", true}};
    for (const auto& c : cases) {
        // The discount is sent as text and cast to numeric, so values such as 100.01 stay exact
        // decimals.
        const QString why = refusal(QStringLiteral("INSERT INTO tslPromocjeSzcz (ID_MainTab, WK, Indeks, CenaBazowa, "
                                                   "Rabat) VALUES (?, 1, 'A', 10, ?::numeric)"),
                                    {id, QString::fromLatin1(c.rabat)});
        EXPECT_EQ(why.isEmpty(), c.accepted) << c.rabat << ": " << why.toStdString();
    }
    // A change to a stored row is checked too: the row with 50 would drop from 5 to -2.
    EXPECT_FALSE(refusal(QStringLiteral("UPDATE tslPromocjeSzcz SET Rabat = 120 WHERE Rabat = 50")).isEmpty());
    // The inserts never supply CenaPoRabacie, so this reads the price the database worked out for
    // the accepted rows.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslPromocjeSzcz WHERE CenaPoRabacie < 0")).toInt(), 0);
}

TEST_F(MasterRulesDb, PriceRowsTakeOnlyKnownTypesAndExistingItems) {
    // Each refused case has a single thing wrong: item A passes with a known type, so "CY" and
    // "Nieznany" fail for the type, and "ZZZ" fails for the item.
    const struct {
        const char* typ;
        const char* indeks;
        bool accepted;
    } cases[] = {
        {"Centralny", "A", true}, {"Promocyjny", "B", true},   {"CY", "A", false},
        {"Nieznany", "A", false}, {"Centralny", "ZZZ", false},
    };
    for (const auto& c : cases) {
        const QString why = refusal(QStringLiteral("INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto) "
                                                   "VALUES (?, 1, ?, '2026-01-01', 10)"),
                                    {QString::fromUtf8(c.typ), QString::fromLatin1(c.indeks)});
        EXPECT_EQ(why.isEmpty(), c.accepted) << c.typ << "/" << c.indeks << ": " << why.toStdString();
    }
    // Works on the price row accepted for A above, showing that the item is checked on update as
    // well as on insert.
    EXPECT_FALSE(refusal(QStringLiteral("UPDATE tblCennik SET Indeks = 'ZZZ' WHERE Indeks = 'A'")).isEmpty());
}

TEST_F(MasterRulesDb, CopyingRecipesOntoTheSameItemDoesNotDoubleThem) {
    // Item A gets one recipe with a single component, two units of B.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa) VALUES ('{R1}', 1, 'A', 1, 'Podstawowa');
        INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc) VALUES ('{R1}', 1, 1, 'B', 2);
    )"));
    // Counts recipe headers only, not their component lines.
    auto recipes = [&](const char* indeks) {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM tblReceptury WHERE WK = 1 AND Indeks = ?"),
                    {QString::fromLatin1(indeks)})
            .toInt();
    };
    // The target 'a ' differs from 'A' only by case and a trailing space and must be seen as the
    // same item: nothing is copied, the result is 0 and A keeps one recipe.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT sp_Receptura_Copy(1, 'A', 'a ')")).toInt(), 0);
    EXPECT_EQ(recipes("A"), 1);
    item(QStringLiteral("C"), m_node);
    // With a different item the same call returns 1, the number of recipes copied, which shows
    // that the 0 above came from the matching target.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT sp_Receptura_Copy(1, 'A', 'C')")).toInt(), 1);
    EXPECT_EQ(recipes("C"), 1);
}

} // namespace
