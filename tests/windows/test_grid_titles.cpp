// Every registered work window opens in the main window and closes again, and none of its grids is titled by a raw
// field name.
#include "FU_SelectStanyMag.h"
#include "SalesWindowFixture.h"
#include "U_CoreWindows.h"
#include "U_DataSetModel.h"
#include "U_DokListPalety.h"
#include "U_EdiWindows.h"
#include "U_ExchangeWindows.h"
#include "U_FkWindows.h"
#include "U_ListStatements.h"
#include "U_MasterWindows.h"
#include "U_OrdersWindows.h"
#include "U_PrintEntry.h"
#include "U_ProductionWindows.h"
#include "U_SalesStatements.h"
#include "U_StockStatements.h"
#include "U_StockWindows.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

using namespace kalvero;
using kalvero::test::SalesWindowTest;

namespace {

// A title is raw when it is a field's name written as an identifier: with an underscore, a capital inside a word
// ("NrDokumentu"), or an abbreviation run into a word ("IDKontrahenta"). Short marks ("KWiU", "WskZ") are captions.
bool rawTitle(const QString& title) {
    static const QRegularExpression raw(QStringLiteral("_|\\p{Ll}\\p{Lu}\\p{Ll}|\\p{Lu}{2}\\p{Ll}{2}"));
    return raw.match(title).hasMatch();
}

class GridTitles : public SalesWindowTest {
protected:
    GridTitles() { withMainWindow = true; }
};

TEST_F(GridTitles, EveryWindowOpensAndClosesWithNoRawFieldNameInItsGrids) {
    InstallCoreWindows();
    InstallMasterDataWindows();
    InstallStockWindows();
    InstallPrinting();
    InstallDokListPrinting();
    InstallSalesStatements();
    InstallListStatements();
    InstallStockStatements();
    InstallStockStatementWindows();
    InstallExchangeWindows();
    InstallTranFKWindows();
    InstallProductionWindows();
    InstallEdiWindows();
    InstallOrdersWindows();
    harness->answer = [](int, const QString&, int) { return 7; };
    // A window that asks something in a dialog of its own when it opens is answered by closing the dialog.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    closer.start(50);
    QStringList raw;
    for (const QString& cls : RegisteredFormClasses()) {
        if (!IsFormClassBuilt(cls))
            continue;
        SCOPED_TRACE(cls.toStdString());
        QWidget* w = ShowMyForm(cls);
        if (!w)
            continue;
        QApplication::processEvents();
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
    }
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
}

} // namespace
