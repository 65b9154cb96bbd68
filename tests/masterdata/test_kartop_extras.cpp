// The item window's attached files and its search hook against the real server: a file the user picked is added,
// opened from a private folder and removed; a stored name with folder parts never leaves that folder; the search
// window's rows reach the window through its loader.
#include "FU_DBObject.h"
#include "FU_Dialog.h"
#include "FU_tbl_KartOp.h"
#include "MasterFixture.h"
#include "U_MyDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace kalvero;
using kalvero::test::MasterTest;

namespace {

// Adds the lookup of an item's UID and resets the desktop hooks after each test.
class KartOpExtrasTest : public MasterTest {
protected:
    void TearDown() override {
        // The hooks are shared state and hold lambdas that capture a test's local variables by
        // reference. Those variables are gone once the body ends, so the hooks must not outlive
        // the test.
        DesktopAnswerHooks() = {};
        MasterTest::TearDown();
    }
    QString uid(const char* indeks) {
        return db()
            .scalar(QStringLiteral("SELECT UID FROM tblKartOp WHERE WK = 1 AND Indeks = ?"),
                    {QString::fromLatin1(indeks)})
            .toString();
    }
};

} // namespace

TEST_F(KartOpExtrasTest, AttachmentsAreAddedOpenedAndRemoved) {
    QTemporaryDir picked;
    // The semicolon, quotes, space and Polish letter would break any step that splits a list of
    // names by text or pastes the name into SQL.
    const QString name = QStringLiteral("rysunek; 'mąka'.txt");
    QFile f(picked.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("rysunek");
    f.close();
    // The second file was picked and then removed: only the first is stored.
    DesktopAnswerHooks().openFiles = [&](const QString&) {
        return QStringList{f.fileName(), picked.filePath(QStringLiteral("brak.txt"))};
    };
    QList<QUrl> opened;
    // Records the address instead of starting a desktop program, and returns true so that the
    // window treats the file as opened.
    DesktopAnswerHooks().openUrl = [&](const QUrl& u) {
        opened << u;
        return true;
    };
    TF_tbl_KartOp w;
    w.resize(1000, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.LoadMainTab(QStringLiteral("SELECT * FROM tblKartOp WHERE WK = ? AND Indeks = ?"), false,
                  {1, QStringLiteral("MAKA-001")});
    ASSERT_EQ(w.KartOpUID(), uid("MAKA-001"));
    // The page is chosen by index below, so its caption is checked first; a moved page then fails
    // here and not in some later step.
    ASSERT_EQ(w.Pages()->tabText(3), QStringLiteral("&4. Dokumenty opisowe"));
    w.Pages()->setCurrentIndex(3);
    TF_DBObject* files = w.Files();
    auto* list = w.findChild<QListWidget*>(QStringLiteral("FList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 0);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnPAdd")), Qt::LeftButton);
    // Name and content are checked together: the stored bytes are decoded and compared with what
    // was written to the picked file.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOpObj WHERE UID_MainTab = ? AND FileName = ? "
                                   "AND convert_from(FileData, 'UTF8') = 'rysunek'"),
                    {uid("MAKA-001"), name}),
              1);
    // The total proves that the missing brak.txt left no row behind, not even an empty one.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOpObj")), 1);
    ASSERT_EQ(list->count(), 1);
    Shot(&w, QStringLiteral("indeks_dokumenty_opisowe"));

    // A stored name with folder parts is written under its base name inside the private folder.
    db().exec(QStringLiteral("INSERT INTO tblKartOpObj (UID_MainTab, FileName, FileIcon, FileData) "
                             "VALUES (?, '../../wyjscie.txt', '', convert_to('obcy', 'UTF8'))"),
              {uid("MAKA-001")});
    // The second row was inserted behind the window's back. Leaving the page and coming back makes
    // the list read the table again.
    w.Pages()->setCurrentIndex(0);
    w.Pages()->setCurrentIndex(3);
    ASSERT_EQ(list->count(), 2);
    for (int i = 0; i < 2; ++i) {
        list->setCurrentRow(i);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnPOpen")), Qt::LeftButton);
    }
    ASSERT_EQ(opened.size(), 2);
    // Both paths are compared in canonical form, so links and parent steps are resolved first. The
    // canonical path of a file that does not exist is empty, which fails the check too.
    const QString folder = QDir(files->TempFolder()).canonicalPath();
    QStringList contents;
    for (const QUrl& u : opened) {
        const QFileInfo fi(u.toLocalFile());
        // The added slash matters: without it a neighbour such as /tmp/ab would pass as being
        // inside /tmp/a.
        EXPECT_TRUE(fi.canonicalFilePath().startsWith(folder + QLatin1Char('/'))) << fi.filePath().toStdString();
        QFile o(fi.filePath());
        EXPECT_TRUE(o.open(QIODevice::ReadOnly));
        contents << fi.fileName() + QLatin1Char('=') + QString::fromUtf8(o.readAll());
    }
    // Sorting makes the comparison independent of the order in which the list shows the files.
    contents.sort();
    EXPECT_EQ(contents, (QStringList{name + QStringLiteral("=rysunek"), QStringLiteral("wyjscie.txt=obcy")}));

    // Removing the selected file deletes its row; another item shows its own files.
    list->setCurrentRow(0);
    // The name is read before the click, because removing the file takes away the list entry it
    // comes from.
    const QString removed = list->currentItem()->text();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnPDel")), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOpObj WHERE FileName = ?"), {removed}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOpObj")), 1);
    w.LoadMainTab(QStringLiteral("SELECT * FROM tblKartOp WHERE WK = ? AND Indeks = ?"), false,
                  {1, QStringLiteral("CUKIER-007")});
    // The remaining file belongs to MAKA-001, so an empty list shows that the files follow the
    // loaded item.
    EXPECT_EQ(list->count(), 0);
}

TEST_F(KartOpExtrasTest, SearchRowsGoThroughTheLoaderAndNotIntoAnItemBeingEdited) {
    TF_tbl_KartOp w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TDataSet* ds = w.KartOpDataSet();
    const QString sql = QStringLiteral("SELECT * FROM tblKartOp WHERE Nazwa ILIKE ?");
    w.LoadSearchResult(ds, sql, {QStringLiteral("%cukier%")});
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(w.KartOpUID(), uid("CUKIER-007"));
    ds->edit();
    // The data set is in edit, so this search must change nothing: the edit stays open and the
    // record is still CUKIER-007, although the new search asks for another item.
    w.LoadSearchResult(ds, sql, {QStringLiteral("%mąka%")});
    EXPECT_TRUE(ds->isEditing());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("CUKIER-007"));
    // Ends the open edit before the window is destroyed at the end of the test.
    ds->cancel();
}
