#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "FU_Search.h"
#include "ProgramHarness.h"
#include "SearchFixture.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_Sounds.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "ZorvGrids.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace kalvero;
using kalvero::test::ProgramHarness;
using kalvero::test::SearchFixture;

namespace {

class RecordingSink : public SoundSink {
public:
    QStringList played;
    void tone(int, int) override {}
    void recorded(const QString& name) override { played << name; }
    void pause(int) override {}
};

class SearchWindow : public SearchFixture {
protected:
    void SetUp() override {
        SearchFixture::SetUp();
        harness = std::make_unique<ProgramHarness>();
        module = &harness->DataModule(params());
        G().CurrentMag = 1;
        G().MsgSoundOut = 1;
        sink = std::make_shared<RecordingSink>();
        SetSoundSink(sink);
        search = &harness->Search();
        TF_Search::ActiveChild = [this] { return active; };
    }
    void TearDown() override {
        harness.reset();
        SearchFixture::TearDown();
    }
    QLineEdit* key(const char* field) const {
        auto* e = search->findChild<QLineEdit*>(QStringLiteral("key_") + QString::fromLatin1(field));
        EXPECT_NE(e, nullptr) << field;
        return e;
    }
    void type(const char* field, const QString& text) {
        QLineEdit* e = key(field);
        e->clear();
        e->setFocus();
        // QTest types only ASCII; Polish letters are set as the input method would leave them.
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(e, text);
        else
            e->setText(text);
    }
    void go() { QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("btn_GO")), Qt::LeftButton); }
    QString status() const { return search->findChild<QStatusBar*>(QStringLiteral("SBar"))->currentMessage(); }
    TZorv_ResultGrid* grid() const { return search->findChild<TZorv_ResultGrid*>(QStringLiteral("dbGRID")); }
    QStringList column(const QString& field) const {
        QStringList out;
        TDataSet* q = search->Result();
        for (int r = 0; q && q->active() && r < q->recordCount(); ++r)
            out << q->valueAt(r, q->fieldByName(field).index()).toString();
        return out;
    }
    QString lastSound() const { return sink->played.isEmpty() ? QString() : sink->played.last(); }

    std::unique_ptr<ProgramHarness> harness;
    TMyDB* module = nullptr;
    std::shared_ptr<RecordingSink> sink;
    TF_Search* search = nullptr;
    QWidget* active = nullptr;
};

TEST_F(SearchWindow, FindsClientsAndLeavesTheResultForTheCaller) {
    search->ShowSearch(QStringLiteral("tblKlienci"), false, nullptr);
    ASSERT_TRUE(search->isVisible());
    EXPECT_EQ(search->windowTitle(), QStringLiteral("Wyszukiwanie zaawansowane"));
    EXPECT_EQ(status(), QStringLiteral("Wpisz wartości kluczowe dla wyszukiwania"));

    go();
    EXPECT_EQ(status(), QStringLiteral("Wpisz wartości kluczowe dla wyszukiwania")) << "nothing typed, nothing run";

    type("Nazwa_Firmy", QStringLiteral("o'brien"));
    QTest::keyClick(key("Nazwa_Firmy"), Qt::Key_Return);
    EXPECT_EQ(status(), QStringLiteral("Znalezionych pozycji: 1"));
    EXPECT_EQ(lastSound(), QStringLiteral("SOUND_3"));
    EXPECT_EQ(search->GetResultValue(QStringLiteral("IDOdbiorcy")).toInt(), 12);
    // The key fields are shown, the rest of the row is hidden; the sort comes from the typed key.
    EXPECT_EQ(grid()->model()->columnCount(), 7);
    EXPECT_EQ(search->SortField(), QStringLiteral("Nazwa_Firmy"));
    EXPECT_TRUE(search->SortAscending());

    // Without positioning, taking a row only closes the window; the result stays for the caller.
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_FALSE(search->isVisible());
    TDataSet target(&module->AdoConn1());
    target.setSQL(QStringLiteral("SELECT UID, IDOdbiorcy AS Klient FROM tblDokSprzedazy WHERE UID = '{D1}'"));
    target.open();
    target.edit();
    search->AssignResultToField(&target.fieldByName(QStringLiteral("Klient")), QStringLiteral("IDOdbiorcy"));
    EXPECT_EQ(target.fieldByName(QStringLiteral("Klient")).asInteger(), 12);
    target.cancel();

    search->CloseResult();
    EXPECT_TRUE(search->GetResultValue(QStringLiteral("IDOdbiorcy")).isNull());
    EXPECT_EQ(search->GetResultField(QStringLiteral("IDOdbiorcy")), nullptr);
}

TEST_F(SearchWindow, RefusesTextInANumberKeyAndReportsEmptyResults) {
    search->ShowSearch(QStringLiteral("tblKlienci"), false, nullptr);
    type("IDOdbiorcy", QStringLiteral("12 OR 1=1"));
    go();
    EXPECT_EQ(status(), QStringLiteral("Wartość pola \"ID klienta\" musi być liczbą całkowitą"));
    EXPECT_EQ(lastSound(), QStringLiteral("SOUND_2"));
    EXPECT_FALSE(search->Result()->active());

    type("IDOdbiorcy", QStringLiteral("999"));
    go();
    EXPECT_EQ(status(), QStringLiteral("Nie znaleziono żadnych pozycji"));
    EXPECT_EQ(lastSound(), QStringLiteral("SOUND_2"));

    // An unchecked "Aktywne" lists only the inactive clients.
    type("IDOdbiorcy", QString());
    type("Miasto", QStringLiteral("ŁÓDŹ"));
    search->findChild<QCheckBox*>(QStringLiteral("cbAktywne"))->setChecked(false);
    go();
    EXPECT_EQ(column(QStringLiteral("IDOdbiorcy")), QStringList{QStringLiteral("14")});
}

TEST_F(SearchWindow, TitleClicksSortDescendingThenAscending) {
    search->ShowSearch(QStringLiteral("tblKartOp"), false, nullptr);
    type("Nazwa", QStringLiteral("rabat"));
    go();
    ASSERT_EQ(column(QStringLiteral("Indeks")).size(), 2);
    const int col = grid()->dataModel()->columnOfField(QStringLiteral("Indeks"));
    ASSERT_GE(col, 0);
    search->TitleClick(col);
    EXPECT_FALSE(search->SortAscending());
    EXPECT_EQ(column(QStringLiteral("Indeks")), (QStringList{QStringLiteral("RAB-500"), QStringLiteral("RAB-50")}));
    EXPECT_EQ(grid()->GetSortColumn(), col);
    search->TitleClick(col);
    EXPECT_TRUE(search->SortAscending());
    EXPECT_EQ(column(QStringLiteral("Indeks")), (QStringList{QStringLiteral("RAB-50"), QStringLiteral("RAB-500")}));
    // A computed column sorts by its value in the result, the one with a Polish letter in its name too, and
    // both quantities show three decimals.
    for (const QString& name : {QStringLiteral("Stan"), QStringLiteral("Zamówienie")}) {
        const int c = grid()->dataModel()->columnOfField(name);
        ASSERT_GE(c, 0) << name.toStdString();
        search->TitleClick(c);
        EXPECT_EQ(status(), QStringLiteral("Znalezionych pozycji: 2")) << name.toStdString();
        EXPECT_EQ(search->Result()->fieldByName(name).DisplayFormat, QStringLiteral("0.000")) << name.toStdString();
    }
}

TEST_F(SearchWindow, FixedKeysPeriodAndTheKeyListOfSalesDocuments) {
    search->ShowSearch(QStringLiteral("tblDokSprzedazy"), false, nullptr);
    ASSERT_TRUE(search->isVisible());
    search->SetKeyValue(QStringLiteral("NrMag"), QStringLiteral("1"), true);
    search->SetKeyValue(QStringLiteral("Typ"), QStringLiteral("FaVat"), true);
    EXPECT_TRUE(key("NrMag")->isReadOnly());
    EXPECT_TRUE(search->IsFixedKey(QStringLiteral("typ")));
    EXPECT_EQ(search->GetKeyValue(QStringLiteral("Typ")), QStringLiteral("FaVat"));
    go();
    // Period 2026 (the current one), warehouse 1, invoices: D2 and D3.
    EXPECT_EQ(search->ResultKeyList, QStringLiteral("1,2,"));
    EXPECT_EQ(column(QStringLiteral("UID")), (QStringList{QStringLiteral("{D2}"), QStringLiteral("{D3}")}));

    // A silent search for a target's current record changes the key list, not the status.
    const QString before = status();
    TDataSet current(&module->AdoConn1());
    current.setSQL(QStringLiteral("SELECT * FROM tblDokSprzedazy WHERE UID = '{D3}'"));
    current.open();
    search->SearchCurrentRecord(&current);
    EXPECT_EQ(search->ResultKeyList, QStringLiteral("2,"));
    EXPECT_EQ(status(), before);

    // Making a key normal again lets the user type it.
    search->SetKeyValue(QStringLiteral("Typ"), QString(), false);
    EXPECT_FALSE(key("Typ")->isReadOnly());
}

TEST_F(SearchWindow, ClientNameAloneFiltersTheJoinAndHandsTheSubqueryToTheTarget) {
    search->ShowSearch(QStringLiteral("tblDokSprzedazy"), true, nullptr);
    type("Nazwa_firmy", QStringLiteral("łukasz"));
    go();
    EXPECT_EQ(column(QStringLiteral("UID")), QStringList{QStringLiteral("{D3}")});
    EXPECT_TRUE(search->WindowSQL().contains(QStringLiteral("IDOdbiorcy IN (SELECT IDOdbiorcy FROM tblKlienci WHERE")));
    // The join key is titled with its label.
    TField* f = search->Result()->findField(QStringLiteral("Nazwa_firmy"));
    ASSERT_NE(f, nullptr);
}

TEST_F(SearchWindow, TakingARowPositionsTheTargetDataSet) {
    TDataSet* owner = module->DataSet(QStringLiteral("q_Klienci"));
    owner->open();
    search->ShowSearch(QStringLiteral("tblKlienci"), true, nullptr);
    type("Nazwa_Firmy", QStringLiteral("łukasz"));
    go();
    ASSERT_EQ(status(), QStringLiteral("Znalezionych pozycji: 1"));
    search->SelectResult();
    EXPECT_FALSE(search->isVisible());
    ASSERT_TRUE(owner->active());
    EXPECT_EQ(owner->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger(), 13);
    EXPECT_TRUE(IsBitSet(owner->Tag, DataSetTag::SkipRefresh));

    // Nothing happens while the target is being edited.
    search->ShowSearch(QStringLiteral("tblKlienci"), true, nullptr);
    type("Nazwa_Firmy", QStringLiteral("nasza"));
    go();
    owner->edit();
    search->SelectResult();
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(owner->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger(), 13);
    owner->cancel();
}

// Taking a row reads the target's list again: rows posted there but not saved go only when the user says so.
TEST_F(SearchWindow, TakingARowAsksBeforeDroppingUnsavedRows) {
    const struct Case {
        int answer;
        bool dropped;
    } cases[] = {{7, false}, {6, true}};
    for (const Case& c : cases) {
        TDataSet* owner = module->DataSet(QStringLiteral("q_Klienci"));
        owner->close();
        owner->open();
        ASSERT_FALSE(owner->isEmpty());
        owner->edit();
        owner->fieldByName(QStringLiteral("Miasto")).setValue(QStringLiteral("Niezapisane"));
        owner->post();
        ASSERT_TRUE(owner->updatesPending());
        QStringList asked;
        SetDialogAnswerHook([&](int, const QString& text, int) {
            asked << text;
            return c.answer;
        });
        search->ShowSearch(QStringLiteral("tblKlienci"), true, nullptr);
        type("Nazwa_Firmy", QStringLiteral("łukasz"));
        go();
        search->SelectResult();
        SetDialogAnswerHook(nullptr);
        ASSERT_EQ(asked.size(), 1) << c.answer;
        EXPECT_TRUE(asked[0].contains(QStringLiteral("niezapisane zmiany"))) << asked[0].toStdString();
        EXPECT_EQ(owner->updatesPending(), !c.dropped) << c.answer;
        EXPECT_EQ(search->isVisible(), !c.dropped) << c.answer;
        if (c.dropped) {
            EXPECT_EQ(owner->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger(), 13);
        } else {
            EXPECT_EQ(owner->fieldByName(QStringLiteral("Miasto")).asString(), QStringLiteral("Niezapisane"));
        }
        owner->cancelBatch();
    }
}

TEST_F(SearchWindow, TheActiveWindowDecidesTheRegisterAndItsFixedKeys) {
    // A maximised or minimised window is no active window here: nothing shows.
    active = nullptr;
    search->ShowSearch(QString(), true, nullptr);
    EXPECT_FALSE(search->isVisible());

    QWidget orders;
    orders.setProperty("formClass", QStringLiteral("TF_tbl_Zamowienia"));
    active = &orders;
    search->ShowSearch(QString(), true, nullptr);
    ASSERT_TRUE(search->isVisible());
    EXPECT_TRUE(search->IsFixedKey(QStringLiteral("Dok_NrMag")));
    EXPECT_TRUE(key("Status")->isReadOnly());
    search->hide();

    // Opened for the table, the orders register has no fixed keys.
    search->ShowSearch(QStringLiteral("tblZamowienia"), true, nullptr);
    EXPECT_FALSE(search->IsFixedKey(QStringLiteral("Dok_NrMag")));
    EXPECT_FALSE(key("Status")->isReadOnly());

    // A table no definition names shows nothing.
    search->hide();
    search->ShowSearch(QStringLiteral("tblNieznana"), true, nullptr);
    EXPECT_FALSE(search->isVisible());
}

// The hot key opens the search for the main window's active child again even while the search window, outside
// the MDI area, has the focus; where no window has a definition the status line says so.
TEST_F(SearchWindow, HotKeyWhileVisibleOpensAgainAndWithoutADefinitionSaysSo) {
    TF_Search::ActiveChild = nullptr;
    F_MDI = new TF_MDI;
    F_MDI->setEnabled(true); // as after a login
    F_MDI->show();
    auto* orders = new QWidget;
    orders->setProperty("formClass", QStringLiteral("TF_tbl_Zamowienia"));
    QMdiSubWindow* sub = F_MDI->mdiArea()->addSubWindow(orders);
    sub->showNormal();
    F_MDI->mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    ASSERT_EQ(F_MDI->mdiArea()->currentSubWindow(), sub);
    ASSERT_FALSE(sub->isMaximized());

    search->ShowSearch(QString(), true, nullptr);
    ASSERT_TRUE(search->isVisible());
    search->activateWindow();
    QApplication::processEvents();
    search->ShowSearch(QString(), true, nullptr);
    EXPECT_TRUE(search->isVisible()) << "opened again, not closed";
    EXPECT_TRUE(search->IsFixedKey(QStringLiteral("Dok_NrMag"))) << "still the orders register";

    // A window without a search definition: the search goes and the status line says why.
    orders->setProperty("formClass", QStringLiteral("TF_BezWyszukiwania"));
    search->ShowSearch(QString(), true, nullptr);
    EXPECT_FALSE(search->isVisible());
    EXPECT_TRUE(F_MDI->statusText().contains(QStringLiteral("nie ma definicji wyszukiwania")))
        << F_MDI->statusText().toStdString();
    delete F_MDI;
    F_MDI = nullptr;
}

TEST_F(SearchWindow, RemembersItsCheckBoxesPerTarget) {
    search->ShowSearch(QStringLiteral("tblKartOp"), false, nullptr);
    search->findChild<QCheckBox*>(QStringLiteral("cbInKey"))->setChecked(false);
    search->hide();
    search->ShowSearch(QStringLiteral("tblKartOp"), false, nullptr);
    EXPECT_FALSE(search->findChild<QCheckBox*>(QStringLiteral("cbInKey"))->isChecked());
    // With the prefix match a name in the middle of the text is not found.
    type("Nazwa", QStringLiteral("neil"));
    go();
    EXPECT_EQ(status(), QStringLiteral("Nie znaleziono żadnych pozycji"));
    search->hide();
    search->ShowSearch(QStringLiteral("tblKlienci"), false, nullptr);
    EXPECT_TRUE(search->findChild<QCheckBox*>(QStringLiteral("cbInKey"))->isChecked());
}

// "Dodaj (F2)" opens the target window and starts a row with the fixed keys; F3 there copies the typed keys.
TEST_F(SearchWindow, NewRowAndCopiedKeysCarryWhatWasTyped) {
    G().CurrentDB = dbName();
    G().IsSysAdmin = true;
    harness->MainWindow();
    RegisterFormClass({QStringLiteral("TF_tbl_Zamowienia"), QStringLiteral("F_tbl_Zamowienia"),
                       QStringLiteral("ZAMÓWIENIA"), QString(), true, true, [] { return new QWidget; }});
    TDataSet* orders = module->DataSet(QStringLiteral("q_Zamowienia"));
    orders->open();
    QWidget caller;
    caller.setProperty("formClass", QStringLiteral("TF_tbl_Zamowienia"));
    active = &caller;
    search->ShowSearch(QString(), true, nullptr);
    ASSERT_TRUE(search->isVisible());
    search->SetKeyValue(QStringLiteral("Dok_NrMag"), QStringLiteral("1"), true);
    search->SetKeyValue(QStringLiteral("Status"), QStringLiteral("1"), true);
    search->SetKeyValue(QStringLiteral("IDOdbiorcy"), QStringLiteral("12"), true);
    type("NrZamKlienta", QStringLiteral("ZK/NOWE"));
    go();
    EXPECT_EQ(status(), QStringLiteral("Nie znaleziono żadnych pozycji"));

    search->activateWindow();
    QTRY_VERIFY(search->isActiveWindow());
    QTest::keyClick(key("NrZamKlienta"), Qt::Key_F2);
    EXPECT_NE(FindOpenForm(QStringLiteral("TF_tbl_Zamowienia")), nullptr);
    ASSERT_EQ(orders->state(), DataSetState::Insert);
    EXPECT_EQ(orders->fieldByName(QStringLiteral("Dok_NrMag")).asInteger(), 1);
    EXPECT_EQ(orders->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger(), 12);
    EXPECT_TRUE(orders->fieldByName(QStringLiteral("NrZamKlienta")).isNull()) << "only the fixed keys";

    sink->played.clear();
    search->CopyKeysToRecord(orders);
    EXPECT_EQ(sink->played, QStringList{QStringLiteral("SOUND_6")});
    EXPECT_EQ(orders->fieldByName(QStringLiteral("NrZamKlienta")).asString(), QStringLiteral("ZK/NOWE"));
    orders->cancel();
}

// Renders the window with an item search to a picture for a look at its layout and texts.
TEST_F(SearchWindow, RendersAnItemSearch) {
    search->ShowSearch(QStringLiteral("tblKartOp"), false, nullptr);
    type("Nazwa", QStringLiteral("k"));
    go();
    // Rows carry their look: the item in stock in the current warehouse is blue.
    EXPECT_EQ(column(QStringLiteral("Zorv_Eksporter_FORMAT")),
              (QStringList{QString(), QStringLiteral("color=FFE098"), QString(), QString()}));
    search->resize(760, 380);
    QApplication::processEvents();
    const QImage img = search->grab().toImage();
    // The blue of a row in stock reaches the screen (beside the text of the cell).
    TZorv_ResultGrid* g = grid();
    const QImage cells = g->viewport()->grab().toImage();
    const QRect r = g->visualRect(g->model()->index(1, 1));
    EXPECT_EQ(cells.pixelColor(r.right() - 3, r.center().y()), QColor(152, 224, 255));
    EXPECT_FALSE(img.isNull());
    const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        img.save(QDir(dir).filePath(QStringLiteral("F_Search.png")));
}

} // namespace

namespace {

// The row the user double-clicks is the one handed over, not the first of the list: the double-click itself takes
// it, when its first click took nothing.
TEST_F(SearchWindow, ADoubleClickedRowIsTheOneTaken) {
    TDataSet* owner = module->DataSet(QStringLiteral("q_Klienci"));
    owner->open();
    search->ShowSearch(QStringLiteral("tblKlienci"), true, nullptr);
    search->findChild<QCheckBox*>(QStringLiteral("cbInKey"))->setChecked(true);
    type("Nazwa_Firmy", QStringLiteral("a"));
    go();
    ASSERT_GE(grid()->model()->rowCount(), 2) << status().toStdString();
    const int idCol = grid()->dataModel()->columnOfField(QStringLiteral("IDOdbiorcy"));
    ASSERT_GE(idCol, 0);
    const int second = grid()->model()->index(1, idCol).data().toInt();
    const QRect cell = grid()->visualRect(grid()->model()->index(1, 0));
    // The second click of the double-click: press, double-click, release.
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(search->isVisible());
    ASSERT_TRUE(owner->active());
    EXPECT_EQ(owner->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger(), second);
}

} // namespace

namespace {

// Asked for a value only (the payments window's "Szukaj"), the window titles its columns with the fields' captions,
// not with their names, and a click hands the row to the window that asked.
// A sales document's kind reads by its name wherever the window shows it: in the key the sales window proposes or
// the payments window fixes, and in the rows found; the key finds by the name shown or by the code typed into it.
TEST_F(SearchWindow, SalesDocumentKindsAreShownByTheirNames) {
    const struct Case {
        const char* what;
        const char* set;   // the kind a calling window puts into the key
        bool fixed;        // fixed by the caller (the payments window) or only proposed (the sales window)
        const char* typed; // what the user then types over it, when anything
        const char* shown; // the key as the user reads it
        QStringList uids;
    } cases[] = {
        {"proposed by the sales window", "FaVat", false, nullptr, "Faktura Vat", {"{D2}", "{D3}"}},
        {"fixed by the payments window", "Paragon", true, nullptr, "Paragon fiskalny", {"{D5}"}},
        {"its name typed", nullptr, false, "faktura vat", "faktura vat", {"{D2}", "{D3}"}},
        {"its code typed", nullptr, false, "Paragon", "Paragon", {"{D5}"}},
    };
    // The settings that name the kinds, as a login loads them.
    TZorv_SysVars vars;
    vars.setConnection(&module->AdoConn1());
    vars.Init();
    SysVars = &vars;
    const auto noVars = qScopeGuard([] { SysVars = nullptr; });
    for (const Case& c : cases) {
        search->ShowSearch(QStringLiteral("tblDokSprzedazy"), false, nullptr);
        ASSERT_TRUE(search->isVisible()) << c.what;
        search->SetKeyValue(QStringLiteral("NrMag"), QStringLiteral("1"), true);
        search->SetKeyValue(QStringLiteral("Typ"), c.set ? QString::fromLatin1(c.set) : QString(), c.fixed);
        if (c.typed)
            type("Typ", QString::fromLatin1(c.typed));
        EXPECT_EQ(key("Typ")->text(), QString::fromLatin1(c.shown)) << c.what;
        if (c.set) {
            EXPECT_EQ(search->GetKeyValue(QStringLiteral("Typ")), QString::fromLatin1(c.set))
                << c.what << ": the caller reads the code back";
        }
        go();
        EXPECT_EQ(column(QStringLiteral("UID")), c.uids) << c.what << ": " << status().toStdString();
        // No cell of the rows found shows a kind by its code.
        const QAbstractItemModel* m = grid()->model();
        const int typCol = grid()->dataModel()->columnOfField(QStringLiteral("Typ"));
        ASSERT_GE(typCol, 0) << c.what;
        EXPECT_FALSE(grid()->isColumnHidden(typCol)) << c.what;
        for (int r = 0; r < m->rowCount(); ++r) {
            for (int col = 0; col < m->columnCount(); ++col) {
                if (!grid()->isColumnHidden(col)) {
                    EXPECT_FALSE(TypyDokSprz().contains(m->index(r, col).data().toString()))
                        << c.what << ": row " << r << " column " << col << " shows "
                        << m->index(r, col).data().toString().toStdString();
                }
            }
            EXPECT_EQ(m->index(r, typCol).data().toString(), c.uids.first() == QLatin1String("{D5}")
                                                                 ? QStringLiteral("Paragon fiskalny")
                                                                 : QStringLiteral("Faktura Vat"))
                << c.what;
        }
        if (c.fixed)
            kalvero::test::SaveScreenshot(search, QStringLiteral("wyszukiwanie_rodzaje_dokumentow"));
        search->SetKeyValue(QStringLiteral("Typ"), QString(), false);
        search->hide();
    }
}

TEST_F(SearchWindow, ColumnsAreTitledWithCaptionsAndAClickHandsTheRowOver) {
    search->ShowSearch(QStringLiteral("tblKlienci"), false, nullptr);
    search->findChild<QCheckBox*>(QStringLiteral("cbInKey"))->setChecked(true);
    type("Nazwa_Firmy", QStringLiteral("a"));
    go();
    ASSERT_GE(grid()->model()->rowCount(), 2) << status().toStdString();
    QStringList titles;
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        if (!grid()->isColumnHidden(c))
            titles << grid()->model()->headerData(c, Qt::Horizontal).toString();
    for (const char* raw : {"IDOdbiorcy", "NIP_BEZ", "Nazwa_Firmy", "Typ_Klienta"})
        EXPECT_FALSE(titles.contains(QString::fromLatin1(raw))) << raw << " in " << titles.join(u'|').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Nazwa firmy"))) << titles.join(u'|').toStdString();
    const int idCol = grid()->dataModel()->columnOfField(QStringLiteral("IDOdbiorcy"));
    const int second = grid()->model()->index(1, idCol).data().toInt();
    const QRect cell = grid()->visualRect(grid()->model()->index(1, idCol));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(search->GetResultValue(QStringLiteral("IDOdbiorcy")).toInt(), second);
}

} // namespace
