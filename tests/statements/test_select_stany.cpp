// The stock-line selection window: its list is the engine's stock under the filters, its ticks live in the
// connection's own list, and the statement prints exactly the ticked lines.
#include "../printing/PdfText.h"
#include "FU_SelectStanyMag.h"
#include "FakePrintService.h"
#include "ProgramHarness.h"
#include "StockFixture.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_StockStatements.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

class SelectStanyTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Miasto) VALUES (1, 'Hurtownia Łąka', 'Łódź');
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
                SELECT 1, 'P' || n, 'Pozycja ' || n, 1, 'Towary', 'szt', '23' FROM generate_series(1, 8) n;
        )"));
        const QString today = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        for (int n = 1; n <= 8; ++n)
            receipt(1, today, QString::number(n), QStringLiteral("2"), QStringLiteral("P%1").arg(n));
        receipt(1, today, QStringLiteral("5"), QStringLiteral("3"));
        receipt(2, today, QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("B"));
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        harness->ProgramHooks();
        InstallStockStatements();
        InstallStockStatementWindows();
        G().CurrentMag = 1;
        w = new TF_SelectStanyMag;
        w->resize(1000, 500);
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    void TearDown() override {
        delete w;
        harness.reset();
        StockTest::TearDown();
    }
    QStringList ticked() const {
        QStringList out;
        QTableWidget* g = w->Lista();
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)->checkState() == Qt::Checked)
                out << g->item(r, 2)->text();
        return out;
    }
    QString print() {
        TMyReport rep;
        rep.Conn = &MyDB->AdoConn1();
        rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
        // The statement reads what the window hands it.
        rep.Params = FilledRequest(*w).Params;
        rep.PrintReport(QStringLiteral("Wybrane stany indeksów"), 1);
        if (!rep.QR->IsLoaded())
            return {};
        const QString file = m_dir.filePath(QStringLiteral("TR_WybraneStany.pdf"));
        EXPECT_TRUE(report::WritePdf(rep.QR->Prepare(), file));
        rep.UnloadCurrent();
        return Squeeze(PdfText(file));
    }
    std::unique_ptr<ProgramHarness> harness;
    TF_SelectStanyMag* w = nullptr;
    QStringList m_messages;
    QTemporaryDir m_dir;
};

TEST_F(SelectStanyTest, TicksSelectAllInvertAndTheStatementPrintsTheTickedLines) {
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnRefresh")), Qt::LeftButton);
    QTableWidget* g = w->Lista();
    // The preset warehouse 1: nine items, every line ticked.
    QTRY_COMPARE(g->rowCount(), 9);
    EXPECT_EQ(ticked().size(), 9);
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("A"));

    // Invert: nothing ticked; three ticked by clicking their check cells; a cell clicked twice stays as it was.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnInvert")), Qt::LeftButton);
    EXPECT_TRUE(ticked().isEmpty());
    for (int r : {1, 3, 5, 5, 5})
        w->TogglePrintFlag(r);
    EXPECT_EQ(ticked(), (QStringList{"P1", "P3", "P5"}));

    QString t = print();
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Wybrane stany indeksów"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn nr: 0001. Magazyn 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("1 P3 Pozycja 3 3,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("Pozycja 2")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem pozycji: 3"))) << t.toStdString();

    // "Wybierz wszystko" with the current row in the middle ticks every line.
    g->setCurrentCell(6, 1);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnSelectAll")), Qt::LeftButton);
    EXPECT_EQ(ticked().size(), 9);
    EXPECT_EQ(g->currentRow(), 0);
    SaveScreenshot(w, QStringLiteral("select_stany"));

    // All warehouses and a name fragment of blanks: B of warehouse 2 too, and no name line.
    w->Magazyn()->setCurrentIndex(0);
    w->Nazwa()->setText(QStringLiteral("   "));
    ASSERT_TRUE(w->LoadPositions());
    QTRY_COMPARE(g->rowCount(), 10);
    t = print();
    EXPECT_TRUE(t.contains(QStringLiteral("Wszystkie magazyny"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Nazwa zawiera")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem pozycji: 10")));
    // A fragment in any letter case, an apostrophe taken as it stands.
    w->Nazwa()->setText(QStringLiteral("pozycja 7"));
    ASSERT_TRUE(w->LoadPositions());
    QTRY_COMPARE(g->rowCount(), 1);
    w->Nazwa()->setText(QStringLiteral("x' OR '1'='1"));
    ASSERT_TRUE(w->LoadPositions());
    EXPECT_EQ(g->rowCount(), 0);
}

} // namespace
