// The statement filters' pickers of the parameter window, clicked as a user clicks them in the running program: the
// group picker, the assortment tree and the representatives' list.
#include "FU_RepData.h"
#include "FU_Search.h"
#include "FU_tsl_Grupy.h"
#include "ProgramHarness.h"
#include "TestDb.h"
#include "U_AsortTreeUi.h"
#include "U_Globals.h"
#include "U_MasterWindows.h"
#include "U_MyReport.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kalvero;

namespace {

class RepDataPickersTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto) VALUES (1, 'Główny', 'Łódź');
            INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Towary'), (2, 'GŁÓWNY', 'Kawy');
            INSERT INTO tslAkwizytorzy (IDAkwizytora, Imie, Nazwisko) VALUES ('AB', 'Anna', 'Bąk'),
                                                                            ('CD', 'Cezary', 'Dąb');
            INSERT INTO tslGrupy (Tabela, NrBitu, Waga, Opis)
            SELECT 'tblKartOp', b, 1::bigint << b, 'Grupa ' || b FROM generate_series(0, 63) b;
        )"));
        harness = std::make_unique<test::ProgramHarness>();
        harness->Login(params(), 1);
        harness->MainWindow(true);
        InstallMasterDataWindows();
        rep.Conn = &db();
        MyReport = &rep;
        rep.Params.Clear();
        rep.ReportName = QStringLiteral("Analiza sprzedaży fakturowanej");
        rep.BuildReportList();
    }
    void TearDown() override {
        MyReport = nullptr;
        harness.reset();
        DbTest::TearDown();
    }

    std::unique_ptr<test::ProgramHarness> harness;
    TMyReport rep;
};

TEST_F(RepDataPickersTest, GroupsAssortmentAndRepresentativesArePicked) {
    auto* w = new TF_RepData;
    w->show();
    TParamPanel* groups = w->panel(89);
    ASSERT_TRUE(w->shownPanels().contains(groups));
    EXPECT_EQ(groups->editor()->property("text").toString(), QStringLiteral("Nie wybrane"));

    // "&Wybierz": the picker over the panel's mask; bits 0 and 2 checked give 5, and the label says so.
    QTest::mouseClick(groups->button(), Qt::LeftButton);
    auto* picker = qobject_cast<TF_SelectGrupy*>(FindOpenForm(QStringLiteral("TF_SelectGrupy")));
    ASSERT_NE(picker, nullptr) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(picker->Lista()->topLevelItemCount(), 64);
    picker->Lista()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    picker->Lista()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("btnZamknij")), Qt::LeftButton);
    EXPECT_EQ(groups->value(), QStringLiteral("5"));
    EXPECT_EQ(groups->editor()->property("text").toString(), QStringLiteral("Wybrane"));
    // Opened again it shows the mask chosen; nothing checked is "Nie wybrane".
    QTest::mouseClick(groups->button(), Qt::LeftButton);
    picker = qobject_cast<TF_SelectGrupy*>(FindOpenForm(QStringLiteral("TF_SelectGrupy")));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Lista()->topLevelItem(2)->checkState(0), Qt::Checked);
    picker->Lista()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    picker->Lista()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    picker->Zamknij();
    EXPECT_EQ(groups->value(), QStringLiteral("0"));
    EXPECT_EQ(groups->editor()->property("text").toString(), QStringLiteral("Nie wybrane"));

    // "...": the assortment tree; the chosen node is the panel's value, its name shown.
    TParamPanel* assort = w->panel(36);
    ASSERT_TRUE(w->shownPanels().contains(assort));
    TMyAsortTree* tree = TMyAsortTree::Instance();
    tree->HidePanel();
    QTest::mouseClick(assort->button(), Qt::LeftButton);
    EXPECT_TRUE(tree->PanelVisible());
    tree->SelectById(2);
    QTest::keyClick(tree->Tree(), Qt::Key_Return);
    EXPECT_EQ(assort->value(), QStringLiteral("2"));
    EXPECT_EQ(assort->editor()->property("text").toString(), QStringLiteral("Kawy"));

    // The representatives beside "Przedstawiciele": each chosen one is appended once.
    TParamPanel* reps = w->panel(25);
    ASSERT_NE(reps->list(), nullptr);
    ASSERT_EQ(reps->list()->count(), 2);
    for (const char* chosen : {"Cezary Dąb", "Anna Bąk", "Cezary Dąb"}) {
        const int row = reps->list()->findText(QString::fromUtf8(chosen));
        ASSERT_GE(row, 0) << chosen;
        reps->list()->setCurrentIndex(row);
        emit reps->list()->activated(row);
    }
    EXPECT_EQ(reps->value(), QStringLiteral("CD,AB"));

    // OK hands the picked values to the statement and hides the tree shown for the window.
    w->ok();
    EXPECT_FALSE(tree->PanelVisible());
    EXPECT_EQ(rep.Params.GetString(QStringLiteral("StanWart_Asort"), QString()), QStringLiteral("2"));
    EXPECT_EQ(rep.Params.GetString(QStringLiteral("Grupy_tblKartOp"), QString()), QStringLiteral("0"));
    EXPECT_EQ(rep.Params.GetString(QStringLiteral("SprzAsort_Akwizytorzy"), QString()), QStringLiteral("CD,AB"));
}

// "Szukaj" beside an edit opens the search window on the panel's table, with a key preset from another panel where the
// panel asks for it; the edit entered again takes the row found there: in place of its text, appended once to its
// list, or, for an employee, the name shown and the UID as the value.
TEST_F(RepDataPickersTest, SearchButtonsFillTheirEditsFromTheRowFound) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0) ON CONFLICT DO NOTHING;
        INSERT INTO tslVAT (VAT) VALUES ('23') ON CONFLICT DO NOTHING;
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (12, 'Klient');
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
        VALUES (1, 'K1', 'Kawa', 2, 'Kawy', 'szt', '23');
        INSERT INTO tslNryZlecen (NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
        VALUES ('Z/1', 'Zlecenie', '2024-01-01', 12, 'PLN');
        INSERT INTO tblPracownicy (UID, NrETO, Nazwisko, Imie) VALUES ('{P1}', 1, 'Nowak', 'Jan');
    )"));
    auto* w = new TF_RepData;
    w->show();
    w->panel(30)->setListRows({{QStringLiteral("1"), QStringLiteral(" 1  Towary")}});
    w->panel(30)->setValue(QStringLiteral("1"));
    const struct {
        int panel;
        const char* key; // the search's key the found row is looked up by
        const char* value;
        const char* before; // the edit's text before the search
        const char* shown;  // and after
        const char* presetKey;
        const char* preset;
    } cases[] = {
        {20, "IDOdbiorcy", "12", "12,5", "12,5", "", ""},
        {20, "IDOdbiorcy", "12", "5", "5,12", "", ""},
        {24, "IDOdbiorcy", "12", "7", "12", "", ""},
        {40, "IDOdbiorcy", "12", "", "12", "", ""},
        {31, "Indeks", "K1", "X", "K1", "WK", "1"},
        {70, "Indeks", "K1", "K0", "K0,K1", "WK", "1"},
        {68, "NrZlecenia", "Z/1", "", "Z/1", "IDOdbiorcy", "12"},
        {153, "Nazwisko", "Nowak", "", "Nowak Jan", "", ""},
    };
    TF_Search& search = harness->Search();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        TParamPanel* p = w->panel(c.panel);
        ASSERT_TRUE(p && p->button() && p->edit());
        w->panel(20)->edit()->setText(QStringLiteral("12,5"));
        p->edit()->setText(QString::fromUtf8(c.before));
        p->button()->click();
        if (*c.presetKey) {
            EXPECT_EQ(search.GetKeyValue(QString::fromLatin1(c.presetKey)), QString::fromLatin1(c.preset));
        }
        search.SetKeyValue(QString::fromLatin1(c.key), QString::fromUtf8(c.value), false);
        search.DoSearch(true);
        search.hide();
        QFocusEvent entered(QEvent::FocusIn);
        QApplication::sendEvent(p->edit(), &entered);
        EXPECT_EQ(p->edit()->text(), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(w->panel(153)->value(), QStringLiteral("{P1}"));
    w->cancel();
}

} // namespace
