/*
 * Tests the shared data module against a real test database: stamping the login on saved rows,
 * naming and sorting datasets, opening and closing them as a group, and the named queries. Each
 * dataset carries a bit tag, and these bits decide whether it is stamped, opened at the choice of
 * a database or closed with the others. The module works on its own connection, while the
 * fixture's connection prepares data and looks at the results from outside. The last tests declare
 * the real datasets and check that they open and that indexes serve their orders.
 */
#include "TestDb.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"

using namespace kalvero;
using kalvero::test::DbTest;

namespace {

// The type of client 7 ends in two blanks, so a test can see where they are trimmed. The price
// functions give results that can be worked out by hand: the purchase price is 10.00, or 0 without
// an index, and p_wstu chooses between a margin on the selling price (1) and a markup on the
// purchase price.
const char* kSchema = R"(
CREATE TABLE tblMyDBProba (UID text PRIMARY KEY, Nazwa text, NIP text, NIP_BEZ text, Uzytkownik text);
INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, DomyslnyTypDokSprz) VALUES (7, 'Próba', 'FaVat  ');
CREATE OR REPLACE FUNCTION Fn_SredniaCenaZakupu(p_wk integer, p_indeks text) RETURNS numeric LANGUAGE sql AS
    $$ SELECT CASE WHEN p_indeks IS NULL THEN 0 ELSE 10.00 END $$;
CREATE OR REPLACE FUNCTION Fn_CenaSprzedazyDlaMarzy(p_wstu integer, p_proc numeric, p_cena numeric) RETURNS numeric
    LANGUAGE sql AS $$ SELECT CASE WHEN p_wstu = 1 THEN round(p_cena / (1 - p_proc / 100), 4)
                                   ELSE round(p_cena * (1 + p_proc / 100), 4) END $$;
)";

// Holds the module under test beside the connection of DbTest. SetUp creates the table and
// functions before the module connects, and sets the login that stamping is expected to write.
class MyDBTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db().execScript(QString::fromUtf8(kSchema));
        module.AdoConn1().open(params());
        G().CurrentUser = QStringLiteral("operator1");
    }
    // Declares a dataset with a query and no table name. Its batch lock type keeps changes in
    // memory until updateBatch sends them to the server.
    TDataSet* declare(const QString& name, uint32_t tag) {
        return module.Declare(
            {name, QString(), QStringLiteral("SELECT * FROM tblMyDBProba"), tag, QString(), LockType::BatchOptimistic});
    }
    // Writes "z okna" into the user field first, so a stamp shows up as an overwritten value and a
    // missing stamp as the text left alone.
    void insertRow(TDataSet* ds, const QString& uid) {
        ds->open();
        ds->append();
        ds->fieldByName(QStringLiteral("UID")).setValue(uid);
        ds->fieldByName(QStringLiteral("Uzytkownik")).setValue(QStringLiteral("z okna"));
        ds->updateBatch();
    }
    // Reads the row back over the fixture's connection, so it sees what has reached the database
    // and not what the dataset still holds in memory.
    QString user(const QString& uid) {
        return db().scalar(QStringLiteral("SELECT Uzytkownik FROM tblMyDBProba WHERE UID = ?"), {uid}).toString();
    }
    TMyDB module;
};

} // namespace

TEST_F(MyDBTest, StampsTheLoginOnDictionariesAndMainDataOnly) {
    struct Case {
        const char* name;
        uint32_t tag;
        const char* expected;
    };
    // The bit alone does not decide: q_Zamowienia carries the main data bit like q_Proba, yet it
    // keeps the value entered in the window. The names serve as UID too, so the rows do not
    // collide.
    const Case cases[] = {
        {"tsl_Proba", SetBit(0, DataSetTag::Dictionary), "operator1"},
        {"q_Proba", SetBit(0, DataSetTag::MainData), "operator1"},
        {"q_Zamowienia", SetBit(0, DataSetTag::MainData), "z okna"},
        {"q_BezBitu", 0, "z okna"},
    };
    for (const Case& c : cases) {
        TDataSet* ds = declare(QString::fromLatin1(c.name), c.tag);
        insertRow(ds, QString::fromLatin1(c.name));
        EXPECT_EQ(user(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected)) << c.name;
    }
    // A window's own dataset is never stamped by the module.
    TDataSet own(&module.AdoConn1());
    own.setSQL(QStringLiteral("SELECT * FROM tblMyDBProba"));
    insertRow(&own, QStringLiteral("own"));
    EXPECT_EQ(user(QStringLiteral("own")), QStringLiteral("z okna"));
    // A dataset without the field posts anyway.
    TDataSet* noField =
        module.Declare({QStringLiteral("tsl_BezPola"), QString(), QStringLiteral("SELECT UID, Nazwa FROM tblMyDBProba"),
                        SetBit(0, DataSetTag::Dictionary), QString(), LockType::BatchOptimistic});
    noField->open();
    noField->append();
    noField->fieldByName(QStringLiteral("UID")).setValue(QStringLiteral("x"));
    EXPECT_NO_THROW(noField->post());
}

TEST_F(MyDBTest, NamesSortsAndKnownFields) {
    // The usual rule puts "ds_" in place of the prefix up to the underscore. The next names show
    // the exceptions: q_KodyDok has a name of its own, qSearch loses just its "q", and
    // tslTypPrzestoju stays whole behind the "ds_".
    EXPECT_EQ(TMyDB::DataSourceNameFor(QStringLiteral("tsl_Vat")), QStringLiteral("ds_Vat"));
    EXPECT_EQ(TMyDB::DataSourceNameFor(QStringLiteral("tool_Notes")), QStringLiteral("ds_Notes"));
    EXPECT_EQ(TMyDB::DataSourceNameFor(QStringLiteral("q_KodyDok")), QStringLiteral("ds_QKodDok"));
    EXPECT_EQ(TMyDB::DataSourceNameFor(QStringLiteral("qSearch")), QStringLiteral("ds_Search"));
    EXPECT_EQ(TMyDB::DataSourceNameFor(QStringLiteral("tslTypPrzestoju")), QStringLiteral("ds_tslTypPrzestoju"));
    EXPECT_EQ(TMyDB::SortOrderFor(QStringLiteral("tsl_Vat")), QStringLiteral("Aktualny DESC, Kolejnosc, VAT"));
    EXPECT_EQ(TMyDB::LockTypeFor(QStringLiteral("q_SzFa_DokTransSzcz")), LockType::Pessimistic);

    TDataSet* k = declare(QStringLiteral("q_Klienci"), SetBit(0, DataSetTag::MainData));
    k->open();
    k->append();
    k->fieldByName(QStringLiteral("NIP")).setValue(QStringLiteral("123-456-78-90"));
    // Setting NIP fills NIP_BEZ with the digits at once, before the row is posted. The row is then
    // cancelled and does not reach the table.
    EXPECT_EQ(k->fieldByName(QStringLiteral("NIP_BEZ")).asString(), QStringLiteral("1234567890"));
    k->cancel();

    TDataSet* sorted =
        module.Declare({QStringLiteral("tsl_Sort"), QString(), QStringLiteral("SELECT * FROM tblMyDBProba"),
                        SetBit(0, DataSetTag::Dictionary), QStringLiteral("Nazwa DESC"), LockType::BatchOptimistic});
    db().exec(QStringLiteral("INSERT INTO tblMyDBProba (UID, Nazwa) VALUES ('a', 'Alfa'), ('b', 'Beta')"));
    sorted->open();
    // The query has no ORDER BY, so "Beta" comes first because of the declared sort, although
    // "Alfa" was inserted before it.
    EXPECT_EQ(sorted->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("Beta"));
}

TEST_F(MyDBTest, ActivateAndCloseTabs) {
    QStringList statuses, errors;
    MyDBFeedback fb;
    fb.status = [&](const QString& t) { statuses << t; };
    fb.errorDialog = [&](const QString& t) { errors << t; };
    module.setFeedback(fb);
    // The three datasets differ only in their bits: one is opened at the choice, one is a
    // dictionary, and one has no bit at all.
    TDataSet* open3 = declare(QStringLiteral("tool_Proba"), SetBit(0, DataSetTag::OpenAtChoice));
    TDataSet* dict = declare(QStringLiteral("tsl_Proba"), SetBit(0, DataSetTag::Dictionary));
    TDataSet* other = declare(QStringLiteral("q_Inny"), 0);
    EXPECT_TRUE(module.ActivateTABS());
    EXPECT_TRUE(open3->active());
    EXPECT_FALSE(dict->active());
    EXPECT_EQ(statuses.last(), QStringLiteral("OK"));
    dict->open();
    other->open();
    // Closing reaches further than opening: the dictionary was opened by hand and not by
    // ActivateTABS, and it is closed all the same.
    module.CloseTABS();
    EXPECT_FALSE(open3->active());
    EXPECT_FALSE(dict->active());
    EXPECT_TRUE(other->active()) << "datasets without a design bit stay open";

    // This dataset names a table that does not exist, so opening it fails. The failure has to end
    // in a false result and one dialog, not in an exception.
    module.Declare({QStringLiteral("tool_Brak"), QStringLiteral("toolNieMaTakiejTabeli"), QString(),
                    SetBit(0, DataSetTag::OpenAtChoice), QString(), LockType::BatchOptimistic});
    EXPECT_FALSE(module.ActivateTABS());
    ASSERT_EQ(errors.size(), 1);
    // This feedback has no msg function, so the dialog shows the key itself where a translated
    // text would stand.
    EXPECT_EQ(errors[0], QStringLiteral("\r\nMSGDLG_5"));
}

// A table another user holds past the bound of a lock wait (changing it, or locked at a prompt) is named, with whose
// doing it is and what to do; once it is free the same choice opens everything.
TEST_F(MyDBTest, ATableAnotherUserHoldsIsNamedWithWhatToDo) {
    QStringList errors;
    MyDBFeedback fb;
    fb.errorDialog = [&](const QString& t) { errors << t; };
    fb.msg = [](const QString& key) { return GetMsg(key); };
    module.setFeedback(fb);
    ConnectParams p = params();
    // The connection from SetUp is opened again with a bound of one second, so the blocked read
    // gives up quickly.
    p.lockWaitSeconds = 1;
    module.AdoConn1().open(p);
    declare(QStringLiteral("tool_Proba"), SetBit(0, DataSetTag::OpenAtChoice));
    DbConnection other;
    other.open(params());
    other.exec(QStringLiteral("BEGIN"));
    // ACCESS EXCLUSIVE conflicts even with a plain SELECT, so the module cannot read the table.
    // The lock lasts until the transaction ends, which is why BEGIN comes before it and ROLLBACK
    // releases it.
    other.exec(QStringLiteral("LOCK TABLE tblMyDBProba IN ACCESS EXCLUSIVE MODE"));
    EXPECT_FALSE(module.ActivateTABS());
    ASSERT_EQ(errors.size(), 1);
    for (const char* said :
         {"Tabelę 'tool_Proba' trzyma inny użytkownik", "Poproś go o jej zwolnienie", "wybierz bazę danych ponownie"})
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(said))) << said << "\n" << errors[0].toStdString();
    // The name of the held table stays available after the failure, and the next successful
    // opening clears it.
    EXPECT_EQ(module.HeldTable(), QStringLiteral("tool_Proba"));
    other.exec(QStringLiteral("ROLLBACK"));
    errors.clear();
    EXPECT_TRUE(module.ActivateTABS());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_TRUE(module.HeldTable().isEmpty());
}

TEST_F(MyDBTest, NamedQueriesOfTheModule) {
    // The stored "FaVat  " is returned without its trailing blanks. An unknown client gives an
    // empty text and no error.
    EXPECT_EQ(module.TypDokSprzKlienta(7), QStringLiteral("FaVat"));
    EXPECT_EQ(module.TypDokSprzKlienta(8), QString());
    // With false the percentage is a markup on the purchase price: 10.00 × 1.25 = 12.5.
    EXPECT_EQ(module.CenaZbytuNettoDlaSrProcent(false, 1, QStringLiteral("ABC"), Currency::parse(QStringLiteral("25")))
                  .toString(),
              QStringLiteral("12.5"));
    // With true it is a margin on the selling price: 10.00 / (1 − 0.20) = 12.5. Taken as a markup,
    // the same 20 per cent would give 12.
    EXPECT_EQ(module.CenaZbytuNettoDlaSrProcent(true, 1, QStringLiteral("ABC"), Currency::parse(QStringLiteral("20")))
                  .toString(),
              QStringLiteral("12.5"));
    // An index made of blanks counts as no index, so the price is 0; with the purchase price of
    // 10.00 it would be 12.
    EXPECT_EQ(module.CenaZbytuNettoDlaSrProcent(false, 1, QStringLiteral("  "), Currency::parse(QStringLiteral("20")))
                  .toString(),
              QStringLiteral("0"));

    TQM_ListSQL list;
    list.setConnection(&module.AdoConn1());
    list.Add(QStringLiteral("Kasy"));
    EXPECT_EQ(list.ItemByName(QStringLiteral("KASY")), list.ItemByName(QStringLiteral("kasy")));
    try {
        list.ItemByName(QStringLiteral("XYZ"));
        FAIL();
    } catch (const ExceptionNoItem& e) {
        EXPECT_STREQ(e.what(), "Podana pozycja Query nie znaleziona.(XYZ)");
    }
    // Adding a name that differs only in case is accepted. The error comes at the look-up, which
    // refuses to choose between the two items.
    list.Add(QStringLiteral("KASY"));
    try {
        list.ItemByName(QStringLiteral("Kasy"));
        FAIL();
    } catch (const ExceptionNoItem& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Podana pozycja Query występuje na liście więcej niż jeden raz"));
    }
    // The calling pattern: clear, add lines with bound values, refresh, read; events around the refresh.
    QStringList events;
    list.OnBeforeRefresh = [&](QObject*) { events << QStringLiteral("before"); };
    list.OnAfterRefresh = [&](QObject*) { events << QStringLiteral("after"); };
    TQM_SQL_Item* q = list.Add(QStringLiteral("Klient"));
    q->ClearSQL();
    q->AddSQL(QStringLiteral("select DomyslnyTypDokSprz"));
    q->AddSQL(QStringLiteral("from tblKlienci where IDOdbiorcy = ?"));
    // The value is bound to the question mark in the SQL text and does not become part of that
    // text.
    q->Params = {7};
    q->Refresh();
    // A list query returns the stored value untouched, with the blanks that TypDokSprzKlienta
    // removes.
    EXPECT_EQ(q->Query()->field(0).asString(), QStringLiteral("FaVat  "));
    EXPECT_EQ(events, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
    q->ClearSQL();
    // Clearing the text also closes the query, so rows of the old statement cannot be read under a
    // new one.
    EXPECT_FALSE(q->Query()->active());
    EXPECT_TRUE(q->SQL().isEmpty());
    q->AddSQL(QStringLiteral("select * from nie_ma_takiej"));
    events.clear();
    EXPECT_THROW(q->Refresh(), EDatabaseError);
    EXPECT_EQ(events, QStringList{QStringLiteral("before")}) << "no after-refresh when the refresh failed";
}

TEST_F(MyDBTest, ModuleDataSetsOpenOnANewDatabase) {
    module.DeclareModuleDataSets();
    ASSERT_FALSE(module.DataSets().isEmpty());
    for (TDataSet* ds : module.DataSets()) {
        // Only datasets with these three prefixes are opened here; the others the module declares
        // are passed over. Each is closed again before the next is tried.
        if (ds->objectName().startsWith(QLatin1String("tsl_")) || ds->objectName().startsWith(QLatin1String("tbl_")) ||
            ds->objectName().startsWith(QLatin1String("q_"))) {
            EXPECT_NO_THROW(ds->open()) << ds->objectName().toStdString();
            ds->close();
        }
    }
    EXPECT_NE(module.DataSource(QStringLiteral("ds_Vat")), nullptr);
    EXPECT_NE(module.DataSource(QStringLiteral("ds_KartOp")), nullptr);
}

// Every order the shared datasets read their tables in is served by an index: the server can hand the first
// rows over without sorting the table (with sorting switched off, the plan still sorts when no index serves).
TEST_F(MyDBTest, EveryOrderOfTheSharedDataSetsIsServedByAnIndex) {
    module.DeclareModuleDataSets();
    QStringList checked;
    for (TDataSet* ds : module.DataSets()) {
        // A table dataset takes its order from its sort setting, a query from its own ORDER BY.
        // Without either there is no order to check.
        if (ds->isTable() ? ds->sort().isEmpty() : !ds->sql().contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive))
            continue;
        try {
            ds->open();
        } catch (const std::exception& e) {
            ADD_FAILURE() << ds->objectName().toStdString() << ": " << e.what();
            // A dataset that cannot be opened fails the test but does not end it, so one run
            // reports all the faulty ones.
            continue;
        }
        const QString statement = ds->statement();
        ds->close();
        // The statement really sent must contain the order; otherwise the plan below would pass
        // without having proved anything.
        ASSERT_TRUE(statement.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive))
            << ds->objectName().toStdString() << ": " << statement.toStdString();
        // SET LOCAL lasts until the transaction ends, so the setting is gone before the next
        // dataset is opened. Outside a transaction it would have no effect.
        DbTransaction tx(db());
        db().exec(QStringLiteral("SET LOCAL enable_sort = off"));
        QStringList plan;
        // EXPLAIN plans the statement without running it and returns the plan one line per row, so
        // the lines are collected before the search.
        for (const DbRow& r : db().exec(QStringLiteral("EXPLAIN (COSTS OFF) ") + statement))
            plan << r.str(QStringLiteral("QUERY PLAN"));
        EXPECT_FALSE(plan.join(QLatin1Char('\n')).contains(QLatin1String("Sort")))
            << ds->objectName().toStdString() << ": " << statement.toStdString() << "\n"
            << plan.join(QLatin1Char('\n')).toStdString();
        checked << ds->objectName();
    }
    // The large registers are among them.
    for (const char* name : {"tbl_Cennik", "tsl_ObceIndeksy", "tool_Notes", "q_KartOp", "q_DokSprzedazy"})
        EXPECT_TRUE(checked.contains(QString::fromLatin1(name))) << name;
}
