/*
 * Drives the panel that keeps files attached to a record, from adding and opening them to writing
 * edited copies back and deleting them. The fixture opens one master record, points the panel at
 * it and at the attachment table, and replaces the desktop's "open" with a hook that notes the
 * address. Tests then act through the panel and compare three places: its list, the rows in the
 * database and the copies in its temporary folder. The master must be open before the panel lists
 * anything, because its UID decides which rows belong to it.
 */
#include "FU_DBObject.h"
#include "FU_Dialog.h"
#include "ProgramHarness.h"
#include "SearchFixture.h"
#include "U_Globals.h"
#include "U_MyDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kalvero;
using kalvero::test::ProgramHarness;
using kalvero::test::SearchFixture;

namespace {

// Members depend on each other in a chain: the module belongs to the harness, the master reads
// through the module's connection, and the panel holds a plain pointer to the master.
class DBObjectTest : public SearchFixture {
protected:
    void SetUp() override {
        SearchFixture::SetUp();
        harness = std::make_unique<ProgramHarness>();
        module = &harness->DataModule(params());
        master = std::make_unique<TDataSet>(&module->AdoConn1());
        master->setSQL(QStringLiteral("SELECT * FROM tblKartOp WHERE Indeks = 'KLEJ-01'"));
        master->open();
        uid = master->fieldByName(QStringLiteral("UID")).asString();
        panel = std::make_unique<TF_DBObject>();
        panel->MasterDataSet = master.get();
        panel->SetObjTable(module->DataSet(QStringLiteral("tbl_KartOpObj")));
        // Returning true reports a successful opening, so no real program is started and the test
        // can work on the copy itself.
        DesktopAnswerHooks().openUrl = [this](const QUrl& u) {
            opened << u;
            return true;
        };
        ASSERT_TRUE(src.isValid());
    }
    // Takes things down against the order of SetUp: the hook goes first because it captures this,
    // then the panel before the master it points to, and the harness with the connection last.
    void TearDown() override {
        DesktopAnswerHooks() = {};
        panel.reset();
        master.reset();
        harness.reset();
        SearchFixture::TearDown();
    }
    // Writes a source file and returns its path; the data is flushed when f closes on return.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString file(const QString& name, const QByteArray& data) {
        const QString p = src.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return p;
    }
    QStringList listed() const {
        QStringList out;
        auto* l = panel->findChild<QListWidget*>(QStringLiteral("FList"));
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    // Demands exactly one item of that name, so a file listed twice fails here. The ASSERT leaves
    // only this helper, not the calling test.
    void select(const QString& name) {
        auto* l = panel->findChild<QListWidget*>(QStringLiteral("FList"));
        const auto items = l->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        l->setCurrentItem(items.first());
    }
    // Reads the table directly and not through the panel, so it shows what was really stored. The
    // master's UID is part of the condition, as a name alone need not be unique.
    QByteArray stored(const QString& name) {
        return db()
            .scalar(QStringLiteral("SELECT FileData FROM tblKartOpObj WHERE UID_MainTab = ? AND FileName = ?"),
                    {uid, name})
            .toByteArray();
    }
    // Counts the attachments of all records, not just those of the current master.
    int rows() { return db().scalar(QStringLiteral("SELECT count(*) FROM tblKartOpObj")).toInt(); }
    static void touchLater(const QString& path, const QByteArray& data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
        // Written data still in the buffer would be flushed on close and move the time back to now.
        f.flush();
        // A time 5 seconds ahead makes the copy differ from the moment it was opened even when the
        // whole test runs within one tick of the file clock.
        f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    }

    std::unique_ptr<ProgramHarness> harness;
    // Borrowed from the harness and not to be deleted here.
    TMyDB* module = nullptr;
    std::unique_ptr<TDataSet> master;
    std::unique_ptr<TF_DBObject> panel;
    QString uid;
    QList<QUrl> opened;
    QTemporaryDir src;
};

TEST_F(DBObjectTest, AttachOpenChangeAndSaveBack) {
    panel->RefreshFileList();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(panel->InfoText(), QStringLiteral("Lista zbiorów załadowana. (0)"));

    // The second file no longer exists: the first and the third are stored, nothing for the second.
    panel->AddFiles({file(QStringLiteral("rysunek.txt"), "wersja 1"), src.filePath(QStringLiteral("brak.pdf")),
                     file(QStringLiteral("żółty plik.txt"), "zażółć")});
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("rysunek.txt"), QStringLiteral("żółty plik.txt")}));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(panel->InfoText(), QStringLiteral("OK"));
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT FileIcon FROM tblKartOpObj LIMIT 1")).toByteArray().isEmpty());

    // Adding a file of a listed name replaces the stored contents; it is listed once.
    panel->AddFiles({file(QStringLiteral("rysunek.txt"), "wersja 2")});
    EXPECT_EQ(listed().size(), 2);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(stored(QStringLiteral("rysunek.txt")), QByteArray("wersja 2"));

    // Opened through the desktop from the private folder, under its own name.
    select(QStringLiteral("rysunek.txt"));
    panel->OpenSelected();
    ASSERT_EQ(opened.size(), 1);
    const QString path = opened.first().toLocalFile();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("rysunek.txt"));
    // The canonical path resolves links in the temporary folder's name, and the added slash keeps
    // a neighbouring folder with the same beginning from matching.
    EXPECT_TRUE(path.startsWith(QDir(panel->TempFolder()).canonicalPath() + QLatin1Char('/')));
    // Masks out the group's and others' read and enter bits; an empty result means the owner alone
    // can list or enter the folder.
    EXPECT_EQ(QFileInfo(panel->TempFolder()).permissions() &
                  (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::ExeOther | QFileDevice::ExeGroup),
              QFileDevice::Permissions());
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("wersja 2"));
    copy.close();

    // Nothing changed: nothing is written.
    EXPECT_EQ(panel->CheckOpenedFiles(), 0);
    // The user edits and saves in the desktop's program: the change goes back to the database.
    touchLater(path, "wersja 3 z edytora");
    EXPECT_EQ(panel->CheckOpenedFiles(), 1);
    EXPECT_EQ(stored(QStringLiteral("rysunek.txt")), QByteArray("wersja 3 z edytora"));
    EXPECT_TRUE(panel->InfoText().contains(QStringLiteral("Zapisano zmiany pliku 'rysunek.txt'")));

    // Someone else changed the row meanwhile: their version is kept and the user is told.
    auto other = openSecond();
    // Both the contents and Aktualizacja change over another connection, so the row no longer
    // matches what the panel last wrote.
    other->exec(QStringLiteral("UPDATE tblKartOpObj SET FileData = 'cudza', Aktualizacja = Aktualizacja + "
                               "interval '1 second' WHERE FileName = 'rysunek.txt'"));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::WriteOnly | QIODevice::Truncate));
    again.write("wersja 4");
    again.flush();
    // Ten seconds, against the five of touchLater, so the file counts as changed once more after
    // the earlier save.
    again.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    again.close();
    // The result counts files written back, not files found changed, so a refused one gives 0.
    EXPECT_EQ(panel->CheckOpenedFiles(), 0);
    EXPECT_EQ(stored(QStringLiteral("rysunek.txt")), QByteArray("cudza"));
    EXPECT_TRUE(panel->InfoText().contains(QStringLiteral("innego użytkownika")));
}

TEST_F(DBObjectTest, StoredNamesNeverLeaveThePrivateFolder) {
    const QString root = QDir(panel->TempFolder()).canonicalPath();
    // The part after the last slash or backslash is kept, so "a\..\..\b.doc" gives "b.doc". Where
    // nothing usable remains, as with "katalog/", ".." or bare control characters, the name
    // becomes "plik".
    const struct {
        const char* stored;
        const char* base;
    } names[] = {
        {"../../x", "x"},     {"/etc/passwd", "passwd"}, {"..", "plik"},       {"a\\..\\..\\b.doc", "b.doc"},
        {"katalog/", "plik"}, {"\n\t", "plik"},          {"ok.pdf", "ok.pdf"}, {"../..", "plik"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.stored);
        const QString p = panel->TempPathFor(QString::fromUtf8(n.stored));
        EXPECT_TRUE(p.startsWith(root + QLatin1Char('/')));
        EXPECT_EQ(QFileInfo(p).fileName(), QString::fromUtf8(n.base));
        // Dropping the last part of the file's folder must give the root, so each copy sits in a
        // subfolder exactly one level down. canonicalPath() is empty for a folder that does not
        // exist, so TempPathFor has to create it.
        EXPECT_EQ(QFileInfo(p).dir().canonicalPath().section(QLatin1Char('/'), 0, -2), root);
    }

    // A row whose name was written by some other program is opened inside the folder all the same.
    db().exec(QStringLiteral("INSERT INTO tblKartOpObj (UID_MainTab, FileName, FileIcon, FileData) "
                             "VALUES (?, '../../x', '\\x00', 'zawartość')"),
              {uid});
    panel->RefreshFileList();
    select(QStringLiteral("../../x"));
    panel->OpenSelected();
    ASSERT_EQ(opened.size(), 1);
    const QString path = opened.first().toLocalFile();
    EXPECT_TRUE(path.startsWith(root + QLatin1Char('/')));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("x"));
    // This is where the stored name would lead if it were joined to the root as it stands.
    EXPECT_FALSE(QFileInfo::exists(QDir(root).filePath(QStringLiteral("../../x"))));
}

TEST_F(DBObjectTest, ButtonsWithoutASelectionDoNothingAndDeleteRemoves) {
    panel->RefreshFileList();
    panel->AddFiles({file(QStringLiteral("a.txt"), "A"), file(QStringLiteral("b.txt"), "B")});
    int saves = 0;
    // Counts the questions as well as answering them, so the test can tell that without a
    // selection the user is not even asked for a file name.
    DesktopAnswerHooks().saveFile = [&](const QString&) {
        ++saves;
        return src.filePath(QStringLiteral("zapisany.txt"));
    };
    panel->findChild<QListWidget*>(QStringLiteral("FList"))->setCurrentItem(nullptr);
    panel->OpenSelected();
    panel->SaveSelected();
    panel->DeleteSelected();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(rows(), 2);

    select(QStringLiteral("b.txt"));
    panel->SaveSelected();
    QFile saved(src.filePath(QStringLiteral("zapisany.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("B"));

    // A preview leaves no copy behind.
    const int before = int(QDir(panel->TempFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    panel->PreviewSelected();
    EXPECT_EQ(panel->InfoText(), QStringLiteral("Bieżący plik: 'b.txt'"));
    EXPECT_EQ(QDir(panel->TempFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), before);

    // Still acts on b.txt, the item selected before saving and previewing.
    panel->DeleteSelected();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(rows(), 1);

    // The files belong to their record: another item lists none, and an empty master disables the panel.
    master->setSQL(QStringLiteral("SELECT * FROM tblKartOp WHERE Indeks = 'ZOLW'"));
    master->open();
    panel->RefreshFileList();
    // The row of a.txt is still in the table, so the empty list comes from the change of master.
    EXPECT_TRUE(listed().isEmpty());
    master->setSQL(QStringLiteral("SELECT * FROM tblKartOp WHERE false"));
    master->open();
    panel->RefreshFileList();
    EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("ObjViewPanel"))->isEnabled());
}

TEST_F(DBObjectTest, EmbedsIntoTheHostsPanel) {
    QWidget host;
    // EmbedInto makes the host the parent, and a Qt parent deletes its children. The unique_ptr
    // therefore has to let go first, or the panel would be deleted twice.
    TF_DBObject* form = panel.release();
    form->EmbedInto(&host);
    EXPECT_EQ(form->parentWidget(), &host);
    // A window() equal to the host proves the list is now inside it and no longer in a window of
    // the panel's own.
    EXPECT_EQ(host.findChild<QListWidget*>(QStringLiteral("FList"))->window(), &host);
    EXPECT_NE(host.findChild<QWidget*>(QStringLiteral("InfoPan")), nullptr);
}

} // namespace
