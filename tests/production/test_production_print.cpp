// The production printouts laid out through the dispatcher's engines, written to PDF and read back as text.
#include "../printing/PdfText.h"
#include "ProductionFixture.h"
#include "RU_Produkcja.h"
#include "U_DataSet.h"
#include "U_DataSetRows.h"
#include "U_Globals.h"
#include "U_KosztyFK.h"
#include "U_MyReport.h"
#include "U_ProdukcjaDb.h"
#include "U_TextReport.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using namespace kalvero;
using namespace kalvero::test;

// Checks the production printouts from database rows to finished text. Tests fill the tables
// through the base fixture, pack identifiers or ready-made lines into TMyVarItems and look for
// exact fragments of the result. Graphic forms go through pdf(), which loads them into the QR
// engine, prepares them, writes a PDF and extracts its text. The text form goes through the PR
// engine and is rendered without a PDF. Messages raised by the reports gather in m_messages, and
// m_dir holds the PDF files until the fixture is destroyed.
class ProductionPrint : public ProductionTest {
protected:
    void SetUp() override {
        // The base goes first because the UPDATE below needs its connection and an existing row
        // for warehouse 1; an UPDATE that matches no row would change nothing and raise no error.
        ProductionTest::SetUp();
        G().CurrentMag = 1;
        RegisterProductionPrintouts();
        db().exec(QStringLiteral("UPDATE tslMagazyn SET NazwaFirmy = 'Zakład Łąka' WHERE Nr_Mag = 1"));
    }
    // Lays out a graphic form on the parameters a window handed it, writes the PDF (kept in KALVERO_KEEP_PDF when
    // set) and returns its text.
    QString pdf(const QString& form, const TMyVarItems& params) {
        TMyReport rep;
        // Connection, parameters and message hook are set before Load. The text form test shows
        // why the order matters: there Load alone, on a report without parameters, already reports
        // ParamsErrorText.
        rep.Conn = &db();
        rep.Params = params;
        rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
        rep.QR->Load(form, form, 1);
        EXPECT_TRUE(rep.QR->IsLoaded());
        // An ASSERT macro can't be used here, since it returns without a value and this method
        // returns a QString. The failure is recorded by the EXPECT above, and the empty text then
        // fails the caller's own checks.
        if (!rep.QR->IsLoaded())
            return {};
        const report::TPreparedReport p = rep.QR->Prepare();
        const QString file = m_dir.filePath(form + QStringLiteral(".pdf"));
        EXPECT_TRUE(report::WritePdf(p, file));
        const QString keep = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KALVERO_KEEP_PDF"));
        if (!keep.isEmpty()) {
            // QFile::copy refuses to overwrite, so a PDF kept by an earlier run is removed first.
            // The name is built from the form alone, so when a test prints one form twice the
            // second print is what stays in the folder.
            QFile::remove(keep + QLatin1Char('/') + form + QStringLiteral(".pdf"));
            QFile::copy(file, keep + QLatin1Char('/') + form + QStringLiteral(".pdf"));
        }
        return Squeeze(PdfText(file));
    }
    QStringList m_messages;
    QTemporaryDir m_dir;
};

TEST_F(ProductionPrint, TheProductionOrderPrintsItsHeaderItemsAndWeight) {
    const QString uid = zlecenie(QStringLiteral("ZP/7"), QStringLiteral("10"));
    // The start date is set explicitly because the heading prints it after "na dzień", and the
    // check below compares the exact day.
    db().exec(QStringLiteral("UPDATE tslNryZlecen SET DataRozpoczecia = ? WHERE UID = ?"), {day(3, 2), uid});
    TMyVarItems p;
    p.SetValue(QStringLiteral("ZlecenieUID"), uid);
    const QString t = pdf(QStringLiteral("TR_Zlecenie"), p);
    EXPECT_TRUE(
        t.contains(QStringLiteral("Zlecenie nr ZP/7 na dzień ") + day(3, 2).toString(QStringLiteral("dd-MM-yyyy"))))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Dla: Piekarnia Kłos"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Gniezno, Polna 5")));
    // The last column is the weight of the line: 10 pieces give 5,00, so a piece counts as 0,5.
    EXPECT_TRUE(t.contains(QStringLiteral("1 P Wyrób P 10,00 szt 5,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem pozycji: 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn nr: 0001.")));

    // Without an order the design texts and no lines.
    const QString pusty = pdf(QStringLiteral("TR_Zlecenie"), {});
    EXPECT_TRUE(pusty.contains(QStringLiteral("Nazwa zlecenia")));
    EXPECT_TRUE(pusty.contains(QStringLiteral("Razem pozycji: 0")));
}

TEST_F(ProductionPrint, TheTextFormReadsItsOrderFromTheParameters) {
    const QString uid = zlecenie(QStringLiteral("ZP/8"), QStringLiteral("4"));
    TMyReport rep;
    rep.Conn = &db();
    rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
    rep.Params.SetValue(QStringLiteral("ZlecenieUID"), uid);
    rep.PR->Load(QStringLiteral("TR_PR_Zlecenia"), QStringLiteral("Zlecenia"), 1);
    // An ASSERT, because the next line dereferences the form that Load was to create.
    ASSERT_TRUE(rep.PR->IsLoaded());
    // Pages are joined with a form feed so that one search covers the whole printout, wherever the
    // page breaks fall.
    const QString t = Squeeze(report::RenderText(rep.PR->Form->Layout()).pages.join(QLatin1Char('\f')));
    EXPECT_TRUE(t.contains(QStringLiteral("Zlecenie nr ZP/8"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("P Wyrób P 4,000 szt"))) << t.toStdString();
    // The recipe takes 2 A for one P, so an order for 4 P lists 4 × 2 = 8,000. Quantities have
    // three decimals here, while the graphic form prints two.
    EXPECT_TRUE(t.contains(QStringLiteral("P A Towar A 8,000 szt"))) << "the recipe's lines for 4 P";
    // Both reports of this test write to the same list. It has to be empty at this point for the
    // equality at the end to prove that the second Load gave exactly one message.
    EXPECT_TRUE(m_messages.isEmpty());

    TMyReport bez;
    bez.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
    bez.PR->Load(QStringLiteral("TR_PR_Zlecenia"), QStringLiteral("Zlecenia"), 1);
    EXPECT_EQ(m_messages, QStringList{ParamsErrorText});
}

TEST_F(ProductionPrint, TheProposedIssueLinesShowTheModeOfTheDialog) {
    TPozGenRozchoduDane d;
    d.dataDokumentu = day(3, 4);
    d.kodDok = QStringLiteral("213");
    // The description brings its own leading blank; the expected print is "(213) RW Rozchód", with
    // the code in parentheses and the text after it.
    d.kodDokOpis = QStringLiteral(" RW Rozchód");
    // The proposed lines travel to the form inside the structure as a ready table. The order is
    // made with the helper's default quantity, and the 20,00 of A expected below matches 10 pieces
    // at 2 A each.
    d.pozycje = report::TReportTable::FromRows(
        ProdukcjaDb::PozycjeDlaZlecenia(db(), zlecenie(QStringLiteral("ZP/9")), -1, {}, true));
    TMyVarItems p;
    p.SetValue(ParamPozGenRozchodu, QVariant::fromValue(d));
    QString t = pdf(QStringLiteral("TR_PozGenRozchodu"), p);
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn bieżący 1"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Data dokumentu ") + day(3, 4).toString(QStringLiteral("dd-MM-yyyy"))));
    EXPECT_TRUE(t.contains(QStringLiteral("Kod dokumentu: (213) RW Rozchód")));
    EXPECT_TRUE(t.contains(QStringLiteral("1 A Towar A 20,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem pozycji: 2")));
    // The raw-materials mode: the source warehouse and the period; no code chosen.
    d.trybSurowcow = true;
    d.magazynZrodlowy = 2;
    d.okres = true;
    d.od = day(3, 1);
    d.doDnia = day(3, 10);
    // The description is left in place on purpose of the check: with kodDok empty the form has to
    // print "nie wybrany" even though kodDokOpis still holds text.
    d.kodDok.clear();
    // QVariant::fromValue stored a copy of the structure, so the changes made to d since then
    // reach the form only after it is set again.
    p.SetValue(ParamPozGenRozchodu, QVariant::fromValue(d));
    t = pdf(QStringLiteral("TR_PozGenRozchodu"), p);
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn nr: 0002. Magazyn 2"))) << t.toStdString();
    EXPECT_TRUE(t.contains(
        QStringLiteral("za okres od dnia %1 do %2 dnia")
            .arg(day(3, 1).toString(QStringLiteral("dd-MM-yyyy")), day(3, 10).toString(QStringLiteral("dd-MM-yyyy")))));
    EXPECT_TRUE(t.contains(QStringLiteral("Kod dokumentu nie wybrany")));
}

TEST_F(ProductionPrint, TheRecipePrintsItsBaseQuantityInKilogramsWhenSoMade) {
    // With TypJM = 1 the base quantity of the recipe is in kilograms, so 2.5 has to print as "2,50
    // kg" although the product itself is counted in pieces.
    db().exec(QStringLiteral("UPDATE tblReceptury SET TypJM = 1, NaIlosc = 2.5 WHERE UID = '{REC-P}'"));
    TDataSet linie(&db());
    linie.setSQL(QStringLiteral("SELECT S.WK, S.Indeks, K.Nazwa AS NazwaIndeksu, S.Ilosc, K.JM, S.Wydajnosc "
                                "FROM tblRecepturySzcz S JOIN tblKartOp K ON K.WK = S.WK AND K.Indeks = S.Indeks "
                                "WHERE S.UID_MainTab = '{REC-P}' AND S.Typ = 0 ORDER BY S.Indeks"));
    // The dataset has to be open before DataSetRowMaps turns its rows into the maps handed over as
    // Receptura_Pozycje; the header is found separately, by the recipe's UID.
    linie.open();
    TMyVarItems p;
    p.SetValue(QStringLiteral("Receptura_UID"), recepturaUID());
    p.SetValue(QStringLiteral("Receptura_Typ"), QStringLiteral("składniki"));
    p.SetValue(QStringLiteral("Receptura_Pozycje"), DataSetRowMaps(&linie));
    const QString t = pdf(QStringLiteral("TR_Receptura"), p);
    EXPECT_TRUE(t.contains(QStringLiteral("Receptura nr 1 z dnia 01-01-2020 - R-P"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Wyrób: P Wyrób P")));
    EXPECT_TRUE(t.contains(QStringLiteral("Receptura obliczona na: 2,50 kg wyrobu")));
    EXPECT_TRUE(t.contains(QStringLiteral("Typ receptury: składniki")));
    EXPECT_TRUE(t.contains(QStringLiteral("1 B Towar B 0,50 szt 100"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem pozycji: 2")));
}

TEST_F(ProductionPrint, TheCalculationPrintsTotalsAfterTheirGroups) {
    // The _k and _m amounts differ (10 and 5, 12 and 6), so the checks can tell which of them a
    // total took. With TypKalkulacji NULL the totals below must show the _m values, 5,00 and 6,00.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblKalkC (Nr, UID, DataK, WK, Indeks, Nazwa, Jm, Gramatura, Wsk, UID_tblReceptury, TypKalkulacji,
                              TKW_k, TKW_m, Cena_k, Cena_m)
            VALUES (1, '{K-1}', '2026-03-05', 1, 'P', 'Wyrób P', 'szt', 0.5, 2.5, '{REC-P}', NULL, 10, 5, 12, 6);
    )"));
    // Works on calculation 1, so it has to follow the INSERT. It supplies the raw-material lines
    // that the first print shows as its one group.
    ProdukcjaDb::KalkC_przTKW(db(), 1, false);
    TMyVarItems p;
    p.SetValue(QStringLiteral("Kalkulacja_Nr"), 1);
    p.SetValue(QStringLiteral("Kalkulacja_Rodzaj"), 0);
    // Only raw materials: both totals after that group.
    QString t = pdf(QStringLiteral("TR_KalkC1"), p);
    EXPECT_TRUE(t.contains(QStringLiteral("Kalkulacja cenowa wyrobu gotowego z dnia: 05-03-2026 (1)")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Wykaz składników")));
    EXPECT_TRUE(t.contains(QStringLiteral("Koszty zmienne całkowite")));
    EXPECT_TRUE(t.contains(QStringLiteral("Techniczny koszt wytworzenia 5,00"))) << "no type is per unit\n"
                                                                                 << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Całkowity koszt jednostkowy 6,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Gramatura (Kg/szt)")));
    // The header's amounts stand in their columns on one row per caption.
    EXPECT_TRUE(t.contains(QStringLiteral("TKW: 10,00 5,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Całkowity koszt jednostkowy: 12,00 6,00")));
    // Types 1, 5, 7 and 9: the variable total after type 5, the technical cost after type 7.
    db().exec(QStringLiteral("INSERT INTO tblKalkCszcz (Nr, Typ, Lp, Nazwa, Ilosc, Cena, Koszt) VALUES "
                             "(1, 5, 1, 'Energia', 2.5, 100, 0.25), (1, 7, 1, 'Wydział', 1, 1000, 1.00), "
                             "(1, 9, 1, 'Zarząd', 1, 500, 1234.50)"));
    t = pdf(QStringLiteral("TR_KalkC1"), p);
    // The order of the sections is checked by their positions in the text. A total that is missing
    // gives -1 and so fails the "greater than" check against the heading it should follow.
    const int zm = int(t.indexOf(QStringLiteral("Koszty zmienne całkowite")));
    const int tkw = int(t.indexOf(QStringLiteral("Techniczny koszt wytworzenia")));
    EXPECT_GT(zm, int(t.indexOf(QStringLiteral("Koszty bezpośrednie zmienne"))));
    EXPECT_LT(zm, int(t.indexOf(QStringLiteral("Koszty wydziałowe stałe"))));
    EXPECT_GT(tkw, int(t.indexOf(QStringLiteral("Koszty wydziałowe stałe"))));
    EXPECT_LT(tkw, int(t.indexOf(QStringLiteral("Pozostałe koszty"))));
    // Exactly one occurrence, so the total may not be repeated after the later groups.
    EXPECT_EQ(t.count(QStringLiteral("Koszty zmienne całkowite")), 1);
    // The total adds the groups up to type 5, 4,55 + 0,25 = 4,80; the 1,00 of type 7 and the
    // 1234,50 of type 9 stay out of it.
    EXPECT_TRUE(t.contains(QStringLiteral("Koszty zmienne całkowite 4,80")))
        << "4.55 of raw materials per unit and 0.25";
    EXPECT_TRUE(t.contains(QStringLiteral("Zarząd 1 234,50"))) << "thousands apart\n" << t.toStdString();
}
