#include "TestDb.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_MyDB.h"

#include <QAbstractItemModelTester>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <limits>

using namespace kalvero;
using kalvero::test::DbTest;

namespace {

const char* kSchema = R"(
CREATE TABLE tblProba (
    UID citext PRIMARY KEY,
    Nazwa varchar(60) NOT NULL,
    Kwota numeric(19,4),
    Dzien date,
    Aktualizacja timestamp NOT NULL DEFAULT clock_timestamp(),
    Uzytkownik varchar(30));
CREATE TABLE tslBezAkt (Kod varchar(10) PRIMARY KEY, Opis varchar(40), Cena numeric(19,4));
INSERT INTO tblProba (UID, Nazwa, Kwota, Dzien) VALUES
    ('AAAA-1', 'Łopata', '10.5000', '2026-01-02'),
    ('AAAA-2', 'Lina', '9.7500', NULL),
    ('AAAA-3', 'Młotek', '100.0000', '2026-01-03'),
    ('AAAA-4', 'Akumulator', NULL, NULL);
INSERT INTO tslBezAkt VALUES ('K1', 'pierwszy', '1.0000'), ('K2', 'drugi', '2.0000');
)";

class DataSetTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db().execScript(QString::fromUtf8(kSchema));
    }
    std::unique_ptr<TDataSet> openProba(DbConnection& c,
                                        const QString& sql = QStringLiteral("SELECT * FROM tblProba ORDER BY UID")) {
        auto ds = std::make_unique<TDataSet>(&c);
        ds->setObjectName(QStringLiteral("q_Proba"));
        ds->setSQL(sql);
        ds->open();
        return ds;
    }
    QString nameOf(const QString& uid) {
        return db().scalar(QStringLiteral("SELECT Nazwa FROM tblProba WHERE UID = ?"), {uid}).toString();
    }
    int count() { return db().scalar(QStringLiteral("SELECT count(*) FROM tblProba")).toInt(); }
};

} // namespace

TEST_F(DataSetTest, BatchOfInsertsEditsAndDeletesIsSavedInOneTransaction) {
    auto ds = openProba(db());
    ASSERT_EQ(ds->recordCount(), 4);
    EXPECT_EQ(ds->keyFields(), QStringList{QStringLiteral("uid")});

    ds->edit();
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Łopata duża"));
    ds->fieldByName(QStringLiteral("Kwota")).setValue(QStringLiteral("12345678901.2345"));
    ds->next(); // moving posts the row into the batch
    ds->deleteRecord();
    ds->append();
    ds->fieldByName(QStringLiteral("UID")).setValue(QStringLiteral("BBBB-9"));
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Żuraw"));
    ds->post();
    EXPECT_EQ(ds->pendingCount(), 3);

    // Nothing reaches the server before the batch is written.
    auto other = openSecond();
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM tblProba")).toInt(), 4);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT Nazwa FROM tblProba WHERE UID='AAAA-1'")).toString(),
              QStringLiteral("Łopata"));

    ds->updateBatch();
    EXPECT_FALSE(ds->updatesPending());
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(nameOf(QStringLiteral("AAAA-1")), QStringLiteral("Łopata duża"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Kwota::text FROM tblProba WHERE UID='AAAA-1'")).toString(),
              QStringLiteral("12345678901.2345"));
    EXPECT_TRUE(nameOf(QStringLiteral("AAAA-2")).isEmpty());
    EXPECT_EQ(nameOf(QStringLiteral("bbbb-9")), QStringLiteral("Żuraw"));

    // The saved rows can be edited again at once: their change time was taken back from the server.
    ASSERT_TRUE(ds->locate({QStringLiteral("UID")}, {QStringLiteral("aaaa-1")}, loCaseInsensitive));
    ds->edit();
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Łopata mała"));
    ds->updateBatch();
    EXPECT_EQ(nameOf(QStringLiteral("AAAA-1")), QStringLiteral("Łopata mała"));
}

TEST_F(DataSetTest, FailingRowRollsBackTheWholeBatchAndKeepsItPending) {
    auto ds = openProba(db());
    ds->edit();
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Zmieniona"));
    ds->post();
    ds->last();
    ds->deleteRecord();
    ds->append();
    ds->fieldByName(QStringLiteral("UID")).setValue(QStringLiteral("aaaa-3")); // the key exists (citext)
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Dubel"));
    ds->post();
    ASSERT_EQ(ds->pendingCount(), 3);

    try {
        ds->updateBatch();
        FAIL() << "a duplicate key must fail";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
    }
    EXPECT_EQ(ds->pendingCount(), 3) << "every change stays for the user to correct";
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("Dubel"))
        << "the cursor is on the failing row";
    EXPECT_EQ(nameOf(QStringLiteral("AAAA-1")), QStringLiteral("Łopata"));
    EXPECT_EQ(count(), 4);

    ds->edit();
    ds->fieldByName(QStringLiteral("UID")).setValue(QStringLiteral("CCCC-1"));
    ds->updateBatch();
    EXPECT_EQ(nameOf(QStringLiteral("AAAA-1")), QStringLiteral("Zmieniona"));
    EXPECT_EQ(nameOf(QStringLiteral("CCCC-1")), QStringLiteral("Dubel"));
    EXPECT_EQ(count(), 4);
}

TEST_F(DataSetTest, ChangeOnTheServerSinceReadingIsRefusedNeverOverwritten) {
    struct Case {
        const char* name;
        const char* sql;
        const char* keyValue;
        const char* field;
    };
    const Case cases[] = {
        {"with Aktualizacja", "SELECT * FROM tblProba ORDER BY UID", "AAAA-1", "Nazwa"},
        {"without Aktualizacja", "SELECT * FROM tslBezAkt ORDER BY Kod", "K1", "Opis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto second = openSecond();
        auto mine = openProba(db(), QString::fromLatin1(c.sql));
        auto theirs = openProba(*second, QString::fromLatin1(c.sql));
        ASSERT_TRUE(mine->locate({mine->keyFields().first()}, {QString::fromLatin1(c.keyValue)}));
        ASSERT_TRUE(theirs->locate({theirs->keyFields().first()}, {QString::fromLatin1(c.keyValue)}));

        theirs->edit();
        theirs->fieldByName(QString::fromLatin1(c.field)).setValue(QStringLiteral("ich"));
        theirs->updateBatch();

        mine->edit();
        mine->fieldByName(QString::fromLatin1(c.field)).setValue(QStringLiteral("moje"));
        try {
            mine->updateBatch();
            FAIL() << "the second save must be refused";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("40001"));
            EXPECT_TRUE(e.message().contains(QStringLiteral("zmieniona lub usunięta przez innego użytkownika")));
        }
        EXPECT_EQ(mine->pendingCount(), 1) << "my change is kept, not lost";
        const QString table = QString::fromLatin1(c.sql).section(QLatin1Char(' '), 3, 3);
        const QString key = mine->keyFields().first();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.field, table, key),
                              {QString::fromLatin1(c.keyValue)})
                      .toString(),
                  QStringLiteral("ich"));

        // A delete of the changed row is refused the same way.
        mine->cancelBatch();
        mine->deleteRecord();
        EXPECT_THROW(mine->updateBatch(), EDatabaseError);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, key),
                              {QString::fromLatin1(c.keyValue)})
                      .toInt(),
                  1);
    }
}

// A save the server refuses for a deadlock or a serialization failure is tried again, a bounded number of times,
// before the failure is reported; any other failure, and the dataset's own "row changed", is reported at once.
TEST_F(DataSetTest, SaveIsTriedAgainAfterADeadlockOrSerializationFailure) {
    db().execScript(QStringLiteral(R"(
        CREATE SEQUENCE proba_zapisy;
        CREATE TABLE proba_awarie (Ile integer NOT NULL, Stan text NOT NULL);
        INSERT INTO proba_awarie VALUES (0, '40P01');
        CREATE FUNCTION proba_zapis() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            IF nextval('proba_zapisy') <= (SELECT Ile FROM proba_awarie) THEN
                RAISE EXCEPTION USING ERRCODE = (SELECT Stan FROM proba_awarie), MESSAGE = 'odmowa serwera';
            END IF;
            RETURN NULL;
        END $$;
        CREATE TRIGGER proba_zapis BEFORE UPDATE ON tblProba FOR EACH STATEMENT EXECUTE FUNCTION proba_zapis();
    )"));
    struct Case {
        const char* what;
        int failures;
        const char* state;
        bool changedMeanwhile;
        bool saved;
        int attempts;
    } cases[] = {
        {"two deadlocks", 2, "40P01", false, true, 3},
        {"a serialization failure", 1, "40001", false, true, 2},
        {"a deadlock every time", 100, "40P01", false, false, 4},
        {"another failure", 1, "23514", false, false, 1},
        {"the row changed since it was read", 0, "40P01", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ds = openProba(db());
        if (c.changedMeanwhile)
            db().exec(QStringLiteral("UPDATE tblProba SET Aktualizacja = Aktualizacja + interval '1 second' "
                                     "WHERE UID = 'AAAA-1'"));
        db().exec(QStringLiteral("UPDATE proba_awarie SET Ile = ?, Stan = ?"),
                  {c.failures, QString::fromLatin1(c.state)});
        db().exec(QStringLiteral("ALTER SEQUENCE proba_zapisy RESTART"));
        ds->edit();
        ds->fieldByName(QStringLiteral("Nazwa")).setValue(QString::fromLatin1(c.what));
        ds->post();
        if (c.saved) {
            ds->updateBatch();
            EXPECT_EQ(nameOf(QStringLiteral("AAAA-1")), QString::fromLatin1(c.what));
        } else {
            EXPECT_THROW(ds->updateBatch(), EDatabaseError);
            EXPECT_EQ(ds->pendingCount(), 1) << "the change stays for the user";
        }
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE 0 END "
                                             "FROM proba_zapisy"))
                      .toInt(),
                  c.attempts);
    }
}

TEST_F(DataSetTest, CancelBatchRestoresEveryRowAsRead) {
    auto ds = openProba(db());
    ds->edit();
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("X"));
    ds->next();
    ds->deleteRecord();
    ds->append();
    ds->fieldByName(QStringLiteral("UID")).setValue(QStringLiteral("N1"));
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Nowy"));
    ds->post();
    ds->cancelBatch();
    EXPECT_FALSE(ds->updatesPending());
    ASSERT_EQ(ds->recordCount(), 4);
    QStringList names;
    for (ds->first(); !ds->eof(); ds->next())
        names << ds->fieldByName(QStringLiteral("Nazwa")).asString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Łopata"), QStringLiteral("Lina"), QStringLiteral("Młotek"),
                                  QStringLiteral("Akumulator")}));
}

TEST_F(DataSetTest, RowsArriveLazilyInChunksAndAnotherStatementFinishesTheRead) {
    db().execScript(QStringLiteral("CREATE TABLE tblDuzo (ID int PRIMARY KEY, Nazwa text);"
                                   "INSERT INTO tblDuzo SELECT g, 'poz ' || g FROM generate_series(1, 1000) g"));
    TDataSet ds(&db());
    ds.setChunkSize(100);
    ds.setSQL(QStringLiteral("SELECT * FROM tblDuzo WHERE ID >= ? ORDER BY ID"), {1});
    ds.open();
    EXPECT_EQ(ds.fetchedCount(), 100);
    EXPECT_FALSE(ds.allFetched());
    ds.setRecNo(150);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ID")).asInteger(), 150);
    EXPECT_LT(ds.fetchedCount(), 1000);

    // The connection is needed for something else: the rest is read first, nothing is lost.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 7")).toInt(), 7);
    EXPECT_TRUE(ds.allFetched());
    EXPECT_EQ(ds.recordCount(), 1000);
    ds.last();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("poz 1000"));

    // Closing half-way leaves the connection usable.
    ds.close();
    ds.open();
    ds.close();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 8")).toInt(), 8);
}

// A list read in pages stops when the connection is needed elsewhere and goes on from its first unread row, in the
// statement's order, with nothing lost or repeated.
TEST_F(DataSetTest, PagedListStopsForAnotherStatementAndGoesOnLater) {
    db().execScript(QStringLiteral("CREATE TABLE tblDuzo (ID int PRIMARY KEY, Nazwa text);"
                                   "INSERT INTO tblDuzo SELECT g, 'poz ' || g FROM generate_series(1, 1000) g"));
    TDataSet ds(&db());
    ds.setChunkSize(100);
    ds.setPagedReading(true);
    ds.setSQL(QStringLiteral("SELECT ID, Nazwa, ID AS ID FROM tblDuzo WHERE ID >= ? ORDER BY ID DESC"), {1});
    ds.open();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 7")).toInt(), 7);
    EXPECT_EQ(ds.fetchedCount(), 100) << "the rest was not read for the other statement";
    EXPECT_FALSE(ds.allFetched());
    ds.setRecNo(250);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ID")).asInteger(), 751);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 8")).toInt(), 8);
    ds.last();
    EXPECT_TRUE(ds.allFetched());
    ASSERT_EQ(ds.recordCount(), 1000);
    for (int r = 0; r < 1000; ++r)
        ASSERT_EQ(ds.valueAt(r, 0).toInt(), 1000 - r) << r;

    // Closing half-way leaves the connection usable.
    ds.close();
    ds.open();
    ds.close();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 9")).toInt(), 9);
}

TEST_F(DataSetTest, ClientSortAndFilter) {
    auto ds = openProba(db());
    ds->setSort(QStringLiteral("Kwota DESC, Nazwa"));
    QStringList order;
    for (ds->first(); !ds->eof(); ds->next())
        order << ds->fieldByName(QStringLiteral("Nazwa")).asString();
    // Exact decimals: 100 > 10.5 > 9.75; null last when descending.
    EXPECT_EQ(order, (QStringList{QStringLiteral("Młotek"), QStringLiteral("Łopata"), QStringLiteral("Lina"),
                                  QStringLiteral("Akumulator")}));
    ds->setSort(QStringLiteral("Nazwa"));
    order.clear();
    for (ds->first(); !ds->eof(); ds->next())
        order << ds->fieldByName(QStringLiteral("Nazwa")).asString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Akumulator"), QStringLiteral("Lina"), QStringLiteral("Łopata"),
                                  QStringLiteral("Młotek")}))
        << "Ł sorts after L";

    struct Case {
        const char* filter;
        int rows;
    };
    const Case cases[] = {{"Nazwa LIKE 'l*'", 1},
                          {"Kwota > 9.75", 2},
                          {"Kwota >= 9.75 AND Nazwa <> 'Lina'", 2},
                          {"(Kwota = NULL OR Dzien = #2026-01-03#) AND UID <> 'x'", 2},
                          {"Nazwa = 'ŁOPATA'", 1}};
    for (const Case& c : cases) {
        ds->setFilter(QString::fromUtf8(c.filter));
        ds->setFiltered(true);
        EXPECT_EQ(ds->recordCount(), c.rows) << c.filter;
        ds->setFiltered(false);
    }
    EXPECT_EQ(ds->recordCount(), 4);
    EXPECT_THROW(ds->setFilter(QStringLiteral("Nazwa ==")), EDataSetError);
    EXPECT_THROW(ds->setFilter(QStringLiteral("Brak = 1")), EDataSetError);
}

TEST_F(DataSetTest, BookmarksAndDisabledControls) {
    auto ds = openProba(db());
    int changes = 0;
    QObject::connect(ds.get(), &TDataSet::dataSetChanged, [&] { ++changes; });
    QObject::connect(ds.get(), &TDataSet::dataSetScrolled, [&] { ++changes; });
    ds->setRecNo(3);
    const auto bm = ds->bookmark();
    changes = 0;
    ds->disableControls();
    ds->first();
    ds->next();
    ds->gotoBookmark(bm);
    EXPECT_EQ(changes, 0);
    ds->enableControls();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("UID")).asString(), QStringLiteral("AAAA-3"));
    ds->deleteRecord();
    EXPECT_FALSE(ds->bookmarkValid(bm));
    EXPECT_THROW(ds->gotoBookmark(bm), EDataSetError);
}

TEST_F(DataSetTest, PessimisticDatasetLocksTheRowItEdits) {
    auto second = openSecond();
    auto a = openProba(db());
    auto b = openProba(*second);
    a->setLockType(LockType::Pessimistic);
    b->setLockType(LockType::Pessimistic);
    a->edit();
    try {
        b->edit();
        FAIL() << "the row is locked";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("55P03"));
    }
    EXPECT_EQ(b->state(), DataSetState::Browse);
    a->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("od A"));
    a->post(); // written at once, lock released
    EXPECT_EQ(nameOf(QStringLiteral("AAAA-1")), QStringLiteral("od A"));
    // B read the row before A changed it: it may lock now, but its save is refused.
    b->edit();
    b->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("od B"));
    EXPECT_THROW(b->post(), EDatabaseError);
    EXPECT_EQ(nameOf(QStringLiteral("AAAA-1")), QStringLiteral("od A"));
    b->cancel();
    b->requery();
    b->edit();
    b->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("od B"));
    b->post();
    EXPECT_EQ(nameOf(QStringLiteral("AAAA-1")), QStringLiteral("od B"));
}

TEST_F(DataSetTest, MoneyIsHeldExactlyAndRefusedAsDouble) {
    auto ds = openProba(db());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Kwota")).Kind, FieldKind::Decimal);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Kwota")).asCurrency()->raw(), 105000);
    ds->edit();
    EXPECT_THROW(ds->fieldByName(QStringLiteral("Kwota")).setValue(0.1), EDataSetError);
    EXPECT_THROW(ds->fieldByName(QStringLiteral("Kwota")).setValue(QStringLiteral("abc")), EConvertError);
    ds->fieldByName(QStringLiteral("Kwota")).setCurrency(Currency::parse(QStringLiteral("0.1")) * int64_t(3));
    ds->updateBatch();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Kwota::text FROM tblProba WHERE UID='AAAA-1'")).toString(),
              QStringLiteral("0.3000"));
}

// An amount of money, as the tables hold it, shows its grosz wherever a window shows it ("73,80", not "73,8"), and a
// price held to more places keeps them; a quantity, a rate or a number worked out by the statement shows as it is,
// and a format of the window's own still rules.
TEST_F(DataSetTest, AnAmountOfMoneyShowsItsGrosz) {
    db().execScript(QStringLiteral(R"(
        CREATE TABLE tblKwoty (ID integer PRIMARY KEY, Cena numeric(19, 4), Kurs numeric(19, 4),
                               Ilosc numeric(15, 3), Netto numeric(19, 4));
        INSERT INTO tblKwoty VALUES (1, 73.8, 4.2, 2, 20), (2, 0.0125, 4.2512, 2.5, -1.5), (3, 0, 1, 0, NULL);
    )"));
    TDataSet ds(&db());
    ds.setSQL(QStringLiteral("SELECT Cena, Kurs, Ilosc, Netto, Netto * 2 AS Razem FROM tblKwoty ORDER BY ID"));
    ds.open();
    const struct Row {
        const char* cena;
        const char* kurs;
        const char* ilosc;
        const char* netto;
        const char* razem;
    } rows[] = {
        {"73,80", "4,2", "2", "20,00", "40"},
        {"0,0125", "4,2512", "2,5", "-1,50", "-3"},
        {"0,00", "1", "0", "", ""},
    };
    const char* fields[] = {"Cena", "Kurs", "Ilosc", "Netto", "Razem"};
    int r = 0;
    for (ds.first(); !ds.eof(); ds.next(), ++r) {
        const char* expected[] = {rows[r].cena, rows[r].kurs, rows[r].ilosc, rows[r].netto, rows[r].razem};
        for (int f = 0; f < 5; ++f) {
            EXPECT_EQ(ds.fieldByName(QString::fromLatin1(fields[f])).displayText(), QString::fromLatin1(expected[f]))
                << fields[f] << " of row " << r;
            EXPECT_EQ(ds.displayTextAt(r, ds.fieldByName(QString::fromLatin1(fields[f])).index()),
                      QString::fromLatin1(expected[f]))
                << fields[f] << " of row " << r;
        }
    }
    ds.fieldByName(QStringLiteral("Cena")).DisplayFormat = QStringLiteral("#,##0.000");
    ds.first();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Cena")).displayText(), QStringLiteral("73,800"));
}

// A date, date-and-time or time given as text is read as the program shows it (or in the database's own form) and
// held as a date, so the server never reads the text in its own order of day and month; a text that names none is
// refused in the user's words and the field keeps its value.
TEST_F(DataSetTest, DatesGivenAsTextAreHeldAsDatesOrRefused) {
    db().execScript(QStringLiteral("CREATE TABLE tblCzasy (ID int PRIMARY KEY, D date, T timestamp(0), G time);"
                                   "INSERT INTO tblCzasy VALUES (1, '2026-01-02', '2026-01-02 10:00', '10:00')"));
    auto ds = openProba(db(), QStringLiteral("SELECT * FROM tblCzasy"));
    struct Case {
        const char* field;
        const char* typed;
        QVariant held; // invalid: refused
    } cases[] = {
        {"D", "15-12-2026", QDate(2026, 12, 15)},
        {"D", "5-1-2026", QDate(2026, 1, 5)},
        {"D", "2026-12-15", QDate(2026, 12, 15)},
        {"D", "31-02-2026", {}},
        {"D", "15-12-26", {}},
        {"D", "12/15/2026", {}},
        {"T", "15-12-2026", QDateTime(QDate(2026, 12, 15), QTime(0, 0))},
        {"T", "15-12-2026 14:30", QDateTime(QDate(2026, 12, 15), QTime(14, 30))},
        {"T", "2026-12-15 14:30:05", QDateTime(QDate(2026, 12, 15), QTime(14, 30, 5))},
        {"T", "15-12-2026 25:00", {}},
        {"G", "14:30", QTime(14, 30)},
        {"G", "pół do trzeciej", {}},
    };
    ds->edit();
    for (const Case& c : cases) {
        TField& f = ds->fieldByName(QString::fromLatin1(c.field));
        const QVariant before = f.value();
        if (!c.held.isValid()) {
            try {
                f.setValue(QString::fromUtf8(c.typed));
                ADD_FAILURE() << c.field << " took " << c.typed;
            } catch (const EFieldValueError& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.typed))) << e.what();
            }
            EXPECT_EQ(f.value(), before) << c.typed;
            continue;
        }
        f.setValue(QString::fromUtf8(c.typed));
        EXPECT_EQ(f.value().typeId(), c.held.typeId()) << c.field << " " << c.typed;
        EXPECT_EQ(f.value(), c.held) << c.field << " " << c.typed;
    }
    ds->updateBatch();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT D::text || ' ' || T::text || ' ' || G::text FROM tblCzasy")).toString(),
        QStringLiteral("2026-12-15 2026-12-15 14:30:05 14:30:00"));
}

TEST_F(DataSetTest, ModelFeedsViewsLazilyAndEdits) {
    db().execScript(QStringLiteral("CREATE TABLE tblDuzo (UID text PRIMARY KEY, Nazwa text);"
                                   "INSERT INTO tblDuzo SELECT 'U' || lpad(g::text, 4, '0'), 'poz ' || g "
                                   "FROM generate_series(1, 700) g"));
    TDataSet ds(&db());
    ds.setChunkSize(100);
    ds.setSQL(QStringLiteral("SELECT * FROM tblDuzo ORDER BY 1"));
    TDataSource src(&ds);
    TDataSetModel model(&src);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ds.open();
    EXPECT_GE(model.rowCount(), 100);
    EXPECT_LT(model.rowCount(), 700) << "not every row is read at once";
    EXPECT_EQ(model.columnCount(), 2);
    ds.fieldByName(QStringLiteral("Nazwa")).DisplayLabel = QStringLiteral("Nazwa towaru");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nazwa towaru"));
    EXPECT_TRUE(model.canFetchMore({}));
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 700);
    EXPECT_TRUE(model.setData(model.index(5, 1), QStringLiteral("zmieniona")));
    EXPECT_EQ(ds.recNo(), 6);
    EXPECT_EQ(ds.pendingCount(), 0);
    EXPECT_EQ(model.index(5, 1).data().toString(), QStringLiteral("zmieniona"));
    ds.updateBatch();
    EXPECT_EQ(ds.pendingCount(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nazwa FROM tblDuzo WHERE UID = 'U0006'")).toString(),
              QStringLiteral("zmieniona"));
    ds.requery();
    EXPECT_LT(model.rowCount(), 700);
    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
}

// A field's own wording of its value (a code shown by its name) holds in every row a view shows, not only in the
// current one, and a wording that reads a neighbouring field reads that field in the same row.
TEST_F(DataSetTest, AFieldsWordingHoldsInEveryRowOfAView) {
    TDataSet ds(&db());
    ds.setSQL(QStringLiteral("SELECT * FROM (VALUES ('FaVat', 'zł'), ('Paragon', 'EUR'), ('FaKor', 'zł')) "
                             "AS t(Typ, Waluta)"));
    TDataSource src(&ds);
    TDataSetModel model(&src);
    ds.open();
    ds.fieldByName(QStringLiteral("Typ")).OnGetText = [](const TField& f) {
        return f.asString().toUpper() + QLatin1Char('/') + f.dataSet().fieldByName(QStringLiteral("Waluta")).asString();
    };
    ds.first();
    for (const auto& [row, shown] : {std::pair{0, "FAVAT/zł"}, std::pair{1, "PARAGON/EUR"}, std::pair{2, "FAKOR/zł"}})
        EXPECT_EQ(model.index(row, 0).data().toString(), QString::fromUtf8(shown)) << row;
    EXPECT_EQ(ds.recNo(), 1) << "wording other rows moves nothing";
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Typ")).asString(), QStringLiteral("FaVat"));
}

namespace {

// Counts what a connection sends: round trips (a Sync or a simple Query each) and the statements that read the
// catalogue, since the last time they were taken.
class ProtocolTrace {
public:
    struct Counts {
        int roundTrips = 0;
        int catalogueReads = 0;
    };
    explicit ProtocolTrace(DbConnection& c) : m_conn(c.nativeHandle()), m_file(std::tmpfile()) {
        PQtrace(m_conn, m_file);
        PQsetTraceFlags(m_conn, PQTRACE_SUPPRESS_TIMESTAMPS);
    }
    ~ProtocolTrace() {
        PQuntrace(m_conn);
        std::fclose(m_file);
    }
    Counts take() {
        std::fflush(m_file);
        std::fseek(m_file, m_read, SEEK_SET);
        Counts n;
        char line[8192];
        while (std::fgets(line, sizeof line, m_file)) {
            const QString l = QString::fromUtf8(line);
            if (!l.startsWith(QLatin1Char('F')))
                continue; // what the server sent
            if (l.contains(QLatin1String("\tSync")) || l.contains(QLatin1String("\tQuery\t")))
                ++n.roundTrips;
            if (l.contains(QLatin1String("pg_class"), Qt::CaseInsensitive))
                ++n.catalogueReads;
        }
        m_read = std::ftell(m_file);
        std::fseek(m_file, 0, SEEK_END);
        return n;
    }

private:
    PGconn* m_conn;
    FILE* m_file;
    long m_read = 0;
};

} // namespace

// Opening costs the statement itself; what the catalogue says about a table is read once and kept, the first
// time a write needs it (or, for a table dataset, the first time its name is resolved).
TEST_F(DataSetTest, OpeningCostsOneRoundTripAndTheCatalogueIsReadOncePerTable) {
    const struct Case {
        const char* what;
        const char* sql;   // a query dataset
        const char* table; // or a table dataset
        int firstOpen, laterOpen, catalogue;
    } cases[] = {
        {"query", "SELECT * FROM tblProba WHERE UID = 'AAAA-2'", nullptr, 1, 1, 1},
        {"table", nullptr, "tslBezAkt", 2, 1, 1},
    };
    for (const Case& c : cases) {
        db().forgetCatalogue();
        auto make = [&] {
            auto ds = std::make_unique<TDataSet>(&db());
            if (c.sql)
                ds->setSQL(QString::fromLatin1(c.sql));
            else
                ds->setTableName(QString::fromLatin1(c.table));
            ds->setSort(c.sql ? QString() : QStringLiteral("Kod"));
            return ds;
        };
        ProtocolTrace trace(db());
        auto a = make();
        a->open();
        const ProtocolTrace::Counts first = trace.take();
        EXPECT_EQ(first.roundTrips, c.firstOpen) << c.what;
        int catalogue = first.catalogueReads;

        a->edit();
        a->field(1).setValue(QStringLiteral("pierwsza"));
        a->updateBatch();
        catalogue += trace.take().catalogueReads;
        for (int i = 0; i < 3; ++i) {
            auto b = make();
            b->open();
            const ProtocolTrace::Counts later = trace.take();
            EXPECT_EQ(later.roundTrips, c.laterOpen) << c.what;
            catalogue += later.catalogueReads;
            b->edit();
            b->field(1).setValue(QStringLiteral("kolejna %1").arg(i));
            b->updateBatch();
            b->close();
            catalogue += trace.take().catalogueReads;
        }
        EXPECT_EQ(catalogue, c.catalogue) << c.what;
    }
    EXPECT_EQ(nameOf(QStringLiteral("AAAA-2")), QStringLiteral("kolejna 2"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Opis FROM tslBezAkt WHERE Kod = 'K1'")).toString(),
              QStringLiteral("kolejna 2"));
}

// Facts kept by one connection go stale when another changes the table: a column added, or the table made
// again under its name. The dataset notices and still writes to the right columns.
TEST_F(DataSetTest, KeptCatalogueFactsFollowTablesChangedElsewhere) {
    auto other = openSecond();
    const struct Case {
        const char* what;
        const char* change;
    } cases[] = {
        {"column added", "ALTER TABLE tblZmiana ADD COLUMN Nowa varchar(20)"},
        {"table made again",
         "DROP TABLE tblZmiana; CREATE TABLE tblZmiana (UID text PRIMARY KEY, Nazwa text, Nowa varchar(20));"
         "INSERT INTO tblZmiana VALUES ('Z1', 'stara', NULL)"},
    };
    for (const Case& c : cases) {
        db().execScript(QStringLiteral("DROP TABLE IF EXISTS tblZmiana;"
                                       "CREATE TABLE tblZmiana (UID text PRIMARY KEY, Nazwa text);"
                                       "INSERT INTO tblZmiana VALUES ('Z1', 'stara')"));
        for (const bool asTable : {false, true}) {
            auto ds = std::make_unique<TDataSet>(&db());
            if (asTable)
                ds->setTableName(QStringLiteral("tblZmiana"));
            else
                ds->setSQL(QStringLiteral("SELECT * FROM tblZmiana"));
            ds->open();
            ds->edit();
            ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("przed"));
            ds->updateBatch(); // the facts are read and kept now
            ds->close();
            other->execScript(QString::fromLatin1(c.change));
            ds->open();
            ds->edit();
            ds->fieldByName(QStringLiteral("Nowa")).setValue(QStringLiteral("po zmianie"));
            ds->updateBatch();
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nowa FROM tblZmiana WHERE UID = 'Z1'")).toString(),
                      QStringLiteral("po zmianie"))
                << c.what << (asTable ? " (table)" : " (query)");
            db().exec(QStringLiteral("UPDATE tblZmiana SET Nowa = NULL"));
            if (std::string(c.what) == "column added")
                break; // the column is there now: the second round would change nothing
        }
    }
}

// A sorted table is read in its order, so its first rows are there before the rest is read; a value that is
// empty comes first, as the client sorts it.
TEST_F(DataSetTest, SortedTableIsReadInOrderLazily) {
    db().execScript(QStringLiteral("CREATE TABLE tblPosortowana (ID int PRIMARY KEY, Nazwa text NOT NULL, Ilosc int);"
                                   "INSERT INTO tblPosortowana SELECT g, 'poz ' || lpad((1000 - g)::text, 4, '0'), "
                                   "CASE WHEN g % 100 = 0 THEN NULL ELSE g % 7 END FROM generate_series(1, 1000) g"));
    const struct Case {
        const char* sort;
        int firstId;
    } cases[] = {
        {"Nazwa", 1000},
        {"Nazwa DESC", 1},
        {"Ilosc, ID DESC", 1000}, // an empty Ilosc first
        {"Ilosc DESC, ID", 6},
    };
    for (const Case& c : cases) {
        TDataSet ds(&db());
        ds.setChunkSize(100);
        ds.setTableName(QStringLiteral("tblPosortowana"));
        ds.setSort(QString::fromLatin1(c.sort));
        ds.open();
        EXPECT_EQ(ds.fetchedCount(), 100) << c.sort << ": the first rows only";
        EXPECT_EQ(ds.fieldByName(QStringLiteral("ID")).asInteger(), c.firstId) << c.sort;
        ds.fetchAll();
        // The order is the client's own sort of the same rows.
        QList<int> served;
        for (ds.first(); !ds.eof(); ds.next())
            served << int(ds.fieldByName(QStringLiteral("ID")).asInteger());
        ds.setSort(QString());
        ds.setSort(QString::fromLatin1(c.sort));
        QList<int> sorted;
        for (ds.first(); !ds.eof(); ds.next())
            sorted << int(ds.fieldByName(QStringLiteral("ID")).asInteger());
        EXPECT_EQ(served, sorted) << c.sort;
    }
    TDataSet bad(&db());
    bad.setTableName(QStringLiteral("tblPosortowana"));
    bad.setSort(QStringLiteral("Brak"));
    EXPECT_THROW(bad.open(), EDataSetError);
}

TEST(FormatFieldValue, NumbersTakeDigitsAndDecimalsFromTheFormat) {
    struct Case {
        const char* value;
        FieldKind kind;
        const char* format;
        const char* expected;
    } cases[] = {
        {"5", FieldKind::Integer, "000", "005"},
        {"123", FieldKind::Integer, "000", "123"},
        {"1234", FieldKind::Integer, "000", "1234"},
        {"-5", FieldKind::Integer, "000", "-005"},
        {"5", FieldKind::Integer, "", "5"},
        {"2.5", FieldKind::Decimal, "0.00", "2,50"},
        {"2.5", FieldKind::Decimal, "000.0", "002,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFieldValue(QString::fromLatin1(c.value), c.kind, QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.expected))
            << c.value << " " << c.format;
}

// A plain grid's cell shows its value as a dataset grid's column of the same set-up would: by the format for numbers
// and dates, as it is otherwise; numbers stand to the right.
TEST(ColumnText, AValueShowsByItsColumnsFormat) {
    const QDate day(2026, 3, 1);
    const struct Case {
        const char* format;
        QVariant value;
        const char* expected;
        bool number;
    } cases[] = {
        {"0.00", QStringLiteral("1234.5"), "1234,50", true},
        {"#,##0.00", QStringLiteral("1234.5"), "1.234,50", true},
        {"0.000", QStringLiteral("-0.5"), "-0,500", true},
        {"0.00", QVariant(), "", true},
        {"dd-mm-yyyy", day, "01-03-2026", false},
        {"dd-mm-yyyy", QDateTime(day, QTime(23, 59)), "01-03-2026", false},
        {"", QStringLiteral(" 12.50 "), " 12.50 ", false},
        {"", QVariant(), "", false},
    };
    for (const Case& c : cases) {
        const FieldSetup column(QStringLiteral("Pole"), {}, 0, QString::fromLatin1(c.format));
        EXPECT_EQ(ColumnText(column, c.value), QString::fromLatin1(c.expected)) << c.format << " " << c.expected;
        EXPECT_EQ(IsNumberColumn(column), c.number) << c.format;
    }
}

// A typed text holding a NUL character, whichever way it travels (a statement's value, a dataset's saved row or
// its reading parameter), is refused with the program's own message; nothing is written.
TEST_F(DataSetTest, ANulCharacterInATypedValueIsRefusedWithTheProgramsMessage) {
    const QString nul = QStringLiteral("Łopata") + QChar(0) + QStringLiteral("'; DROP");
    auto expectRefused = [](const char* path, const std::function<void()>& step) {
        SCOPED_TRACE(path);
        try {
            step();
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("22021"));
            EXPECT_TRUE(e.message().contains(QStringLiteral("znak o kodzie 0"))) << e.message().toStdString();
        }
    };
    expectRefused("statement",
                  [&] { db().exec(QStringLiteral("UPDATE tblProba SET Nazwa = ? WHERE UID = 'AAAA-1'"), {nul}); });
    expectRefused("affected", [&] {
        db().execAffected(QStringLiteral("UPDATE tblProba SET Nazwa = ? WHERE UID = 'AAAA-1'"), {nul});
    });
    auto ds = openProba(db());
    ds->edit();
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(nul);
    ds->post();
    expectRefused("dataset save", [&] { ds->updateBatch(); });
    EXPECT_TRUE(ds->updatesPending()) << "the change stays pending for the user to mend";
    EXPECT_EQ(nameOf(QStringLiteral("AAAA-1")), QStringLiteral("Łopata"));
    TDataSet search(&db());
    search.setSQL(QStringLiteral("SELECT * FROM tblProba WHERE Nazwa = ?"), {nul});
    expectRefused("dataset reading", [&] { search.open(); });
}

// A statement of its own that the server refuses for a deadlock or a serialization failure is tried again (nothing
// of it was kept); inside the caller's transaction it is not, and the caller gets the failure.
TEST_F(DataSetTest, AStatementOfItsOwnIsTriedAgainAfterADeadlock) {
    db().execScript(QStringLiteral(R"(
        CREATE SEQUENCE proby;
        CREATE FUNCTION zakleszczony(p_Ile integer) RETURNS integer LANGUAGE plpgsql AS $$
        BEGIN
            IF nextval('proby') <= p_Ile THEN
                RAISE EXCEPTION USING ERRCODE = '40P01', MESSAGE = 'deadlock detected';
            END IF;
            RETURN currval('proby');
        END $$;
    )"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT zakleszczony(2)")).toInt(), 3) << "the third attempt goes through";
    {
        DbTransaction tx(db());
        try {
            db().scalar(QStringLiteral("SELECT zakleszczony(10)"));
            ADD_FAILURE() << "tried again inside a transaction";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("40P01"));
        }
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT last_value FROM proby")).toInt(), 4);
    // A refusal that keeps failing reaches the caller after a bounded number of attempts.
    EXPECT_THROW(db().scalar(QStringLiteral("SELECT zakleszczony(100)")), EDatabaseError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT last_value FROM proby")).toInt(), 8);
}

// The same statement opened again keeps its fields and what the window set on them, until the server describes
// other columns for it: a column changed elsewhere is read and written as it is now.
TEST_F(DataSetTest, ReopenedStatementKeepsItsFieldsUntilItsColumnsChange) {
    auto other = openSecond();
    const struct Case {
        const char* change;
        const char* field; // the column as the statement returns it now
        FieldKind kind;
        const char* written; // stored back through the field
        bool keepsLabel;
    } cases[] = {
        {"", "Nazwa", FieldKind::String, "bez zmian", true},
        {"ALTER TABLE tblOpis ALTER COLUMN Nazwa TYPE numeric(19,4) USING 7", "Nazwa", FieldKind::Decimal, "12.5000",
         true},
        {"ALTER TABLE tblOpis RENAME COLUMN Nazwa TO Opis", "Opis", FieldKind::String, "nowa nazwa", false},
    };
    for (const Case& c : cases) {
        db().execScript(QStringLiteral("DROP TABLE IF EXISTS tblOpis;"
                                       "CREATE TABLE tblOpis (UID text PRIMARY KEY, Nazwa text);"
                                       "INSERT INTO tblOpis VALUES ('O1', 'stara')"));
        TDataSet ds(&db());
        ds.setSQL(QStringLiteral("SELECT * FROM tblOpis"));
        ds.open();
        ds.fieldByName(QStringLiteral("Nazwa")).DisplayLabel = QStringLiteral("Towar");
        ds.close();
        if (*c.change)
            other->exec(QString::fromLatin1(c.change));
        ds.open();
        TField& f = ds.fieldByName(QString::fromLatin1(c.field));
        EXPECT_EQ(f.Kind, c.kind) << c.change;
        EXPECT_EQ(f.DisplayLabel == QStringLiteral("Towar"), c.keepsLabel) << c.change;
        EXPECT_EQ(ds.fieldCount(), 2) << c.change;
        ds.edit();
        f.setValue(QString::fromLatin1(c.written));
        ds.updateBatch();
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT %1::text FROM tblOpis").arg(QString::fromLatin1(c.field))).toString(),
            QString::fromLatin1(c.written))
            << c.change;
    }
}

// Another connection widens a column (an upgrade while clerks stay logged in): a save through this connection,
// whether its dataset was opened again (the same statement, the same table) or stayed open over the change, stores
// the whole value, never the value cut to the length or scale the column had before.
TEST_F(DataSetTest, ASaveAfterAnotherConnectionWidensAColumnStoresTheWholeValue) {
    auto other = openSecond();
    const QString longText = QStringLiteral("Łańcuch trzydziestoznakowy 30z");
    const struct Case {
        const char* column;
        const char* before;
        const char* after;
        QString written;
    } cases[] = {
        {"Pole", "varchar(20)", "varchar(40)", longText},
        {"Kwota", "numeric(19,2)", "numeric(19,4)", QStringLiteral("1.2345")},
    };
    enum class Path { SameStatement, SameTable, LeftOpen, NewRowLeftOpen };
    for (const Case& c : cases) {
        for (const Path path : {Path::SameStatement, Path::SameTable, Path::LeftOpen, Path::NewRowLeftOpen}) {
            const std::string what = std::string(c.column) + " path " + std::to_string(int(path));
            db().execScript(QStringLiteral("DROP TABLE IF EXISTS tblSzersza;"
                                           "CREATE TABLE tblSzersza (UID text PRIMARY KEY, Pole varchar(20), "
                                           "Kwota numeric(19,2));"
                                           "INSERT INTO tblSzersza VALUES ('S1', 'krótkie', 1.25)"));
            TDataSet ds(&db());
            if (path == Path::SameTable)
                ds.setTableName(QStringLiteral("tblSzersza"));
            else
                ds.setSQL(QStringLiteral("SELECT * FROM tblSzersza ORDER BY UID"));
            ds.open();
            ds.edit();
            ds.fieldByName(QStringLiteral("Pole")).setValue(QStringLiteral("pierwszy zapis"));
            ds.updateBatch(); // the connection keeps the table's facts and the statement now
            const bool reopen = path == Path::SameStatement || path == Path::SameTable;
            if (reopen)
                ds.close();
            other->exec(QStringLiteral("ALTER TABLE tblSzersza ALTER COLUMN %1 TYPE %2")
                            .arg(QString::fromLatin1(c.column), QString::fromLatin1(c.after)));
            QString uid = QStringLiteral("S1");
            if (reopen)
                ds.open();
            if (path == Path::NewRowLeftOpen) {
                uid = QStringLiteral("S2");
                ds.append();
                ds.fieldByName(QStringLiteral("UID")).setValue(uid);
            } else {
                ds.edit();
            }
            ds.fieldByName(QString::fromLatin1(c.column)).setValue(c.written);
            ds.updateBatch();
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT %1::text FROM tblSzersza WHERE UID = ?")
                                      .arg(QString::fromLatin1(c.column)),
                                  {uid})
                          .toString(),
                      c.written)
                << what << " (" << c.before << " to " << c.after << ")";
        }
    }
}

// A statement described for one dataset serves the next dataset that opens it on the same connection only while the
// server describes the very same columns: a table changed by another connection in between shows its new columns to
// the next dataset, whose writes reach the right table and column.
TEST_F(DataSetTest, NextDatasetOfAStatementSeesItsTableAsChangedInBetween) {
    auto other = openSecond();
    const struct Case {
        const char* change;
        const char* columns; // as the next dataset shows them
        const char* field;   // written through the next dataset
        FieldKind kind;
        const char* written;
    } cases[] = {
        {"ALTER TABLE tblKsztalt ADD COLUMN Nowa varchar(20)", "uid,nazwa,ilosc,nowa", "Nowa", FieldKind::String,
         "dopisana"},
        {"ALTER TABLE tblKsztalt ALTER COLUMN Ilosc TYPE numeric(19,4)", "uid,nazwa,ilosc", "Ilosc", FieldKind::Decimal,
         "12.5000"},
        {"ALTER TABLE tblKsztalt RENAME COLUMN Nazwa TO Opis", "uid,opis,ilosc", "Opis", FieldKind::String,
         "nowy opis"},
        {"ALTER TABLE tblKsztalt DROP COLUMN Nazwa; ALTER TABLE tblKsztalt ADD COLUMN Nazwa text", "uid,ilosc,nazwa",
         "Nazwa", FieldKind::String, "na końcu"},
        {"DROP TABLE tblKsztalt; CREATE TABLE tblKsztalt (UID text PRIMARY KEY, Nazwa text, Ilosc integer);"
         "INSERT INTO tblKsztalt VALUES ('K1', 'nowa', 1)",
         "uid,nazwa,ilosc", "Nazwa", FieldKind::String, "w nowej tabeli"},
    };
    const QString sql = QStringLiteral("SELECT * FROM tblKsztalt WHERE UID = ?");
    for (const Case& c : cases) {
        db().execScript(QStringLiteral("DROP TABLE IF EXISTS tblKsztalt;"
                                       "CREATE TABLE tblKsztalt (UID text PRIMARY KEY, Nazwa text, Ilosc integer);"
                                       "INSERT INTO tblKsztalt VALUES ('K1', 'stara', 1)"));
        {
            TDataSet first(&db());
            first.setSQL(sql, {QStringLiteral("K1")});
            first.open(); // the connection keeps the statement now
        }
        other->execScript(QString::fromLatin1(c.change));
        TDataSet next(&db());
        next.setSQL(sql, {QStringLiteral("K1")});
        next.open();
        QStringList names;
        for (int i = 0; i < next.fieldCount(); ++i)
            names << next.field(i).FieldName;
        EXPECT_EQ(names.join(QLatin1Char(',')).toStdString(), c.columns) << c.change;
        TField* f = next.findField(QString::fromLatin1(c.field));
        if (!f) {
            ADD_FAILURE() << "no field " << c.field << ": " << c.change;
            continue;
        }
        EXPECT_EQ(f->Kind, c.kind) << c.change;
        ASSERT_EQ(next.recordCount(), 1) << c.change;
        next.edit();
        f->setValue(QString::fromLatin1(c.written));
        next.updateBatch();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT %1::text FROM tblKsztalt WHERE UID = 'K1'")
                                  .arg(QString::fromLatin1(c.field)))
                      .toString(),
                  QString::fromLatin1(c.written))
            << c.change;
    }
}

// What the connection keeps of a statement goes with the session it was learnt in: opened again, on another
// database or after a loss, or with its schema changed through it, the connection starts clean.
TEST_F(DataSetTest, AConnectionKeepsNoStatementOverAReopenOrASchemaChange) {
    const QString sql = QStringLiteral("SELECT * FROM tblProba WHERE UID = ?");
    const struct Case {
        const char* what;
        std::function<void(DbConnection&)> reset;
    } cases[] = {
        {"opened again", [this](DbConnection& c) { c.open(params()); }},
        {"another database", [this](DbConnection& c) { c.useDatabase(params().database); }},
        {"reconnected", [](DbConnection& c) { EXPECT_TRUE(c.reconnect()); }},
        {"schema changed", [](DbConnection& c) { c.exec(QStringLiteral("CREATE TEMP TABLE tmpZmiana (a int)")); }},
    };
    for (const Case& c : cases) {
        DbConnection conn;
        conn.open(params());
        {
            TDataSet ds(&conn);
            ds.setSQL(sql, {QStringLiteral("AAAA-1")});
            ds.open();
        }
        ASSERT_NE(conn.describedStatement(sql), nullptr) << c.what;
        c.reset(conn);
        EXPECT_EQ(conn.describedStatement(sql), nullptr) << c.what;
        TDataSet again(&conn);
        again.setSQL(sql, {QStringLiteral("AAAA-3")});
        again.open();
        EXPECT_EQ(again.fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("Młotek")) << c.what;
    }
}

// Re-read while its controls are disabled, a dataset tells them of a change of its fields (or of being open) only
// when there is one; otherwise they hear of new rows once.
TEST_F(DataSetTest, ReReadBehindDisabledControlsTellsOfNewFieldsOnlyWhenThereAreSome) {
    auto other = openSecond();
    const struct Case {
        const char* what;
        const char* change; // made by another connection while the dataset is closed
        const char* sql;    // the statement it opens again, when another
        bool reopen;
        int activeChanged;
    } cases[] = {
        {"same statement", "", nullptr, true, 0},
        {"same statement, rows changed", "UPDATE tblProba SET Nazwa = 'inna'", nullptr, true, 0},
        {"other columns", "", "SELECT UID, Nazwa FROM tblProba", true, 1},
        {"column added", "ALTER TABLE tblProba ADD COLUMN Nowa text", nullptr, true, 1},
        {"left closed", "", nullptr, false, 1},
    };
    for (const Case& c : cases) {
        auto ds = openProba(db());
        int active = 0, changed = 0;
        QObject::connect(ds.get(), &TDataSet::activeChanged, [&] { ++active; });
        QObject::connect(ds.get(), &TDataSet::dataSetChanged, [&] { ++changed; });
        ds->disableControls();
        ds->close();
        if (*c.change)
            other->exec(QString::fromLatin1(c.change));
        if (c.sql)
            ds->setSQL(QString::fromLatin1(c.sql));
        if (c.reopen)
            ds->open();
        ds->enableControls();
        EXPECT_EQ(active, c.activeChanged) << c.what;
        EXPECT_EQ(changed, 1) << c.what;
        if (c.reopen) {
            EXPECT_EQ(ds->findField(QStringLiteral("Nowa")) != nullptr, std::string(c.what) == "column added")
                << c.what;
        }
        other->exec(QStringLiteral("ALTER TABLE tblProba DROP COLUMN IF EXISTS Nowa"));
    }
}

// New rows that give the same columns are written by one statement and each takes back what the server stored for
// it; a refusal of such a statement is named on the row it is about, with nothing written, as a one-row save is.
TEST_F(DataSetTest, NewRowsGoInOneStatementAndARefusalNamesItsRow) {
    db().execScript(QStringLiteral(R"(
        CREATE TABLE tblWiele (UID citext PRIMARY KEY, Nazwa varchar(20) NOT NULL CHECK (Nazwa <> 'zła'),
                               Dl integer, Nr serial);
        CREATE FUNCTION wiele_dl() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN NEW.Dl := length(NEW.Nazwa); RETURN NEW; END $$;
        CREATE TRIGGER wiele_dl BEFORE INSERT ON tblWiele FOR EACH ROW EXECUTE FUNCTION wiele_dl();
        CREATE TABLE wiele_instrukcje (n integer);
        CREATE FUNCTION wiele_licz() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN INSERT INTO wiele_instrukcje VALUES (1); RETURN NULL; END $$;
        CREATE TRIGGER wiele_licz AFTER INSERT ON tblWiele FOR EACH STATEMENT EXECUTE FUNCTION wiele_licz();
    )"));
    auto ds = openProba(db(), QStringLiteral("SELECT * FROM tblWiele ORDER BY Nr"));
    const QStringList names = {QStringLiteral("a"), QStringLiteral("bbbb"), QStringLiteral("cc"), QStringLiteral("zła"),
                               QStringLiteral("eeeee")};
    for (int i = 0; i < names.size(); ++i) {
        ds->append();
        ds->fieldByName(QStringLiteral("UID")).setValue(QStringLiteral("W-%1").arg(i));
        ds->fieldByName(QStringLiteral("Nazwa")).setValue(names[i]);
        ds->post();
    }
    EXPECT_THROW(ds->updateBatch(), EDatabaseError);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("UID")).asString(), QStringLiteral("W-3")) << "the refused row is shown";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblWiele")).toInt(), 0);
    EXPECT_EQ(ds->pendingCount(), 5);

    ds->edit();
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("dddddd"));
    ds->post();
    db().exec(QStringLiteral("DELETE FROM wiele_instrukcje"));
    ds->updateBatch();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM wiele_instrukcje")).toInt(), 1) << "one statement";
    EXPECT_FALSE(ds->updatesPending());
    // Every row holds what the server stored for that row: its own length and its number in the order added.
    int nr = 0;
    for (ds->first(); !ds->eof(); ds->next()) {
        const QString uid = ds->fieldByName(QStringLiteral("UID")).asString();
        const DbRows stored = db().exec(QStringLiteral("SELECT Nazwa, Dl, Nr FROM tblWiele WHERE UID = ?"), {uid});
        ASSERT_EQ(stored.size(), 1) << uid.toStdString();
        EXPECT_EQ(ds->fieldByName(QStringLiteral("Dl")).asInteger(), stored[0].integer(QStringLiteral("Dl")));
        EXPECT_EQ(ds->fieldByName(QStringLiteral("Dl")).asInteger(),
                  ds->fieldByName(QStringLiteral("Nazwa")).asString().size());
        EXPECT_EQ(ds->fieldByName(QStringLiteral("Nr")).asInteger(), stored[0].integer(QStringLiteral("Nr")));
        EXPECT_GT(ds->fieldByName(QStringLiteral("Nr")).asInteger(), nr) << "numbers follow the order added";
        nr = ds->fieldByName(QStringLiteral("Nr")).asInteger();
    }
}

// A value its column cannot hold is refused before anything is written, in the program's words naming the field: a
// text past the column's length, a number past its digits (also once rounded to its scale), an integer past its type,
// infinity, and a number other than 0 that the column would store as 0. The row stays pending and is shown; values
// just inside the column are stored as the server stores them.
TEST_F(DataSetTest, AValueItsColumnCannotHoldIsRefusedNamingTheField) {
    db().execScript(QStringLiteral(
        "CREATE TABLE tblMiary (UID text PRIMARY KEY, Nazwa varchar(10), Kod char(3), Ilosc numeric(18,3), "
        "Cena numeric(5,2), Ile smallint, Nr integer, Waga float8, Dowolna numeric)"));
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* field;
        QVariant typed;
        const char* told; // empty: stored, as `stored`
        const char* stored;
    } cases[] = {
        {"Nazwa", QStringLiteral("Łopata ogrodowa"),
         "Tekst jest dłuższy, niż pozwala pole (dozwolona długość: 10, tekst ma 15)\nPole: nazwa", ""},
        {"Nazwa", QStringLiteral("Łopata 10z"), "", "Łopata 10z"},
        {"Nazwa", QStringLiteral("Łopata 10z    "), "", "Łopata 10z"}, // blanks past the length are dropped
        {"Nazwa", QStringLiteral("Łopata 10z    !"), "dozwolona długość: 10, tekst ma 15", ""},
        {"Nazwa", QString::fromUtf8("\xF0\x9F\x93\xA6 paczki 8"), "", "\xF0\x9F\x93\xA6 paczki 8"}, // 10 characters
        {"Kod", QStringLiteral("ABCD"), "(dozwolona długość: 3, tekst ma 4)\nPole: kod", ""},
        {"Ilosc", QStringLiteral("0,0001"),
         "Liczba 0,0001 jest za mała dla pola: zapisana zostałaby jako 0 (dokładność pola: 0,001)\nPole: ilosc", ""},
        {"Ilosc", QStringLiteral("-0,0004"), "Liczba -0,0004 jest za mała dla pola", ""},
        {"Ilosc", QStringLiteral("0,0005"), "", "0.001"},
        {"Ilosc", QStringLiteral("0"), "", "0.000"},
        {"Ilosc", QStringLiteral("1000000000000000"),
         "Liczba 1000000000000000 nie mieści się w polu (dozwolony zakres: od -999 999 999 999 999,999 do "
         "999 999 999 999 999,999)\nPole: ilosc",
         ""},
        {"Ilosc", QStringLiteral("999 999 999 999 999,999"), "", "999999999999999.999"},
        {"Cena", QStringLiteral("999,995"),
         "Liczba 999,995 nie mieści się w polu (dozwolony zakres: od -999,99 do "
         "999,99)\nPole: cena",
         ""},
        {"Cena", QStringLiteral("-999,994"), "", "-999.99"},
        {"Ile", QStringLiteral("40000"), "Liczba 40000 nie mieści się w polu (dozwolony zakres: od -32 768 do 32 767)",
         ""},
        {"Nr", QStringLiteral("-2147483649"), "od -2 147 483 648 do 2 147 483 647)\nPole: nr", ""},
        {"Nr", QStringLiteral("-2147483648"), "", "-2147483648"},
        {"Waga", inf, "\"Infinity\" nie jest liczbą\nPole: waga", ""},
        {"Waga", -inf, "\"-Infinity\" nie jest liczbą", ""},
        {"Dowolna", QStringLiteral("0,000000001"), "", "0.000000001"},
    };
    auto ds = openProba(db(), QStringLiteral("SELECT * FROM tblMiary ORDER BY UID"));
    int n = 0;
    for (const auto& c : cases) {
        const QString uid = QStringLiteral("M%1").arg(++n);
        SCOPED_TRACE(std::string(c.field) + " " + c.typed.toString().toStdString());
        ds->append();
        ds->fieldByName(QStringLiteral("UID")).setValue(uid);
        ds->fieldByName(QString::fromLatin1(c.field)).setValue(c.typed);
        ds->post();
        if (*c.told) {
            try {
                ds->updateBatch();
                ADD_FAILURE() << "stored";
            } catch (const EFieldValueError& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.told))) << e.what();
            }
            EXPECT_EQ(ds->fieldByName(QStringLiteral("UID")).asString(), uid) << "the refused row is shown";
            EXPECT_EQ(ds->pendingCount(), 1);
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblMiary WHERE UID = ?"), {uid}).toInt(), 0);
            ds->cancelBatch();
        } else {
            ds->updateBatch();
            EXPECT_EQ(
                db().scalar(
                        QStringLiteral("SELECT %1::text FROM tblMiary WHERE UID = ?").arg(QString::fromLatin1(c.field)),
                        {uid})
                    .toString(),
                QString::fromUtf8(c.stored));
        }
    }
    // A change of a stored row is held to its column the same way, only for what it changes.
    ASSERT_TRUE(ds->locate({QStringLiteral("UID")}, {QStringLiteral("M2")}));
    ds->edit();
    ds->fieldByName(QStringLiteral("Ilosc")).setValue(QStringLiteral("0,0004"));
    ds->post();
    EXPECT_THROW(ds->updateBatch(), EFieldValueError);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Ilosc FROM tblMiary WHERE UID = 'M2'")).isNull());
}
