/*
 * Checks how a dataset's notifications turn into named events, and how list entries open their own
 * copies of a module's tables. The fixture fills a table with three rows, hangs a data source on
 * the event component and lets the handlers append words to one shared log, so a test drives the
 * dataset and compares the order. The log grows until it is cleared, hence the clearing between
 * steps. The second test builds a module of its own and leaves the log unread.
 */
#include "FU_Dialog.h"
#include "TestDb.h"
#include "U_MyDB.h"
#include "U_QMListTAB.h"
#include "ZorvDBEvents.h"

using namespace kalvero;
using kalvero::test::DbTest;

namespace {

class EventsTest : public DbTest {
protected:
    // The source is attached while the dataset is still closed, so the first entries in the log
    // come from the test's own open().
    void SetUp() override {
        DbTest::SetUp();
        db().execScript(QStringLiteral("CREATE TABLE tslEvProba (Kod text PRIMARY KEY, Opis text);"
                                       "INSERT INTO tslEvProba VALUES ('A', 'a'), ('B', 'b'), ('C', 'c')"));
        ds = std::make_unique<TDataSet>(&db());
        ds->setSQL(QStringLiteral("SELECT * FROM tslEvProba ORDER BY Kod"));
        src = std::make_unique<TDataSource>(ds.get());
        ev.setDataSource(src.get());
        TZorv_DataLink* l = ev.DataLink;
        // The handler keeps a copy of the name pointer, which stays valid because the names passed
        // in are string literals.
        auto rec = [this](const char* name) { return [this, name](QObject*) { log << QString::fromLatin1(name); }; };
        l->OnAfterOpen = rec("open");
        l->OnAfterClose = rec("close");
        l->OnAfterScroll = rec("scroll");
        l->OnAfterEdit = rec("edit");
        l->OnAfterInsert = rec("insert");
        l->OnAfterUpdate = rec("update");
        l->OnBeforeAction = rec("beforeAction");
        l->OnBeforeBrowse = rec("beforeBrowse");
        l->OnLayoutSet = rec("layout");
        l->OnStateChanged = [this](QObject*, bool e) {
            log << (e ? QStringLiteral("state:edit") : QStringLiteral("state:browse"));
        };
    }
    std::unique_ptr<TDataSet> ds;
    std::unique_ptr<TDataSource> src;
    TZorv_DBEvents ev;
    QStringList log;
};

} // namespace

TEST_F(EventsTest, NotificationsBecomeTheTenEventsInOrder) {
    ds->open();
    EXPECT_EQ(log, (QStringList{"open", "update", "scroll"}));
    log.clear();
    ds->next();
    EXPECT_EQ(log, (QStringList{"beforeAction", "update", "scroll"})) << "a move in browse state";
    log.clear();
    ds->edit();
    EXPECT_EQ(log, (QStringList{"beforeAction", "edit", "state:edit"}));
    log.clear();
    ds->fieldByName(QStringLiteral("Opis")).setValue(QStringLiteral("x"));
    EXPECT_TRUE(log.isEmpty()) << "a change of one field raises nothing";
    ds->post();
    EXPECT_EQ(log, (QStringList{"state:browse", "update", "scroll"}));
    log.clear();
    ds->append();
    EXPECT_EQ(log, (QStringList{"beforeAction", "state:edit", "insert"})) << "insert: no OnAfterEdit";
    log.clear();
    ds->next(); // leaves the new row: posted first
    // Just the first entry is compared, since the post and the move add further ones behind it.
    EXPECT_EQ(log.first(), QStringLiteral("beforeBrowse"));
    log.clear();
    emit ds->layoutChanged();
    EXPECT_EQ(log, (QStringList{"update", "scroll", "layout"}));
    log.clear();
    // Detaching from an open dataset is reported as a close; after that first() and close() must
    // reach no handler.
    ev.setDataSource(nullptr);
    EXPECT_EQ(log, QStringList{"close"});
    log.clear();
    ds->first();
    ds->close();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(EventsTest, TableCopiesBindToTheModuleTable) {
    TMyDB module;
    module.AdoConn1().open(params());
    module.Declare({QStringLiteral("tsl_EvProba"), QStringLiteral("tslEvProba"), QString(), 2, QString(),
                    LockType::BatchOptimistic});
    TDataSet* shared = module.DataSet(QStringLiteral("tsl_EvProba"));
    shared->open();
    shared->fieldByName(QStringLiteral("Opis")).DisplayLabel = QStringLiteral("Opis kodu");
    shared->setRecNo(2);

    TQM_ListTAB list;
    list.setConnection(&module);
    // Lower case and no underscore: the entry must still find the table declared as tsl_EvProba.
    TQM_TAB_Item* copy = list.Add(QStringLiteral("tslevproba"));
    list.OpenAll();
    EXPECT_EQ(copy->SourceTable(), shared);
    EXPECT_EQ(copy->Table()->recordCount(), 3);
    EXPECT_EQ(copy->Table()->fieldByName(QStringLiteral("Opis")).DisplayLabel, QStringLiteral("Opis kodu"));
    // The copy goes to row 3 while the shared table was left on row 2, which shows that the
    // cursors are separate.
    copy->Table()->last();
    EXPECT_EQ(shared->recNo(), 2) << "the shared table's cursor stays";
    EXPECT_EQ(list.ItemByName(QStringLiteral("TSLEVPROBA")), copy);
    try {
        list.ItemByName(QStringLiteral("XYZ"));
        FAIL();
    } catch (const ExceptionNoItem& e) {
        EXPECT_STREQ(e.what(), "Podana pozycja Table nie znaleziona. (XYZ)");
    }

    QStringList warnings;
    // The hook holds the local list by reference, so it has to be removed before the test ends.
    SetDialogAnswerHook([&](int, const QString& t, int) {
        warnings << t;
        return 2;
    });
    TQM_TAB_Item* missing = list.Add(QStringLiteral("tslBrak"));
    missing->Open();
    SetDialogAnswerHook(nullptr);
    EXPECT_EQ(warnings,
              QStringList{QStringLiteral("Nie znaleziono tabeli 'tslBrak' w kolekcji DataSet obiektu Connection")});
    EXPECT_FALSE(missing->Table()->active());
}
