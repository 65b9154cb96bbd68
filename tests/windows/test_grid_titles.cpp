// The program as it is installed when it starts: every registered work window opens in the main window and closes
// again, none of its grids titled by a raw field name; every report of the registry can be reached: the layouts it
// names are registered, and a statement has its menu item in "Zestawienia". A layout whose class was never
// registered only shows up here, since each printout's own test registers what it runs.
#include "EveryWindow.h"
#include "FU_DBNav.h"
#include "FU_MDI.h"
#include "FU_Search.h"
#include "SalesWindowFixture.h"
#include "U_DataSetModel.h"
#include "U_DataWindow.h"
#include "U_MyReport.h"
#include "U_PrintEntry.h"
#include "U_Program.h"
#include "U_ReportRegistry.h"
#include "U_ReportSource.h"
#include "U_SearchInfo.h"
#include "U_WinManager.h"
#include "ZorvGrids.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace kalvero;
using kalvero::test::OpenEveryRegisteredWindow;
using kalvero::test::SalesWindowTest;

namespace {

// A title is raw when it is a field's name written as an identifier: with an underscore, a capital inside a word
// ("NrDokumentu"), or an abbreviation run into a word ("IDKontrahenta"). Short marks ("KWiU", "WskZ") are captions.
bool rawTitle(const QString& title) {
    static const QRegularExpression raw(QStringLiteral("_|\\p{Ll}\\p{Lu}\\p{Ll}|\\p{Lu}{2}\\p{Ll}{2}"));
    return raw.match(title).hasMatch();
}

class InstalledProgram : public SalesWindowTest {
protected:
    InstalledProgram() { withMainWindow = true; }
    void SetUp() override {
        SalesWindowTest::SetUp();
        InstallProgram();
    }
    // The program is taken back with the data module it was installed on, for the tests after this one.
    void TearDown() override {
        UninstallProgram();
        SalesWindowTest::TearDown();
    }
};

TEST_F(InstalledProgram, EveryWindowOpensAndClosesWithNoRawFieldNameInItsGrids) {
    harness->answer = [](int, const QString&, int) { return 7; };
    QStringList raw;
    OpenEveryRegisteredWindow([&](const QString& cls, QWidget* w) {
        for (QTableView* g : w->findChildren<QTableView*>()) {
            auto* m = qobject_cast<TDataSetModel*>(g->model());
            if (!m || !g->isVisibleTo(w))
                continue;
            for (int c = 0; c < m->columnCount(); ++c) {
                if (g->isColumnHidden(c))
                    continue;
                const QString t = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                if (rawTitle(t))
                    raw << cls + u'.' + g->objectName() + u'.' + t;
            }
        }
        CloseMyForm(w);
        QApplication::processEvents();
    });
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
}

// The search window titles the rows it finds by captions in every register it searches, its joined columns too.
TEST_F(InstalledProgram, TheSearchWindowTitlesWhatItFindsWithCaptions) {
    // The program's own search window when it has made one, else one made here and gone again after, so that the
    // program's hooks stay as it installed them for the tests after this one.
    const bool own = F_Search == nullptr;
    TF_Search& search = own ? *new TF_Search(F_MDI) : *F_Search;
    const auto gone = qScopeGuard([own] {
        if (own)
            delete F_Search;
    });
    QStringList raw, unsearched;
    for (const TZorv_SearchInfoItem& def : SearchInfoItems()) {
        SCOPED_TRACE(def.Table.toStdString());
        search.ShowSearch(def.Table, false, nullptr);
        ASSERT_TRUE(search.isVisible());
        // A key every register can take: "1" reads as a number and as text alike.
        bool found = false;
        for (QLineEdit* key : search.findChildren<QLineEdit*>()) {
            if (!key->objectName().startsWith(QLatin1String("key_")) || key->isReadOnly() || found)
                continue;
            key->setText(QStringLiteral("1"));
            search.DoSearch(false);
            found = search.Result() && search.Result()->active();
            key->clear();
        }
        if (!found) {
            unsearched << def.Table;
            search.hide();
            continue;
        }
        auto* grid = search.findChild<TZorv_ResultGrid*>(QStringLiteral("dbGRID"));
        ASSERT_NE(grid, nullptr);
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString t = grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (rawTitle(t))
                raw << def.Table + u'.' + t;
        }
        search.CloseResult();
        search.hide();
    }
    EXPECT_TRUE(unsearched.isEmpty()) << unsearched.join(u'|').toStdString();
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
}

// A save refused for an empty required field names the field as the window captions it: the window refuses a field
// it shows in an editor before the row is written, the server one the window shows only in its list, and the
// window's own check what it asks of a row.
TEST_F(InstalledProgram, ARefusedSaveNamesTheFieldAsTheWindowDoes) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblRejZakupu (NrMag, Typ, NrFaktury, DataWystawienia, TerminDni, SposobZaplaty, Kwota, Zaplacono,
                                  IDOdbiorcy) VALUES (1, 'FaVat', 'F/1', current_date, 14, 'przelew', 12.30, 0, 5);
        INSERT INTO tblZamowienia (Nr, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta)
            VALUES (1, 'M/1', 5, current_date, 14, 1, 'ZŁ');
    )"));
    const struct {
        const char* window;
        const char* field;
        const char* told; // how the message ends
    } cases[] = {
        {"TF_tbl_RejZakupu", "SposobZaplaty", "Pole \"Sposób zapłaty\" musi mieć wartość."}, // an editor only
        {"TF_tbl_RejZakupu", "NrFaktury", "Pole \"Nr faktury\" musi mieć wartość."},
        {"TF_tbl_Zamowienia", "Data", "Pole \"Data\" musi mieć wartość."},
        {"TF_tbl_Klienci", "Nazwa_Firmy", "Pole \"Firma\" musi mieć wartość."},
        {"TF_tbl_KartOp", "Asortyment", "Pole: Asortyment"},
        {"TF_tbl_Cennik", "IDOdbiorcy", "Pole 'ID klienta' musi mieć wartość."}, // the window's own check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.field);
        auto* w = qobject_cast<TDataWindow*>(ShowMyForm(QString::fromLatin1(c.window)));
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        const bool nowy = w->ShowItemPrices(1, QStringLiteral("V23")); // the price list: a new client's price
        TZorv_DBNav* nav = nullptr;
        TDataSet* ds = nullptr;
        for (TZorv_DBNav* n : w->findChildren<TZorv_DBNav*>()) {
            TDataSet* d = n->DataSource() ? n->DataSource()->dataSet() : nullptr;
            if (d && d->active() && (nowy || d->recordCount() > 0) && d->findField(QString::fromLatin1(c.field))) {
                nav = n;
                ds = d;
                break;
            }
        }
        ASSERT_NE(nav, nullptr) << "no navigator over a row with " << c.field;
        harness->dialogs.clear();
        nav->BtnClick(nowy ? navbADD : navbEDIT);
        if (nowy) {
            auto* typ = w->findChild<QComboBox*>(QStringLiteral("dbComboBoxTyp"));
            ds->fieldByName(QStringLiteral("Typ")).setValue(typ->itemText(typ->findData(QStringLiteral("KL"))));
        }
        ds->fieldByName(QString::fromLatin1(c.field)).clear();
        nav->BtnClick(navbUPDATE);
        ASSERT_FALSE(harness->dialogs.isEmpty());
        EXPECT_TRUE(harness->dialogs.last().endsWith(QString::fromUtf8(c.told)))
            << harness->dialogs.last().toStdString();
        nav->BtnClick(navbCANCEL);
        CloseMyForm(w);
        QApplication::processEvents();
    }
}

// On a 1366×768 screen the item window opens wide enough for each of its page tabs to be read whole.
TEST_F(InstalledProgram, TheItemWindowsPageTabsAreReadWhole) {
    F_MDI->resize(1366, 768);
    QApplication::processEvents();
    QWidget* w = ShowMyForm(QStringLiteral("TF_tbl_KartOp"));
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pcKartOp"));
    ASSERT_NE(pages, nullptr);
    QTabBar* bar = pages->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();
    CloseMyForm(w);
    QApplication::processEvents();
}

// Core names no window of the floors above it: they tell it which of their windows open without a warehouse and
// which shows a stock document asked for elsewhere.
TEST_F(InstalledProgram, TheFloorsTellCoreWhatItMustKnowOfTheirWindows) {
    for (const char* cls : {"TF_tsl_Magazyn", "TF_tsl_KartMag", "TF_tsl_Kraje", "TF_tool_Notes", "TF_RepData"}) {
        ASSERT_NE(FindFormClass(QString::fromLatin1(cls)), nullptr) << cls;
        EXPECT_FALSE(FindFormClass(QString::fromLatin1(cls))->needsWarehouse) << cls;
    }
    EXPECT_TRUE(FindFormClass(QStringLiteral("TF_DokList"))->needsWarehouse);
    G().CurrentMag = 1;
    ShowDocInDokList(QStringLiteral("{BRAK}"), true, 201);
    QApplication::processEvents();
    EXPECT_TRUE(IsFormOpen(QStringLiteral("TF_DokList")));
}

// The test after one of the whole program runs on a data module of its own: no window of it prints or previews
// through the program's dispatcher, which read through the data module that went with the test before (a note
// issued there previewed through it, in a window nobody closed).
TEST_F(InstalledProgram, TheNextTestStartsWithoutIt) {
    InstalledProgram::TearDown();
    SalesWindowTest::SetUp();
    EXPECT_EQ(PrintService(), nullptr);
    EXPECT_EQ(MyReport, nullptr);
}

TEST_F(InstalledProgram, EveryRegisteredReportIsReachable) {
    ASSERT_NE(MyReport, nullptr);
    QMenu zestawienia;
    BuildReportMenu(&zestawienia);
    QStringList inMenu;
    for (const QAction* a : zestawienia.findChildren<QAction*>())
        inMenu << a->objectName();
    QStringList unreachable;
    int statements = 0;
    // Every row's layouts are registered, a window's report as well as a statement; a statement has its menu item.
    for (const TReportItem& row : ReportRegistry()) {
        if (row.isStatement())
            ++statements;
        QStringList layouts;
        for (const QString& cls : {row.QRClass, row.PRClass})
            if (cls.compare(NoFormClass, Qt::CaseInsensitive) != 0)
                layouts << cls;
        if (layouts.isEmpty())
            unreachable << row.Nazwa + QStringLiteral(": no layout named");
        for (const QString& cls : layouts)
            if (!IsReportFormRegistered(cls))
                unreachable << row.Nazwa + QStringLiteral(": ") + cls + QStringLiteral(" never registered");
        if (row.Grupa > 0 && !inMenu.contains(row.MenuName))
            unreachable << row.Nazwa + QStringLiteral(": no item ") + row.MenuName + QStringLiteral(" in the menu");
    }
    EXPECT_GT(statements, 0);
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.join(u'\n').toStdString();
}

} // namespace
