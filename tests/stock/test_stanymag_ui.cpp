// The stock-levels browser on a small fixture: the stock list found by name or code, and the detail views of the
// chosen item with their drill-down, corrections, sorting and export.
#include "FU_Dialog.h"
#include "FU_StanyMag.h"
#include "ProgramHarness.h"
#include "StockFixture.h"
#include "U_DataSetModel.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_StockWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace kalvero;
using kalvero::test::ProgramHarness;
using kalvero::test::SaveScreenshot;
using kalvero::test::StockTest;

namespace {

// Tests the stock browser window by driving its real widgets against a database filled for each
// test. SetUp books receipts and an issue, logs in through the harness and opens the window for
// warehouse 1; the helpers then search, choose an item and switch detail views the way a user
// would. Choosing an item and a view fills the dataset behind Szczegoly(), which kolumna()
// flattens into one string to compare. The expected numbers in the tests all derive from the SetUp
// bookings, so a changed quantity there shifts several of them.
class StanyMagTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        addPeriod();
        m_rok = QDate::currentDate().year();
        const QString d1 = QDate(m_rok, 1, 10).toString(Qt::ISODate), d3 = QDate(m_rok, 3, 5).toString(Qt::ISODate);
        // Kept because the location row below has to name this delivery.
        m_a1 = receipt(1, d1, QStringLiteral("10"), QStringLiteral("5"));
        receipt(1, d3, QStringLiteral("5"), QStringLiteral("6"));
        receipt(2, d1, QStringLiteral("3"), QStringLiteral("5"));
        receipt(1, d1, QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("B"));
        // The issue of 2 comes out of the January delivery, leaving 8 there and 5 in the March
        // one: 13 of A in warehouse 1, beside 3 in warehouse 2.
        line(doc(1, 213, d3), QStringLiteral("A"), QStringLiteral("2"));
        // One row carries a colour (WKP 'K', 4 units) and the other an expiry date (WKP 'T', 6
        // units), so detail views 5 and 6 each have exactly one row to show.
        db().exec(
            QStringLiteral("INSERT INTO tblKartPom (Nr_Mag, WK, Indeks, WKP, Symbol, TerminWaznosci, Ilosc) VALUES "
                           "(1, 1, 'A', 'K', 'CZ', NULL, 4), (1, 1, 'A', 'T', NULL, ?::date, 6)"),
            {QDate(m_rok, 12, 31).toString(Qt::ISODate)});
        // The 8 units equal what the issue left of that delivery.
        db().exec(QStringLiteral("INSERT INTO tblLokacje_Stany (Nr_Mag, WK, Indeks, Lokacja, UID_Dostawy, Ilosc) "
                                 "VALUES (1, 1, 'A', 'R1-02', ?, 8)"),
                  {m_a1});
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        harness->ProgramHooks();
        InstallStanyMagIInw();
        G().CurrentMag = 1;
        // Set explicitly because the corrections test raises this flag.
        G().IsSysAdmin = false;
        w = new TF_StanyMag;
        w->resize(900, 620);
        // The window must be shown, as isVisible() on a child panel is false while its parent
        // window is hidden.
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, while the harness it was opened under still exists.
        delete w;
        // The export test installs a hook that refers to its own local variables, so it must not
        // outlive that test.
        DesktopAnswerHooks() = {};
        harness.reset();
        StockTest::TearDown();
    }
    // Searches by code (the button cycles name -> code -> serial number).
    void szukajIndeksu(const QString& text) {
        auto* by = w->findChild<QPushButton*>(QStringLiteral("btnbyField"));
        while (by->text() != QLatin1String("Indeks"))
            QTest::mouseClick(by, Qt::LeftButton);
        auto* ed = w->findChild<QLineEdit*>(QStringLiteral("EdIndeks"));
        ed->setFocus();
        // Selecting the old text makes the typed text replace it instead of adding to it.
        ed->selectAll();
        QTest::keyClicks(ed, text);
        QTest::keyClick(ed, Qt::Key_Return);
    }
    void widok(int i) {
        auto* c = w->findChild<QComboBox*>(QStringLiteral("cboLista"));
        c->setCurrentIndex(i);
        // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the signal
        // is sent by hand.
        emit c->activated(i);
    }
    void wybierzPierwszy() {
        QTreeWidget* l = w->Lista();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_GT(l->topLevelItemCount(), 0);
        l->setCurrentItem(l->topLevelItem(0));
    }
    // Joins one field's values over all rows with commas, in the dataset's current order. A closed
    // dataset gives an empty string and an unknown field gives "?", so a misspelt name cannot pass
    // for an empty result. A NULL shows as nothing between the commas.
    QString kolumna(const char* pole) {
        QStringList out;
        TDataSet* d = w->Szczegoly();
        if (!d->active())
            return {};
        const TField* f = d->findField(QString::fromLatin1(pole));
        if (!f)
            return QStringLiteral("?");
        for (int r = 0; r < d->recordCount(); ++r) {
            QString v = d->valueAt(r, f->index()).toString();
            // Only values with a decimal point are trimmed: "2.500" becomes "2.5", while a plain
            // "10" keeps its zero.
            if (v.contains(QLatin1Char('.')))
                while (v.endsWith(QLatin1Char('0')) || v.endsWith(QLatin1Char('.'))) {
                    const bool dot = v.endsWith(QLatin1Char('.'));
                    v.chop(1);
                    // Stopping at the point protects the whole part: "10.000" shrinks to "10", and
                    // without the break would go on to "1".
                    if (dot)
                        break;
                }
            out << v;
        }
        return out.join(QLatin1Char(','));
    }
    std::unique_ptr<ProgramHarness> harness;
    TF_StanyMag* w = nullptr;
    int m_rok = 0;
    QString m_a1;
};

} // namespace

TEST_F(StanyMagTest, TheStockListIsFoundByCodeOrLikeAName) {
    szukajIndeksu(QStringLiteral("a"));
    ASSERT_EQ(w->Lista()->topLevelItemCount(), 1);
    const QTreeWidgetItem* it = w->Lista()->topLevelItem(0);
    EXPECT_EQ(it->text(0), "A");
    EXPECT_EQ(it->text(1), "Towar A");
    // 10 + 5 - 2 from warehouse 1 alone; the 3 units in warehouse 2 are not counted.
    EXPECT_EQ(it->text(2), "13,000");
    EXPECT_EQ(it->text(4), "2") << "deliveries holding stock";
    EXPECT_EQ(w->Status(), "Razem pozycji: 1");

    // By name: an exact name finds nothing for "Towar", a similar one finds both; '%' is taken literally.
    auto* by = w->findChild<QPushButton*>(QStringLiteral("btnbyField"));
    while (by->text() != QLatin1String("Nazwa"))
        QTest::mouseClick(by, Qt::LeftButton);
    const struct {
        const char* tekst;
        bool podobne;
        int wiersze;
    } cases[] = {{"Towar", false, 0}, {"Towar", true, 2}, {"TOWAR B", false, 1}, {"%", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tekst);
        auto* cmp = w->findChild<QToolButton*>(QStringLiteral("btnCompare"));
        cmp->setChecked(c.podobne);
        auto* ed = w->findChild<QLineEdit*>(QStringLiteral("EdIndeks"));
        ed->setText(QString::fromUtf8(c.tekst));
        // setText() presses no Return, so the search is started directly.
        w->PobierzStany();
        EXPECT_EQ(w->Lista()->topLevelItemCount(), c.wiersze);
    }
}

TEST_F(StanyMagTest, EachDetailViewShowsItsRecordsOfTheItem) {
    szukajIndeksu(QStringLiteral("A"));
    wybierzPierwszy();
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("labListIndeks"))
                    ->text()
                    .startsWith(QStringLiteral("Indeks: A (Towar A)")));
    // View 2 is left out here because its drill-down is checked separately below. Views 1 and 4
    // list the March movements (5 in, 2 out) before the January 10, and view 3 gives one total per
    // warehouse, 13 and 3.
    const struct {
        int widok;
        const char* pole;
        const char* wartosci;
    } cases[] = {
        {0, "StanObecny", "8,5"}, {1, "Ilosc", "5,2,10"}, {3, "Stan", "13,3"},        {4, "Ilosc", "5,2,10"},
        {5, "Kolor", "CZ"},       {6, "Stan", "6"},       {7, "NrSeryjnyWlasny", ""}, {8, "Lokacja", "R1-02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widok);
        widok(c.widok);
        EXPECT_EQ(kolumna(c.pole), QString::fromLatin1(c.wartosci));
        // An empty expected value also marks the view that has no rows, whose status must then
        // read "Brak danych".
        EXPECT_EQ(w->Status(), QString::fromLatin1(*c.wartosci ? "OK" : "Brak danych"));
        EXPECT_TRUE(w->TytulSzczegolow().startsWith(QStringLiteral("Szczegóły: ")));
    }
    SaveScreenshot(w, QStringLiteral("stanymag_lokacje"));

    // The turnover by month: Enter on March shows its documents, Backspace goes back to the months.
    widok(2);
    // Only January to March are compared: 10 received, nothing, then 5.
    EXPECT_EQ(kolumna("Przychod").section(QLatin1Char(','), 0, 2), "10,0,5");
    // Makes March the current row, which is the one Enter opens.
    ASSERT_TRUE(w->Szczegoly()->locate({QStringLiteral("Mies")}, {3}));
    auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgSzcz"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(w->TytulSzczegolow(), QStringLiteral("Szczegóły: w okresie -> marzec %1").arg(m_rok));
    // Two documents, the receipt with no outgoing quantity and the issue with no incoming one,
    // hence the empty places in both strings.
    EXPECT_EQ(kolumna("Przychod"), "5,") << kolumna("Rozchod").toStdString();
    EXPECT_EQ(kolumna("Rozchod"), ",2");
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(w->TytulSzczegolow(), "Szczegóły: w okresie");
    // The month field exists again, so the rows themselves went back and not just the title.
    EXPECT_TRUE(w->Szczegoly()->findField(QStringLiteral("Mies")));
    SaveScreenshot(w, QStringLiteral("stanymag_okres"));
}

TEST_F(StanyMagTest, AuxiliaryStockIsCorrectedOnlyWhereAllowed) {
    szukajIndeksu(QStringLiteral("A"));
    wybierzPierwszy();
    auto* pan = w->findChild<QWidget*>(QStringLiteral("panStanKoloru"));
    auto* ed = w->findChild<QLineEdit*>(QStringLiteral("edStanKoloru"));
    widok(5);
    EXPECT_FALSE(pan->isVisible()) << "a clerk does not change colour stock";
    widok(8);
    ASSERT_TRUE(pan->isVisible());
    EXPECT_EQ(ed->text(), "8,000");
    ed->setText(QStringLiteral("-1"));
    w->ZapiszStan();
    // trim_scale drops trailing zeros, so the comparison does not depend on the column's scale.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(Ilosc)::text FROM tblLokacje_Stany")).toString(), "-1")
        << "a location may go below zero";

    G().IsSysAdmin = true;
    // The view is chosen again after the rights change, and the panel hidden from the clerk now
    // appears.
    widok(5);
    ASSERT_TRUE(pan->isVisible());
    ed->setText(QStringLiteral("-1"));
    w->ZapiszStan();
    ASSERT_FALSE(harness->dialogs.isEmpty());
    EXPECT_TRUE(harness->dialogs.last().contains(u"nie może być ujemny")) << "a refused value says why";
    // Typed with a decimal comma, stored as 2.5.
    ed->setText(QStringLiteral("2,5"));
    w->ZapiszStan();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(Ilosc)::text FROM tblKartPom WHERE WKP = 'K'")).toString(),
              "2.5")
        << "a colour's stock is never set below zero";
    ed->setText(QStringLiteral("x"));
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("btnUstawStanKoloru"))->isEnabled());
    // Drops the earlier refusal, so that exactly one new message can be counted.
    harness->dialogs.clear();
    w->ZapiszStan(); // reached another way than by the greyed button, it still says why
    ASSERT_EQ(harness->dialogs.size(), 1);
    EXPECT_TRUE(harness->dialogs.first().contains(u"musi być liczbą"));
}

TEST_F(StanyMagTest, DetailsSortAndExportToCsv) {
    szukajIndeksu(QStringLiteral("A"));
    wybierzPierwszy();
    widok(1);
    auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgSzcz"));
    const int col = w->Model()->columnOfField(QStringLiteral("Ilosc"));
    ASSERT_GE(col, 0);
    w->SortujWg(col);
    // Ordered as numbers; as text, 10 would come before 2.
    EXPECT_EQ(kolumna("Ilosc"), "2,5,10");
    // A second sort on the same column reverses the order.
    w->SortujWg(col);
    EXPECT_EQ(kolumna("Ilosc"), "10,5,2");
    Q_UNUSED(grid);

    // A name holding the separator and a quote is quoted, so the columns stay in their places.
    db().exec(QStringLiteral("UPDATE tslMagazyn SET Nazwa = ? WHERE Nr_Mag = 1"), {QStringLiteral("Magazyn; \"1\"")});
    widok(3);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stany.csv"));
    // Answers in place of the save dialog: it checks the suggested folder and name, then sends the
    // file to the temporary directory. It captures locals by reference, so it is valid only within
    // this test.
    DesktopAnswerHooks().saveFile = [&](const QString& suggested) {
        EXPECT_TRUE(QFileInfo(suggested).path().endsWith(QStringLiteral("Eksporty")));
        EXPECT_EQ(QFileInfo(suggested).fileName(), "stany_szcz.csv");
        return file;
    };
    w->EksportCSV();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // A header and one line for each of the two warehouses. A line break after the last row would
    // add an empty fourth element.
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    EXPECT_EQ(lines[0], "Magazyn;Nazwa magazynu;Stan");
    // The name is wrapped in quotes and each inner quote doubled, so Magazyn; "1" becomes
    // "Magazyn; ""1""".
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1;\"Magazyn; \"\"1\"\"\";13"))) << lines[1].toStdString();
    EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
}

TEST_F(StanyMagTest, OpenedAtADocumentLineItShowsThatDocumentOfTheItem) {
    // SetUp writes a single document of this kind, the issue of 2, so the query finds exactly that
    // one.
    const QString rw =
        db().scalar(QStringLiteral("SELECT UID FROM tblDokTrans WHERE KodDok = 213 AND Nr_Mag = 1")).toString();
    // The code is passed in lower case on purpose; the window must still settle on item "A".
    w->PokazStanyDlaPozycji(1, QStringLiteral("a"), rw);
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("cboLista"))->currentIndex(), 1);
    ASSERT_EQ(w->Lista()->topLevelItemCount(), 1);
    EXPECT_EQ(w->Indeks(), "A");
    ASSERT_TRUE(w->Szczegoly()->active());
    // Both sides are upper-cased so that only the identifier counts, not its letter case.
    EXPECT_EQ(w->Szczegoly()->fieldByName(QStringLiteral("DokTransUID")).asString().toUpper(), rw.toUpper());
    EXPECT_FALSE(w->WybierzWK(5)) << "no such card file";
}
