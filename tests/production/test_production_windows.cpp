// The production windows as widgets against the real server: the register's pages, summary and attachments, the
// issue dialog's entries and keys, the customer order turned into a production order, and a cost calculation made
// while the list is filtered.
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_KalkC.h"
#include "FU_KosztyFK.h"
#include "FU_PP_ZamToZlec.h"
#include "FU_Search.h"
#include "FU_SelectPozDoZam.h"
#include "FU_TworzDokumentRozch.h"
#include "FU_tsl_NryZlecen.h"
#include "FU_tsl_SzablonReceptury.h"
#include "ProductionFixture.h"
#include "ProgramHarness.h"
#include "TypedDates.h"
#include "U_DateField.h"
#include "U_Globals.h"
#include "U_ProductionWindows.h"
#include "U_ProdukcjaDb.h"
#include "U_RegPrefs.h"
#include "U_StockWindowHooks.h"
#include "U_SysVars.h"
#include "ZorvEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

using namespace kalvero;
using namespace kalvero::test;

// Drives the production windows as widgets on a real database and checks what they show, ask and
// write. A test usually prepares rows through the fixture, calls start() to log the program in on
// a fixed day, opens a window and works it through edits, navigator buttons and keys. Message
// boxes are not shown to anyone: their texts gather in harness->dialogs and harness->answer
// decides the reply. start() is separate from SetUp so that a test can change the database before
// the login. TearDown takes the program down before the base fixture.
class ProductionWindows : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        // Attachments are directed to a temporary folder, and this is stored before start() so
        // that the program has the path from its login on.
        db().exec(QStringLiteral("UPDATE toolSysVars SET VAR_ValueT = ? WHERE VAR_Group = 'Zlecenia' AND "
                                 "VAR_Name = 'SciezkaDokum'"),
                  {m_docs.path()});
    }
    void start() {
        // The clock is set before the program exists. Results depend on the day, for example the
        // prefix 20260310 in the names of copied attachments.
        Clock::setFixedNow(QDateTime(day(3, 10), QTime(12, 0)));
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        harness->ProgramHooks();
        InstallProductionWindows();
        G().DataPracy = day(3, 10);
    }
    void TearDown() override {
        // The program goes first, while the clock and the fixture's database are still there. The
        // pointer is empty when a test did not call start(), and reset() then does nothing.
        // Clearing the clock keeps the fixed day from reaching later tests.
        harness.reset();
        Clock::setFixedNow({});
        ProductionTest::TearDown();
    }
    static void show(QWidget* w) {
        w->resize(900, 620);
        w->show();
        QApplication::setActiveWindow(w);
        // Lets the pending show and layout events run before the test reads or clicks the widgets.
        QApplication::processEvents();
    }
    QString plik(const QString& name, const QByteArray& data) {
        QFile f(m_src.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        // The file is closed and its data written out when f is destroyed on return. Opening for
        // writing truncates, so calling this again with the same name replaces the content.
        return f.fileName();
    }
    std::unique_ptr<ProgramHarness> harness;
    // Two folders, so that a source picked by the user cannot be mistaken for the copy the program
    // makes among the documents.
    QTemporaryDir m_docs, m_src;
};

TEST_F(ProductionWindows, TheRegisterShowsItsPagesSummaryAndAttachedFiles) {
    const QString uid = zlecenie(QStringLiteral("ZP/7"));
    const QString rw = doc(1, 213, day(3, 2).toString(Qt::ISODate));
    const QString l = line(rw, QStringLiteral("A"), QStringLiteral("20"));
    line(rw, QStringLiteral("B"), QStringLiteral("2.5"));
    // The order's number on the lines is what ties this issue to the order. The summary then adds
    // both quantities, 20 + 2.5 = 22,500, as issued.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET NrZlecenia = 'ZP/7' WHERE UID_MainTab = ?"), {rw});
    db().exec(QStringLiteral("INSERT INTO tslNryZlecenPrzestoje (UID_MainTab, Symbol, Opis, DataOd, DataDo) VALUES "
                             "(?, 'AW', 'Awaria pieca', '2026-03-03 08:00', '2026-03-03 10:30')"),
              {uid});
    Q_UNUSED(l);
    db().exec(QStringLiteral("INSERT INTO tblPracownicy (UID, Nazwisko, Imie) VALUES ('{PR-1}', 'Kowalski', 'Jan')"));
    db().exec(QStringLiteral("UPDATE tslNryZlecen SET UID_Pracownika = '{PR-1}' WHERE UID = ?"), {uid});
    start();
    TF_tsl_NryZlecen w;
    show(&w);
    w.EdOdbiorca()->setText(QStringLiteral("5"));
    // setText does not emit editingFinished, so the signal that makes the window read the client
    // is sent by hand.
    emit w.EdOdbiorca()->editingFinished();
    EXPECT_EQ(w.IDOdbiorcy(), 5);
    ASSERT_EQ(w.ZlecDataSet()->recordCount(), 1);
    EXPECT_EQ(w.ZlecenieUID(), uid);
    // The summary is filled in after the list, so the check runs the event loop and retries until
    // the text appears.
    QTRY_COMPARE(w.LabPodsumowanieInfo()->text(),
                 QStringLiteral("Ogółem: Przych.: 0,000. Rozch.: 22,500. Sprzedaż: 0,000"));
    SaveScreenshot(&w, QStringLiteral("zlecenia_1"));
    // The foreman is shown by name; Delete in his edit takes him off the order being edited.
    QLineEdit* majster = w.findChild<QLineEdit*>(QStringLiteral("edMajster"));
    EXPECT_EQ(majster->text(), QStringLiteral("Kowalski Jan"));
    w.NavMain()->BtnClick(navbEDIT);
    ASSERT_TRUE(w.ZlecDataSet()->isEditing());
    QTest::keyClick(majster, Qt::Key_Delete);
    // The key changes just the record in editing; the cancel that follows discards it and the
    // order keeps its foreman.
    EXPECT_TRUE(w.ZlecDataSet()->fieldByName(QStringLiteral("UID_Pracownika")).isNull());
    EXPECT_TRUE(majster->text().isEmpty());
    w.NavMain()->BtnClick(navbCANCEL);
    ASSERT_FALSE(w.ZlecDataSet()->isEditing());

    // A client that does not exist means every client, and no new order can be added.
    w.EdOdbiorca()->setText(QStringLiteral("999"));
    emit w.EdOdbiorca()->editingFinished();
    EXPECT_EQ(w.IDOdbiorcy(), -1);
    EXPECT_EQ(w.ZlecDataSet()->recordCount(), 1);
    // Unchecked "tylko bieżące" shows the archived orders only.
    w.TylkoBiezace()->click();
    // The one order here is not archived, so the list becomes empty. That also sets up the next
    // check: sorting an empty list ends with a message.
    EXPECT_EQ(w.ZlecDataSet()->recordCount(), 0);
    w.SortujWg(1);
    EXPECT_EQ(harness->dialogs.last(), QStringLiteral("Nie ma żadnych rekordów do sortowania!"));
    w.TylkoBiezace()->click();
    ASSERT_EQ(w.ZlecDataSet()->recordCount(), 1);
    // A title click sorts by its column, the next one the other way.
    w.SortujWg(1);
    // The sort refused a moment ago on the empty list must not count as the first click, otherwise
    // this one would already give the descending order.
    EXPECT_EQ(w.ZlecDataSet()->sort().toLower(), QStringLiteral("nrzlecenia asc"));
    w.SortujWg(1);
    EXPECT_EQ(w.ZlecDataSet()->sort().toLower(), QStringLiteral("nrzlecenia desc"));
    EXPECT_EQ(w.KolumnaSortu(), 1);

    w.PageCtrl()->setCurrentIndex(1);
    ASSERT_EQ(w.SzczDataSet()->recordCount(), 1);
    // On this page the summary concerns the current item. That is P, while the issue above moved A
    // and B, hence zeros.
    QTRY_COMPARE(w.LabPodsumowanieInfo()->text(),
                 QStringLiteral("Bieżący indeks: Przych.: 0,000. Rozch.: 0,000. Sprzedaż: 0,000"));
    const QString jednostkowa = w.findChild<QLabel*>(QStringLiteral("lblDivInfo"))->text();
    // Just the format is checked, a number with a decimal comma and three places, not its value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Ilość jednostkowa: \\d+,\\d{3}$")).match(jednostkowa).hasMatch())
        << jednostkowa.toStdString();
    EXPECT_EQ(w.ListReceptura()->currentData().toString(), recepturaUID());
    SaveScreenshot(&w, QStringLiteral("zlecenia_2"));
    // Enter in the item edit finds the one item whose code holds the text.
    w.NavDetail()->BtnClick(navbADD);
    ASSERT_TRUE(w.SzczDataSet()->isEditing());
    QLineEdit* edIndeks = w.findChild<QLineEdit*>(QStringLiteral("EdIndeks"));
    edIndeks->setText(QStringLiteral("b"));
    QTest::keyClick(edIndeks, Qt::Key_Return);
    EXPECT_EQ(w.SzczDataSet()->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("B"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("labNazwaIndeksu"))->text(), QStringLiteral(" Towar B"));
    w.NavDetail()->BtnClick(navbCANCEL);
    ASSERT_EQ(w.SzczDataSet()->recordCount(), 1);
    // The items exported under the order's number.
    QString csv;
    // The suggested name comes from the order's number with the slash replaced, ZP/7 giving
    // Zlecenie_ZP_7. The callback takes the place of the save dialog: it gets that name, returns
    // the full path and keeps it for reading the file back.
    EXPECT_EQ(w.ZapiszDoCSV(1,
                            [&](const QString&, const QString& name) {
                                csv = m_src.filePath(name + QStringLiteral(".csv"));
                                return csv;
                            }),
              QStringLiteral("Zlecenie_ZP_7"));
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csvFile.readAll()).contains(QStringLiteral("Wyrób P")));
    w.PageCtrl()->setCurrentIndex(2);
    EXPECT_EQ(w.PrzestDataSet()->recordCount(), 1);
    EXPECT_EQ(w.LabPodsumowanieInfo()->text(), QStringLiteral("... podsumowanie niedostępne ..."));
    SaveScreenshot(&w, QStringLiteral("zlecenia_3"));

    // Files of the current item: copied under the date and the item, a second copy of the same name asks first.
    w.PageCtrl()->setCurrentIndex(3);
    const QString zrodlo = plik(QStringLiteral("rysunek.pdf"), "v1");
    // The hook answers in place of the file dialog. It refers to zrodlo, a local of this test,
    // which is why the hooks are cleared at the end.
    DesktopAnswerHooks().chooseFile = [&](const FileQuestion&, QString*) { return zrodlo; };
    w.NavDokumenty()->BtnClick(navbADD);
    ASSERT_TRUE(w.DokDataSet()->isEditing());
    w.findChild<QPushButton*>(QStringLiteral("btnLoad"))->click();
    // Day of the fixed clock, item code and source file name. The description is proposed from the
    // file name without its extension.
    const QString nazwa = QStringLiteral("20260310_P_rysunek.pdf");
    EXPECT_EQ(w.DokDataSet()->fieldByName(QStringLiteral("FileName")).asString(), nazwa);
    EXPECT_EQ(w.DokDataSet()->fieldByName(QStringLiteral("Opis")).asString(), QStringLiteral("rysunek"));
    w.NavDokumenty()->BtnClick(navbUPDATE);
    ASSERT_FALSE(w.DokDataSet()->isEditing());
    EXPECT_TRUE(QFile::exists(QDir(m_docs.path()).filePath(nazwa)));
    QFile::remove(zrodlo);
    // A source of the same name with new content: its target name collides with the first copy,
    // and "v2" later tells which of the two is in the folder.
    plik(QStringLiteral("rysunek.pdf"), "v2");
    harness->answer = [](int, const QString&, int) { return int(mrNo); };
    w.NavDokumenty()->BtnClick(navbADD);
    w.findChild<QPushButton*>(QStringLiteral("btnLoad"))->click();
    EXPECT_TRUE(harness->dialogs.last().contains(QStringLiteral("Zastąpić")))
        << harness->dialogs.join('|').toStdString();
    // Declining leaves the new record in editing with no file name, so the same button can be
    // pressed again for it after the answer changes.
    EXPECT_TRUE(w.DokDataSet()->fieldByName(QStringLiteral("FileName")).isNull()) << "declined: nothing copied";
    harness->answer = [](int, const QString&, int) { return int(mrYes); };
    w.findChild<QPushButton*>(QStringLiteral("btnLoad"))->click();
    // Set after the file was loaded, since loading fills in the description itself.
    w.DokDataSet()->fieldByName(QStringLiteral("Opis")).setValue(QStringLiteral("druga"));
    w.NavDokumenty()->BtnClick(navbUPDATE);
    // Both records now name one file on disk; the deletions further down depend on this.
    ASSERT_EQ(w.DokDataSet()->recordCount(), 2);
    SaveScreenshot(&w, QStringLiteral("zlecenia_4"));
    QFile kopia(QDir(m_docs.path()).filePath(nazwa));
    ASSERT_TRUE(kopia.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopia.readAll(), QByteArray("v2"));
    kopia.close();
    QString otwarty;
    DesktopAnswerHooks().openUrl = [&](const QUrl& u) {
        otwarty = u.toLocalFile();
        return true;
    };
    w.OtworzPlik();
    EXPECT_EQ(otwarty, QDir(m_docs.path()).filePath(nazwa));
    // Deleting one row keeps the file another row still names; deleting the last removes it.
    harness->answer = [](int, const QString&, int) { return int(mrYes); };
    w.NavDokumenty()->BtnClick(navbDELETE);
    ASSERT_EQ(w.DokDataSet()->recordCount(), 1);
    EXPECT_TRUE(QFile::exists(QDir(m_docs.path()).filePath(nazwa)));
    // No other record names the file any more, so this deletion has to take the file with it.
    w.NavDokumenty()->BtnClick(navbDELETE);
    EXPECT_EQ(w.DokDataSet()->recordCount(), 0);
    EXPECT_FALSE(QFile::exists(QDir(m_docs.path()).filePath(nazwa)));
    // A stored name whose file is missing is refused with the message.
    db().exec(QStringLiteral("INSERT INTO tslNryZlecenDok (UID_MainTab, WK, Indeks, Opis, FileName) VALUES "
                             "(?, 1, 'P', 'x', 'brak.pdf')"),
              {uid});
    // The record was inserted past the window, so the list has to be read again before the file
    // can be opened.
    w.PobierzDokumenty();
    // Emptied so that an empty value afterwards proves the openUrl hook was not called for the
    // missing file.
    otwarty.clear();
    w.OtworzPlik();
    EXPECT_TRUE(otwarty.isEmpty());
    EXPECT_EQ(harness->dialogs.last(), QStringLiteral("Plik nie istnieje lub nie masz dostępu"));
    // The hooks are global and hold references to locals of this test, so they are cleared before
    // those go out of scope.
    DesktopAnswerHooks() = {};
}

TEST_F(ProductionWindows, TheIssueDialogStartsCleanAndEnterSavesOnlyWhenSaveIsEnabled) {
    const QString uid = zlecenie(QStringLiteral("ZP/7"));
    // An order with a header and no items, so there is no recipe to take materials from.
    db().exec(QStringLiteral("INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, "
                             "Waluta) VALUES ('{ZL-PUSTE}', 1, 'ZP/8', 'Puste', current_date, 5, 'ZŁ')"));
    start();
    EXPECT_TRUE(OperacjeDokumentuZewnetrzne().contains(QStringLiteral("miRozchodSurowcowDoPW")));
    auto* w = new TF_TworzDokumentRozch;
    show(w);
    // The last argument chooses between the materials of the whole order (true) and those of the
    // one product (false). For ZP/7 the two rows are A and B.
    w->UstawDlaZlecenia(uid, 1, QStringLiteral("P"), true);
    ASSERT_EQ(w->ListView()->topLevelItemCount(), 2);
    EXPECT_TRUE(w->BtnSave()->isEnabled());
    auto* info = w->findChild<QLabel*>(QStringLiteral("labInfo"));
    ASSERT_TRUE(info);
    // isVisible() is false for any child of a hidden window, so this says something about the
    // label just because the dialog has been shown.
    EXPECT_FALSE(info->isVisible());
    SaveScreenshot(w, QStringLiteral("rozchod_zlecenie"));

    // The same dialog entered again for an order without materials: no earlier rows, no target document, and a
    // sentence that says why the list is empty and where recipes are entered.
    w->UstawDlaZlecenia(QStringLiteral("{ZL-PUSTE}"), 1, QStringLiteral("P"), true);
    EXPECT_EQ(w->ListView()->topLevelItemCount(), 0);
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(info->text().contains(QStringLiteral("nie mają receptur"))) << info->text().toStdString();
    SaveScreenshot(w, QStringLiteral("rozchod_zlecenie_bez_receptury"));
    EXPECT_TRUE(w->DokUID().isEmpty());
    EXPECT_FALSE(w->BtnSave()->isEnabled());
    // Enter in the list saves like the button, so it has to respect the button's disabled state;
    // otherwise a document without lines could be started.
    QTest::keyClick(w->ListView(), Qt::Key_Return);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE Opis LIKE 'Zlecenie:%'")).toInt(), 0)
        << "Enter with a disabled save writes nothing";
    EXPECT_TRUE(w->isVisible());

    // The rows have to come back in full, with nothing left of the empty order entered in between.
    w->UstawDlaZlecenia(uid, 1, QStringLiteral("P"), true);
    ASSERT_EQ(w->ListView()->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        w->ListView()->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // A quantity above the limit is cut to it, a text that is no number becomes 0.
    w->ListView()->setCurrentItem(w->ListView()->topLevelItem(1));
    w->EdRozchod()->setText(QStringLiteral("7"));
    emit w->EdRozchod()->editingFinished();
    // The limit of B is 5,000, so the 7 typed is cut to it. Column 4 holds the quantity that will
    // be issued.
    EXPECT_EQ(w->ListView()->topLevelItem(1)->text(4), QStringLiteral("5,000"));
    w->EdRozchod()->setText(QStringLiteral("abc"));
    emit w->EdRozchod()->editingFinished();
    EXPECT_EQ(w->ListView()->topLevelItem(1)->text(4), QStringLiteral("0,000"));
    // A value within the limit, so that the refusal of B below comes from the stock and not from
    // the dialog's own correction.
    w->EdRozchod()->setText(QStringLiteral("1,5"));
    emit w->EdRozchod()->editingFinished();
    // Meanwhile another issue takes almost all of B: its line is refused and reported, A is still written.
    line(doc(1, 201, day(3, 9).toString(Qt::ISODate)), QStringLiteral("B"), QStringLiteral("999"));
    QTest::keyClick(w->ListView(), Qt::Key_Return);
    // The new document is recognised by its description, which begins with the order's number.
    const int nrDok =
        db().scalar(QStringLiteral("SELECT Nr_Dokum FROM tblDokTrans WHERE Opis LIKE 'Zlecenie: ZP/7%'")).toInt();
    EXPECT_TRUE(
        harness->dialogs.contains(QStringLiteral("Powstał dokument o numerze %1, sprawdź jego zawartość").arg(nrDok)))
        << harness->dialogs.join('|').toStdString();
    EXPECT_TRUE(harness->dialogs.join('|').contains(QStringLiteral("Problem z dodaniem indeksu: B, naciśnij aby "
                                                                   "kontynuować")));
    // Both stocks start from 1000. A loses the 20 issued here; B has 1000 - 999 = 1 left, less
    // than the 1,5 asked, so its line fails without undoing the line of A.
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("980"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("B")), QStringLiteral("1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = "
                                         "l.UID_MainTab WHERE h.Opis LIKE 'Zlecenie: ZP/7%' AND l.Indeks = 'A'"))
                  .toInt(),
              1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = "
                                         "l.UID_MainTab WHERE h.Opis LIKE 'Zlecenie: ZP/7%' AND l.Indeks = 'B'"))
                  .toInt(),
              0);
    // The dialog closes while the event loop runs, so the test waits until it is hidden before
    // deleting it.
    QTRY_VERIFY(!w->isVisible());
    delete w;
}

// Two users' dialogs offer an order's whole materials; the one who saves second is told that the other issued them
// meanwhile and writes none. One product's materials issued again from the item's dialog are meant, and go in.
TEST_F(ProductionWindows, TheIssueDialogSaysAnotherUserIssuedTheMaterialsMeanwhile) {
    const QString uid = zlecenie(QStringLiteral("ZP/7"));
    start();
    // Despite its name this sends nothing: it opens the dialog, ticks the rows and returns it
    // unsaved. The test presses Enter later, which leaves room for another issue in between. The
    // caller deletes the dialog.
    auto wyslij = [&](bool caleZlecenie) {
        auto* w = new TF_TworzDokumentRozch;
        show(w);
        w->UstawDlaZlecenia(uid, 1, QStringLiteral("P"), caleZlecenie);
        EXPECT_EQ(w->ListView()->topLevelItemCount(), 2);
        for (int i = 0; i < w->ListView()->topLevelItemCount(); ++i)
            w->ListView()->topLevelItem(i)->setCheckState(0, Qt::Checked);
        return w;
    };
    auto wydanoA = [&] {
        // Sums A over the documents that carry the order's number, whoever wrote them. trim_scale
        // drops trailing zeros, so the result compares as "20" whatever scale the column has.
        return db()
            .scalar(QStringLiteral("SELECT trim_scale(sum(IloscBrutto))::text FROM tblDokTransSzcz "
                                   "WHERE NrZlecenia = 'ZP/7' AND Indeks = 'A'"))
            .toString();
    };
    // Opened before the other issue is written, so it still offers the full 20 of A. The other way
    // round there would be no conflict to report.
    TF_TworzDokumentRozch* drugi = wyslij(true);
    // Another user's issue of the whole order goes in first.
    ProdukcjaDb::TNaglowekRozchodu n;
    n.uid = QStringLiteral("{RW-INNY}");
    n.nrMag = 1;
    n.kodDok = 213;
    n.data = day(3, 2);
    n.idOdbiorcy = 5;
    n.waluta = QStringLiteral("ZŁ");
    n.nrZlecenia = QStringLiteral("ZP/7");
    // The header goes in before the lines, which refer to it by its uid.
    ProdukcjaDb::ZalozNaglowekRozchodu(db(), n);
    ProdukcjaDb::DodajTowaryZlecenia(db(), n.uid, {{1, QStringLiteral("A"), QStringLiteral("20")}}, n.nrZlecenia, {});
    harness->dialogs.clear();
    QTest::keyClick(drugi->ListView(), Qt::Key_Return);
    const QString d = harness->dialogs.join(u'|');
    // The other user took 20 of the 20 needed, so 0 remains while the dialog still asks for 20.
    // The message has to carry both figures.
    EXPECT_TRUE(d.contains(QStringLiteral("Problem z dodaniem indeksu: A, naciśnij aby kontynuować\nMateriał A wydał "
                                          "w międzyczasie inny użytkownik: do wydania pozostało 0, wydajesz 20.")))
        << d.toStdString();
    // Still the other user's 20; a second issue written by mistake would make it 40.
    EXPECT_EQ(wydanoA(), QStringLiteral("20"));
    QTRY_VERIFY(!drugi->isVisible());
    delete drugi;

    // Opened for the one product, the dialog may exceed what the order still needs: the same 20
    // goes in again and the sum becomes 40.
    TF_TworzDokumentRozch* wyrob = wyslij(false);
    QTest::keyClick(wyrob->ListView(), Qt::Key_Return);
    EXPECT_EQ(wydanoA(), QStringLiteral("40"));
    QTRY_VERIFY(!wyrob->isVisible());
    delete wyrob;
}

// A header the database refuses: the dialog says so with the database's own reason, writes nothing and closes.
TEST_F(ProductionWindows, TheIssueDialogSaysWhyTheDatabaseRefusedTheHeader) {
    const QString uid = zlecenie(QStringLiteral("ZP/7"));
    // The currency may be among the fixture's rows already, and then the insert is skipped instead
    // of failing.
    db().exec(QStringLiteral("INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') ON CONFLICT DO NOTHING"));
    start();
    // The session's currency is one the document needs a rate for, and the dialog gives none.
    SysVars->WAL = QStringLiteral("EUR");
    auto* w = new TF_TworzDokumentRozch;
    show(w);
    w->UstawDlaZlecenia(uid, 1, QStringLiteral("P"), true);
    ASSERT_EQ(w->ListView()->topLevelItemCount(), 2);
    w->ListView()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    harness->dialogs.clear();
    QTest::keyClick(w->ListView(), Qt::Key_Return);
    // Exactly one message: after a refused header no line may be tried, so no "Problem z dodaniem
    // indeksu" follows. The ASSERT also protects first() from an empty list.
    ASSERT_EQ(harness->dialogs.size(), 1) << harness->dialogs.join(u'|').toStdString();
    EXPECT_EQ(harness->dialogs.first(), QStringLiteral("Nie udało się założyć główki dokumentu magazynowego, anulowano "
                                                       "operację\nDokument w walucie EUR musi mieć kurs waluty."));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE Opis LIKE 'Zlecenie:%'")).toInt(), 0);
    QTRY_VERIFY(!w->isVisible());
    delete w;
}

// A line the database refuses for its quantity (a text that is no number became 0): the dialog shows the database's
// reason naming the line, writes no line of nothing and keeps the other line.
TEST_F(ProductionWindows, TheIssueDialogShowsWhyTheDatabaseRefusedAQuantity) {
    const QString uid = zlecenie(QStringLiteral("ZP/7"));
    start();
    auto* w = new TF_TworzDokumentRozch;
    show(w);
    w->UstawDlaZlecenia(uid, 1, QStringLiteral("P"), true);
    ASSERT_EQ(w->ListView()->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        w->ListView()->topLevelItem(i)->setCheckState(0, Qt::Checked);
    w->ListView()->setCurrentItem(w->ListView()->topLevelItem(1));
    w->EdRozchod()->setText(QStringLiteral("abc"));
    emit w->EdRozchod()->editingFinished();
    // Confirms the starting point: the dialog itself turned the text into 0 and left the row
    // ticked, so it is the database that has to refuse it.
    ASSERT_EQ(w->ListView()->topLevelItem(1)->text(4), QStringLiteral("0,000"));
    harness->dialogs.clear();
    QTest::keyClick(w->ListView(), Qt::Key_Return);
    const QString d = harness->dialogs.join(u'|');
    EXPECT_TRUE(d.contains(QStringLiteral("Problem z dodaniem indeksu: B, naciśnij aby kontynuować\nPozycja B: "
                                          "nieprawidłowa ilość 0,000")))
        << d.toStdString();
    // string_agg joins the codes of the written lines, so "A" proves in one comparison that A is
    // there once and B is not.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT string_agg(l.Indeks, ',') FROM tblDokTransSzcz l "
                                   "JOIN tblDokTrans h ON h.UID = l.UID_MainTab WHERE h.Opis LIKE 'Zlecenie: ZP/7%'"))
            .toString(),
        QStringLiteral("A"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE IloscBrutto = 0")).toInt(), 0);
    QTRY_VERIFY(!w->isVisible());
    delete w;
}

TEST_F(ProductionWindows, RawMaterialsOfReceiptsGoIntoTheCallersDocument) {
    // A receipt of 4 P on 3 March is the source of the materials; the issue document rw already
    // exists and belongs to the caller.
    const QString pw = doc(1, 114, day(3, 3).toString(Qt::ISODate));
    line(pw, QStringLiteral("P"), QStringLiteral("4"), QStringLiteral("7"));
    const QString rw = doc(1, 213, day(3, 10).toString(Qt::ISODate));
    start();
    auto* w = new TF_TworzDokumentRozch;
    show(w);
    w->UstawSurowceDoPW(rw);
    EXPECT_EQ(w->ListView()->topLevelItemCount(), 0) << "nothing until Odśwież";
    EXPECT_FALSE(w->CbTypDok()->isChecked());
    // The code is found by its stored value and not by its place in the list. The period set
    // below, 1 to 10 March, includes the receipt's day.
    w->ListKodDok()->setCurrentIndex(w->ListKodDok()->findData(114));
    w->EdData()->setDate(day(3, 1));
    w->EdDataDo()->setDate(day(3, 10));
    w->BtnRefresh()->click();
    ASSERT_EQ(w->ListView()->topLevelItemCount(), 2);
    // 4 P at 2 A each make 8,000.
    EXPECT_EQ(w->ListView()->topLevelItem(0)->text(3), QStringLiteral("8,000"));
    SaveScreenshot(w, QStringLiteral("rozchod_surowce"));
    w->findChild<QPushButton*>(QStringLiteral("btnSelectAll"))->click();
    w->BtnSave()->click();
    // The lines have to land in the document given to UstawSurowceDoPW. The stock of A follows,
    // 1000 - 8 = 992.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {rw}).toInt(),
              2);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("992"));
    delete w;
}

TEST_F(ProductionWindows, ACustomerOrderBecomesAProductionOrderAndErrorsKeepTheDialogOpen) {
    start();
    int odswiezenia = 0;
    // The hook stands for re-reading the list of customer orders and counts the calls. It refers
    // to a local counter, so it is cleared at the end of the test.
    TF_PP_ZamToZlec::PobierzZamowienia() = [&] { ++odswiezenia; };
    auto* w = new TF_PP_ZamToZlec;
    show(w);
    EXPECT_FALSE(w->BtnPrzeksztalc()->isEnabled());
    // 14 is the number of days for delivery: counted from 1 March it gives 15 March as the date of
    // completion checked below.
    w->UstawZamowienie(zamowienieUID(), 7, QStringLiteral("K/15"), 14, day(3, 1));
    EXPECT_EQ(w->EdNrZlecenia()->text(), QStringLiteral("Nr 1"));
    EXPECT_EQ(w->LblZamInfo()->text(),
              QStringLiteral("7 z dnia %1, zam. klienta: K/15").arg(day(3, 1).toString(QStringLiteral("dd-MM-yyyy"))));
    EXPECT_EQ(w->EdDataReal()->date(), day(3, 15));
    // The box replaces the proposed number "Nr 1" with the customer order's own number, 7.
    w->CbNumerZleceniaZZam()->click();
    EXPECT_EQ(w->EdNrZlecenia()->text(), QStringLiteral("7"));
    // Apostrophes and Polish letters in the name have to reach the table unchanged.
    w->EdNazwaZlec()->setText(QStringLiteral("Chleb 'żytni'"));
    SaveScreenshot(w, QStringLiteral("zam_do_zlecenia"));
    EXPECT_TRUE(w->Przeksztalc());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nazwa FROM tslNryZlecen WHERE NrZlecenia = '7'")).toString(),
              QStringLiteral("Chleb 'żytni'"));
    EXPECT_EQ(odswiezenia, 1);
    delete w;

    // The number taken: told, nothing made, the dialog open.
    w = new TF_PP_ZamToZlec;
    show(w);
    w->UstawZamowienie(zamowienieUID(), 7, QStringLiteral("K/15"), 14, day(3, 1));
    // Number 7 was used up by the order made in the first half of the test.
    w->EdNrZlecenia()->setText(QStringLiteral("7"));
    EXPECT_FALSE(w->Przeksztalc());
    EXPECT_EQ(harness->dialogs.last(), QStringLiteral("Numer zamówienia już został zajęty"));
    EXPECT_TRUE(w->isVisible());
    // A failing procedure (the customer order gone) is shown and the dialog stays; the list is re-read.
    db().exec(QStringLiteral("DELETE FROM tblZamowienia"));
    w->EdNrZlecenia()->setText(QStringLiteral("8"));
    EXPECT_FALSE(w->Przeksztalc());
    EXPECT_EQ(harness->dialogs.last(), QStringLiteral("Nie ma takiego zamówienia."));
    EXPECT_TRUE(w->isVisible());
    // The count rose from 1 to 2 over two refusals, so just one of them re-read the list.
    EXPECT_EQ(odswiezenia, 2);
    delete w;
    TF_PP_ZamToZlec::PobierzZamowienia() = {};
}

// The production order's dates are typed as every date of the program and may stay empty; text that is no date
// is refused naming the caption beside it, stays typed, and makes no order until it is corrected.
TEST_F(ProductionWindows, TheOrderFromACustomerOrderTakesTypedDatesAndRefusesOtherText) {
    start();
    auto* w = new TF_PP_ZamToZlec;
    show(w);
    w->UstawZamowienie(zamowienieUID(), 7, QStringLiteral("K/15"), 14, day(3, 1));
    const std::pair<TDateField*, const char*> fields[] = {
        {w->EdDataRozp(), "Data rozp."}, {w->EdDataZak(), "zakończenia"}, {w->EdDataReal(), "zrealizowania"}};
    const auto orders = [this] { return db().scalar(QStringLiteral("SELECT count(*) FROM tslNryZlecen")).toInt(); };
    // Orders are compared with this starting count, so rows that come from the fixture do not
    // matter.
    const int before = orders();
    for (const auto& [f, label] : fields) {
        // The helper types a series of texts and calls back with the date expected for a readable
        // one, or with the text that was refused. After a refusal the conversion is tried as well
        // and must name the same field again, which makes two messages.
        CheckTypedDates(
            f->edit(), QString::fromUtf8(label), harness->dialogs,
            [&](const char* typed, QDate read) { EXPECT_EQ(f->date(), read) << label << " " << typed; },
            [&](const char* bad) {
                EXPECT_FALSE(w->Przeksztalc()) << label << " " << bad;
                EXPECT_EQ(harness->dialogs.size(), 2) << label << " " << bad << ": said again";
                EXPECT_EQ(orders(), before) << label << " " << bad << ": no order made";
            });
        harness->dialogs.clear();
        // An emptied field is different from a wrong one: no message, and a date that is not
        // valid, which is later stored as NULL.
        TypeIntoDate(f, QString());
        EXPECT_TRUE(harness->dialogs.isEmpty()) << label << ": an empty date is allowed";
        EXPECT_FALSE(f->date().isValid()) << label;
    }
    // Two ways of typing are mixed here, year first and day first, so 5-1-2027 has to be read as 5
    // January.
    TypeIntoDate(w->EdDataRozp(), QStringLiteral("2026-12-20"));
    TypeIntoDate(w->EdDataReal(), QStringLiteral("5-1-2027"));
    w->EdNrZlecenia()->setText(QStringLiteral("Z/typed"));
    ASSERT_TRUE(w->Przeksztalc()) << harness->dialogs.join(u'|').toStdString();
    const DbRow r =
        db().exec(QStringLiteral("SELECT DataRozpoczecia, DataZakonczenia, DataRealizacji FROM tslNryZlecen "
                                 "WHERE NrZlecenia = 'Z/typed'"))
            .value(0);
    EXPECT_EQ(r.value(QStringLiteral("DataRozpoczecia")).toDate(), QDate(2026, 12, 20));
    // The loop above left this field empty, and the conversion must accept that and store no date
    // rather than put today's in.
    EXPECT_TRUE(r.value(QStringLiteral("DataZakonczenia")).isNull()) << "left empty";
    EXPECT_EQ(r.value(QStringLiteral("DataRealizacji")).toDate(), QDate(2027, 1, 5));
}

TEST_F(ProductionWindows, TheMaterialsListKeepsMadeMaterialsTicked) {
    start();
    auto* w = new TF_SelectPozDoZam;
    show(w);
    w->UstawZamowienie(zamowienieUID(), 7);
    ASSERT_EQ(w->Grid()->rowCount(), 3);
    EXPECT_EQ(w->Grid()->item(0, 3)->text(), QStringLiteral("A"));
    EXPECT_EQ(w->Grid()->item(0, 5)->text(), QStringLiteral("20,000"));
    // The argument true does not mean that everything gets ticked: after the call the row of A is
    // expected to be unticked.
    w->WybierzWszystko(true);
    EXPECT_EQ(w->Grid()->item(0, 0)->checkState(), Qt::Unchecked);
    SaveScreenshot(w, QStringLiteral("materialy_zamowienia"));
    delete w;
}

// A per-kilogram recipe of a product without its weight per unit: the materials list tells the user which product
// lacks it and lists nothing, rather than materials of 0.
TEST_F(ProductionWindows, TheMaterialsListTellsWhichProductLacksItsWeight) {
    start();
    // Changed before the list is made. A recipe per kilogram needs the weight of a piece to turn
    // ordered pieces into kilograms, and a weight of 0 counts as not given.
    db().execScript(QStringLiteral("UPDATE tblKartOp SET JM_sp_przelicznik = 0 WHERE Indeks = 'P'; "
                                   "UPDATE tblReceptury SET TypJM = 1 WHERE UID = '{REC-P}'"));
    auto* w = new TF_SelectPozDoZam;
    show(w);
    w->UstawZamowienie(zamowienieUID(), 7);
    EXPECT_EQ(w->Grid()->rowCount(), 0);
    // last() must not be called on an empty list, so the presence of a message is asserted first.
    ASSERT_FALSE(harness->dialogs.isEmpty());
    EXPECT_TRUE(harness->dialogs.last().contains(QStringLiteral("Wyrób P nie ma podanej wagi jednostki")))
        << harness->dialogs.join(u'|').toStdString();
    SaveScreenshot(w, QStringLiteral("materialy_zamowienia_bez_wagi"));
    delete w;
}

TEST_F(ProductionWindows, ACalculationMadeWhileTheListIsFilteredGetsItsOwnLines) {
    bazaFK();
    db().exec(QStringLiteral("INSERT INTO tblKalkC (UID, DataK, WK, Indeks, Nazwa, TypKalkulacji) VALUES "
                             "('{K-A}', current_date, 1, 'A', 'Towar A', 0)"));
    start();
    // The settings are written before the window is created, because it takes the accounting
    // database and the unit from them on opening. "nie liczba" forces the fallback to JednFK,
    // which gives 1.
    WriteRegValue(QStringLiteral("Config"), QStringLiteral("BazaFK"), m_fk);
    WriteRegValue(QStringLiteral("Config"), QStringLiteral("BazaJednFK"), QStringLiteral("nie liczba"));
    WriteRegValue(QStringLiteral("Config"), QStringLiteral("JednFK"), QStringLiteral("1"));
    auto* w = new TF_KalkC;
    show(w);
    EXPECT_EQ(w->XBaza()->currentText(), m_fk);
    EXPECT_EQ(w->JK(), 1) << "a stored unit that is not a number falls back";
    ASSERT_EQ(w->Wykaz()->recordCount(), 2);
    // Only the calculations of A: the first row of the list is calculation A.
    w->Wykaz()->locate({QStringLiteral("UID")}, {QStringLiteral("{K-A}")});
    // The filter follows the item of the current row, which is why calculation A is located first.
    w->TylkoBiezacyIndeks();
    ASSERT_EQ(w->Wykaz()->recordCount(), 1);
    // Remembered so that the test can show at the end that the calculation on the filtered list's
    // first row received no lines.
    const int nrA = int(w->Wykaz()->fieldByName(QStringLiteral("Nr")).asInteger());
    TZorv_DBNav* nav = w->findChild<TZorv_DBNav*>(QStringLiteral("dbNav"));
    nav->BtnClick(navbADD);
    TDataSet* k = w->Wykaz();
    ASSERT_TRUE(k->isEditing());
    // The item typed by its prefix: name and unit come from the card, the production panel and its indicator menu.
    w->findChild<QLineEdit*>(QStringLiteral("edIndeks"))->setText(QStringLiteral("p"));
    k->fieldByName(QStringLiteral("Indeks")).setValue(QStringLiteral("p"));
    // The code is put in both the edit and the field, and the signal is emitted by hand, because
    // setting a text from code does not count as finished editing.
    emit w->findChild<QLineEdit*>(QStringLiteral("edIndeks"))->editingFinished();
    EXPECT_EQ(k->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("Wyrób P"));
    EXPECT_TRUE(w->PanProd()->isVisible());
    ASSERT_EQ(w->MenuWskaznika()->actions().size(), 1);
    EXPECT_EQ(w->MenuWskaznika()->actions().first()->text(), QStringLiteral("Brak wskaźników"));
    k->fieldByName(QStringLiteral("Indeks")).setValue(QStringLiteral("P"));
    k->fieldByName(QStringLiteral("Gramatura")).setValue(QStringLiteral("0.5"));
    k->fieldByName(QStringLiteral("Wsk")).setValue(QStringLiteral("2.5"));
    k->fieldByName(QStringLiteral("Wsk1")).setValue(QStringLiteral("1"));
    k->fieldByName(QStringLiteral("Wsk2")).setValue(QStringLiteral("1"));
    k->fieldByName(QStringLiteral("UID_tblReceptury")).setValue(recepturaUID());
    k->fieldByName(QStringLiteral("NrKosztyFK")).setValue(1);
    k->fieldByName(QStringLiteral("TypKalkulacji")).setValue(0);
    k->fieldByName(QStringLiteral("TypFK")).setValue(1);
    // The identifier is read while the new record is still current. The product P does not fit the
    // filter on A, so after saving the current row cannot be relied on to find it.
    const QString nowy = k->fieldByName(QStringLiteral("UID")).asString();
    nav->BtnClick(navbUPDATE);
    ASSERT_FALSE(k->isEditing()) << harness->dialogs.join('|').toStdString();
    // The number is looked up by the identifier and not taken from the list.
    const int nr = db().scalar(QStringLiteral("SELECT Nr FROM tblKalkC WHERE UID = ?"), {nowy}).toInt();
    auto ile = [&](int n, int typ) {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM tblKalkCszcz WHERE Nr = ? AND Typ = ?"), {n, typ})
            .toInt();
    };
    // Two raw materials, A and B, then two lines of type 5 and one of type 9. The lines of type 7
    // are expected to wait for a recalculation.
    EXPECT_EQ(ile(nr, 1), 2);
    EXPECT_EQ(ile(nr, 5), 2);
    EXPECT_EQ(ile(nr, 7), 0) << "departmental costs only on recalculation";
    EXPECT_EQ(ile(nr, 9), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKalkCszcz WHERE Nr = ?"), {nrA}).toInt(), 0)
        << "the filtered list's first row is left alone";
    // Comparing the first five characters ignores further decimals. The amount is 4,55 of raw
    // materials and 31,48 of type 5 costs, together 36,03; the line of type 9 is not part of it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TKW_m FROM tblKalkC WHERE Nr = ?"), {nr}).toString().left(5),
              QStringLiteral("36.03"));
    // The filter on A hides the new calculation of P, so it is lifted before locating it.
    w->WszystkieKalkulacje();
    ASSERT_TRUE(w->Wykaz()->locate({QStringLiteral("UID")}, {nowy}));
    w->Pages()->setCurrentIndex(2);
    EXPECT_EQ(w->Linie(5)->recordCount(), 2);
    EXPECT_TRUE(w->Suma(5)->text().contains(QStringLiteral("31,48"))) << w->Suma(5)->text().toStdString();
    SaveScreenshot(w, QStringLiteral("kalkulacje_2"));
    w->Pages()->setCurrentIndex(0);
    SaveScreenshot(w, QStringLiteral("kalkulacje_1"));

    // The full recalculation meets the unknown account of type 7: shown, and nothing of it is kept.
    EXPECT_FALSE(w->Przelicz(0));
    // The message joins the name of the cost line with the evaluator's reason. The two
    // raw-material lines counted next show that the earlier calculation survived the failed one.
    EXPECT_EQ(harness->dialogs.last(), QStringLiteral("Wydział: Nieznane konto: 999"));
    EXPECT_EQ(ile(nr, 1), 2);
    // Approval makes it read-only: recalculation does nothing.
    harness->answer = [](int, const QString&, int) { return int(mrYes); };
    EXPECT_TRUE(w->Zatwierdz());
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Zatw FROM tblKalkC WHERE Nr = ?"), {nr}).toBool());
    // Once approved, the calculation refuses to be recalculated, and the result false tells the
    // caller so.
    EXPECT_FALSE(w->Przelicz(1));
    delete w;
}

TEST_F(ProductionWindows, AlgorithmLinesStartAsDirectCostsAndTakeFunctionsAtTheCursor) {
    bazaFK();
    start();
    auto* w = new TF_KosztyFK;
    show(w);
    ASSERT_EQ(w->Zestawy()->recordCount(), 1);
    w->Pages()->setCurrentIndex(1);
    ASSERT_EQ(w->Pages()->currentIndex(), 1);
    EXPECT_EQ(w->Linie()->recordCount(), 4);
    SaveScreenshot(w, QStringLiteral("algorytmy_fk"));
    TZorv_DBNav* nav = w->findChild<TZorv_DBNav*>(QStringLiteral("Zorv_DBNav1"));
    nav->BtnClick(navbADD);
    ASSERT_TRUE(w->Linie()->isEditing());
    EXPECT_EQ(w->Linie()->fieldByName(QStringLiteral("Typ")).asInteger(), 5);
    w->XAlg()->setText(QStringLiteral("Wn(501) - "));
    w->Linie()->fieldByName(QStringLiteral("Algorytm")).setValue(w->XAlg()->text());
    // "Wn(501) - " has ten characters, so position 10 is its end. The nine characters of
    // "SaldoMa()" go in there and the text ends at 19; the cursor is expected one place earlier,
    // at 18, ready for an account.
    w->XAlg()->setCursorPosition(10);
    w->WstawFunkcje(QStringLiteral("SaldoMa()"));
    EXPECT_EQ(w->Linie()->fieldByName(QStringLiteral("Algorytm")).asString(), QStringLiteral("Wn(501) - SaldoMa()"));
    EXPECT_EQ(w->XAlg()->cursorPosition(), 18) << "between the parentheses";
    w->Linie()->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Nowa"));
    nav->BtnClick(navbUPDATE);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Typ FROM tblKalkC_aFK1 WHERE Nazwa = 'Nowa'")).toInt(), 5);
    delete w;
}

TEST_F(ProductionWindows, ATemplateLineWithAnUnknownIndexLosesIt) {
    db().exec(QStringLiteral("INSERT INTO tslSzablonReceptury (UID, Nazwa) VALUES ('{SZ-1}', 'Pieczywo')"));
    db().exec(QStringLiteral("INSERT INTO tslSzablonReceptury_Szcz (UID_MainTab, WK, Indeks, Ilosc, Wydajnosc) VALUES "
                             "('{SZ-1}', 1, 'A', 2, 90)"));
    start();
    auto* w = new TF_tsl_SzablonReceptury;
    show(w);
    ASSERT_EQ(w->Szablony()->recordCount(), 1);
    w->Pages()->setCurrentIndex(1);
    ASSERT_EQ(w->Pozycje()->recordCount(), 1);
    SaveScreenshot(w, QStringLiteral("szablony_receptur"));
    TZorv_DBNav* nav = w->findChild<TZorv_DBNav*>(QStringLiteral("dbNavDetail"));
    nav->BtnClick(navbADD);
    ASSERT_TRUE(w->Pozycje()->isEditing());
    // A new line starts with a yield of 100 and is already tied to the current template, so it can
    // be saved without setting either by hand.
    EXPECT_EQ(w->Pozycje()->fieldByName(QStringLiteral("Wydajnosc")).asInteger(), 100);
    EXPECT_EQ(w->Pozycje()->fieldByName(QStringLiteral("UID_MainTab")).asString(), QStringLiteral("{SZ-1}"));
    w->Pozycje()->fieldByName(QStringLiteral("Indeks")).setValue(QStringLiteral("NIE-MA"));
    w->SprawdzIndeks();
    // An unknown code is removed from the record and not just marked, so it cannot be saved with
    // the line. The labels for name and unit show that nothing was found.
    EXPECT_TRUE(w->Pozycje()->fieldByName(QStringLiteral("Indeks")).isNull());
    EXPECT_EQ(w->NazwaIndeksu()->text(), QStringLiteral("indeks nieznaleziony"));
    EXPECT_EQ(w->LblJM()->text(), QStringLiteral("????"));
    w->Pozycje()->fieldByName(QStringLiteral("Indeks")).setValue(QStringLiteral("b"));
    w->SprawdzIndeks();
    EXPECT_EQ(w->NazwaIndeksu()->text(), QStringLiteral("Towar B"));
    w->Pozycje()->fieldByName(QStringLiteral("Ilosc")).setValue(QStringLiteral("1.5"));
    nav->BtnClick(navbUPDATE);
    // The prepared line of A and the new one of B.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslSzablonReceptury_Szcz")).toInt(), 2);
    delete w;
}

// "Szukaj" beside a line's item opens the item search within the line's catalogue, its "WK" key fixed to the line's:
// in a production order's lines and in a recipe template's lines.
TEST_F(ProductionWindows, AnItemSearchOfALineKeepsToTheLinesCatalogue) {
    zlecenie(QStringLiteral("ZP/8"));
    db().exec(QStringLiteral("INSERT INTO tslSzablonReceptury (UID, Nazwa) VALUES ('{SZ-1}', 'Pieczywo')"));
    db().exec(QStringLiteral("INSERT INTO tslSzablonReceptury_Szcz (UID_MainTab, WK, Indeks, Ilosc, Wydajnosc) VALUES "
                             "('{SZ-1}', 1, 'A', 2, 90)"));
    start();
    TF_Search& search = harness->Search();
    const auto fixedWk = [&search] {
        // The value is read only when the key is fixed, so a search that merely starts with
        // catalogue 1 and lets the user change it would still fail the check.
        return search.IsFixedKey(QStringLiteral("WK")) ? search.GetKeyValue(QStringLiteral("WK"))
                                                       : QStringLiteral("(not fixed)");
    };
    TF_tsl_NryZlecen orders;
    show(&orders);
    orders.PageCtrl()->setCurrentIndex(1);
    ASSERT_EQ(orders.SzczDataSet()->recordCount(), 1);
    // The search button belongs to a line being edited, so the record is put into editing before
    // it is pressed.
    orders.NavDetail()->BtnClick(navbEDIT);
    auto* button = orders.findChild<QPushButton*>(QStringLiteral("btnSzukaj"));
    // The pointer is tested first, so a renamed button gives a failed assertion instead of a
    // crash.
    ASSERT_TRUE(button && button->isEnabled());
    button->click();
    EXPECT_EQ(fixedWk(), QStringLiteral("1")) << "a production order's line";
    // The search window is one and the same for both callers, so it is hidden before the next
    // window opens it.
    search.hide();
    orders.NavDetail()->BtnClick(navbCANCEL);
    auto* templates = new TF_tsl_SzablonReceptury;
    show(templates);
    templates->Pages()->setCurrentIndex(1);
    ASSERT_EQ(templates->Pozycje()->recordCount(), 1);
    TZorv_DBNav* nav = templates->findChild<TZorv_DBNav*>(QStringLiteral("dbNavDetail"));
    nav->BtnClick(navbEDIT);
    button = templates->findChild<QPushButton*>(QStringLiteral("btnSzukaj"));
    ASSERT_TRUE(button && button->isEnabled());
    button->click();
    EXPECT_EQ(fixedWk(), QStringLiteral("1")) << "a recipe template's line";
    search.hide();
    nav->BtnClick(navbCANCEL);
    delete templates;
}
