/*
 * Pins the report table, the menu groups and the parameter table by known answers. Sampled rows
 * are compared column by column, then rules for the whole table are checked over all 136 rows, and
 * finally the lookups are asked for rows and names. Two numberings run through the tests: row
 * numbers and parameter codes count from 1, while the lists behind them are indexed from 0. A row
 * keeps its parameters as names and yields their codes on request, so the row tests lean on the
 * parameter table too.
 */
#include "U_ReportParams.h"
#include "U_ReportRegistry.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kalvero;

namespace {

// Expected values of one table row. The texts are UTF-8 bytes with Polish letters, so they have to
// pass through QString::fromUtf8 before they are compared. "TForm" in a class column stands for no
// class, and group and pos are both 0 where the report has no menu place.
struct RowCase {
    int row;
    const char* name;
    const char* qr;
    const char* pr;
    const char* owner;
    int kind;
    const char* menu;
    int group;
    int pos;
    const char* params; // the parameters' names, joined by commas
};

// Rows from every stretch of the table, with each column's awkward values (no layout, no parameters).
const RowCase kRows[] = {
    {1, "Przychód z zewnątrz", "TR_DokZakupu_1", "TR_PR_DokZakupu_1", "TF_DokList", 1, "miR_DokZakupu_1", 0, 0,
     "SzablonRaportu,NrMag,KodDokP,NrDok,DokZak1_SposobSort,DokSprz1_DotyczyFa,DokSprz1_RodzWydruku,NapisOrg,DokSprz1_"
     "DodatkoweSzcz"},
    {10, "Specyfikacja ilościowa WZ 1", "TForm", "TR_PR_SpecIlosc", "TF_DokList", 2, "miR_SpecIloscWZ", 0, 0,
     "SzablonRaportu"},
    {12, "Paragon", "TR_Paragon_1", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_Paragon_1", 0, 0, ""},
    {13, "Paragon imienny", "TR_Paragon_2", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_Paragon_2", 0, 0, ""},
    {28, "Przychód wewnętrzny", "TR_DokumentPW_1", "TR_PR_DokumentPW_1", "TF_DokList", 1, "miR_DokumentPW_1", 0, 0,
     "SzablonRaportu,NrMag,KodDokP,NrDok,DokZak1_SposobSort,DokSprz1_DodatkoweSzcz"},
    {34, "Nota korygująca", "TR_Nota", "TForm", "TF_PrzegladNot", 2, "miR_WydrukNoty", 0, 0, ""},
    {35, "Stan wartościowy magazynu", "TR_StanWart", "TForm", "TForm", 0, "miR_StanWart", 1, 1,
     "StanWart_Data,NrMag,SprzInd_WK,Grupy_tblKartOp"},
    {37, "Stany magazynowe", "TR_StanWartI", "TForm", "TForm", 0, "miR_StanWartI", 1, 3,
     "NrMag,StanWart_Data,SprzInd_WK,StanWartIGrupownie,StanWart_Asort,Grupy_tblKartOp,Inw_Uklad,StanyMagJakDrukowac,"
     "FiltrIndeksu,SprzInd_Nazwa,AnUpusty_Odbiorca,ProdMozl_NrZlecenia,Region"},
    {63, "Wiekowanie zapasu", "TR_WiekowanieZapasu", "TForm", "TForm", 0, "miR_WiekowanieZapasu", 1, 29,
     "StanWart_Data,NrMag,SprzInd_WK"},
    {64, "Sprzedaż asortymentowa", "TR_SprzAsort", "TForm", "TForm", 0, "miR_SprzAsort", 3, 1,
     "NrMag,DrukujWGDaty,SprzInd_WK,DataOd,DataDo,SprzAsort_Typ,SprzAsort_Uklad,SprzAsort_Odbiorcy,SprzAsort_NIP,"
     "SprzAsort_SymbolRynku,SprzAsort_StatusKlienta,SprzAsort_IDDostawcy,SprzAsort_Akwizytorzy,Trasa,Region,Platnicy,"
     "KodyDok,Grupy_tblKartOp,FiltrIndeksu,WidokWartosci,BezMagazynow"},
    {93, "Rejestr sprzedaży zbiorczy", "TR_RejSprzOG", "TForm", "TForm", 0, "miR_RejSprzOG", 2, 1,
     "DrukujWGDaty,DataOd,DataDo,NrMag"},
    {101, "Rejestr duplikatów szczegółowy", "TR_RejSprzDup", "TForm", "TForm", 0, "miR_RejSprzDup", 2, 9,
     "NrMag,DataOd,DataDo,RejestryDruk"},
    {102, "Sprzedaż użytkownikami", "TR_SprzLogin", "TForm", "TForm", 0, "miR_SprzLogin", 2, 9,
     "DataOd,DataDo,LoginUz"},
    {108, "Wykaz dokumentów na trasie", "TR_TrasaDokumenty", "TForm", "TForm", 0, "miR_TrasaDokumenty", 4, 6,
     "DataOd,DataDo,NrMag,Trasa,KodyDok"},
    {119, "Zestawienie zamówień (indeksami)", "TR_ZestZamowienia1", "TForm", "TForm", 0, "miR_ZestZamowienia1", 6, 6,
     "NrMag,DataOd,DataDo,SprzInd_WK,StanWart_Asort,AnUpusty_Odbiorca,ZestZam_NrZam,ZestZam_Status,Grupy_tblKartOp"},
    {120, "Dowód wpłaty", "TR_KP", "TForm", "TF_tbl_Wplaty", 100, "miR_KP", 0, 0, ""},
    {121, "Wyciąg bankowy/lista utargu/kompensat", "TR_WycBankowy", "TForm", "TF_tbl_Wplaty", 101, "miR_WycBankowy", 0,
     0, ""},
    {128, "Zamówienia / profroma z zamówienia", "TR_ProForma_1", "TR_PR_Zamowienia", "TF_tbl_Zamowienia", 0,
     "miR_ProForma_1", 0, 0, "NapisOrg"},
    {130, "Zestawienie dokumentów transakcyjnych", "TR_ZestD_LK", "TForm", "TForm", 0, "miR_ZESTD_LK", 7, 3,
     "DataOd,DataDo,NrMag,SprzInd_WK,SprzInd_Indeks,KodyDok,UkladZSLP,ProdMozl_Uklad"},
    {132, "Należności na dzień", "TR_ZestNalW", "TForm", "TForm", 0, "miR_ZestNalW", 8, 1,
     "NrMag,StanWart_Data,Nal,Co,Faktura1_TypDok,AnUpusty_Odbiorca,ZestNal_PowDni,SprzAsort_Akwizytorzy,Trasa"},
    {136, "Zamówienia własne", "TForm", "TR_PR_ZamWlasne", "Tf_ZamowieniaWlasne", 0, "miR_ZamWlasne", 0, 0, ""},
};

} // namespace

TEST(ReportRegistry, RowsAreThoseOfTheTableInTheirOrder) {
    const auto& rows = ReportRegistry();
    // Fatal, because the loop indexes up to row 136 and a shorter table would be read past its
    // end. Rows outside the sample are covered here by this count alone.
    ASSERT_EQ(rows.size(), 136);
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.row);
        // Row 136 is read from index 135.
        const TReportItem& r = rows[c.row - 1];
        EXPECT_EQ(r.Nazwa, QString::fromUtf8(c.name));
        EXPECT_EQ(r.QRClass, QString::fromUtf8(c.qr));
        EXPECT_EQ(r.PRClass, QString::fromUtf8(c.pr));
        EXPECT_EQ(r.OwnerClass, QString::fromUtf8(c.owner));
        EXPECT_EQ(r.Rodzaj, c.kind);
        EXPECT_EQ(r.MenuName, QString::fromUtf8(c.menu));
        EXPECT_EQ(r.Grupa, c.group);
        EXPECT_EQ(r.Pozycja, c.pos);
        // Joining the names checks their order as well as their presence. A row without parameters
        // joins to an empty string, which equals the sample's "".
        EXPECT_EQ(r.Parametry.join(u','), QString::fromUtf8(c.params).remove(u' '));
    }
}

TEST(ReportRegistry, TableWideFacts) {
    const auto& rows = ReportRegistry();
    QSet<QString> names;
    // These collect row numbers, not indexes, so a failure prints the numbers used in kRows.
    QList<int> both, textOnly, ownParamWindow;
    for (int i = 0; i < rows.size(); ++i) {
        const TReportItem& r = rows[i];
        // Compared in lower case because FindReportRow ignores case and takes the first match, so
        // a second row of the same name could not be reached by its name.
        EXPECT_FALSE(names.contains(r.Nazwa.toLower())) << r.Nazwa.toStdString();
        names.insert(r.Nazwa.toLower());
        // A row lands here when both layout columns name a class. Row 1 does, while row 12 does
        // not, as its PRClass is the "TForm" marker.
        if (r.QRClass != NoFormClass && r.PRClass != NoFormClass)
            both << i + 1;
        // Looks at QRClass alone; that rows 10 and 136 do name a PRClass is pinned by their
        // samples in kRows.
        if (r.QRClass == NoFormClass)
            textOnly << i + 1;
        if (r.ParamClass != NoFormClass)
            ownParamWindow << i + 1;
        // A statement has a menu place and no owner; a window's report has no menu place.
        EXPECT_EQ(r.isStatement(), r.Grupa > 0) << i + 1;
        for (int p : r.parameterIndices())
            EXPECT_TRUE(ReportParamOf(p) && ReportParamOf(p)->hasPanel) << "row " << i + 1 << " parameter " << p;
    }
    // Whole lists are compared, so a row that gains or loses a layout fails here even when it is
    // not sampled.
    EXPECT_EQ(both, (QList<int>{1, 4, 5, 11, 14, 15, 16, 17, 18, 28, 128, 129, 133}));
    EXPECT_EQ(textOnly, (QList<int>{10, 136}));
    EXPECT_EQ(ownParamWindow, (QList<int>{99}));
    EXPECT_EQ(rows[98].ParamClass, QStringLiteral("TF_IntrastatXML"));
}

TEST(ReportRegistry, MenuGroupsAndParameterNames) {
    const auto& g = ReportMenuGroups();
    // Fatal, as the loop below reads eight groups by index.
    ASSERT_EQ(g.size(), 8);
    const char* captions[] = {"Stany magazynowe",
                              "Rejestry",
                              "Analiza sprzedaży",
                              "Pozostałe",
                              "Produkcja",
                              "Zamówienia",
                              "-",
                              "Analiza sprzedaży zagranicznej"};
    for (int i = 0; i < 8; ++i) {
        // Groups are numbered in list order, so g[6] is group 7, captioned "-", with the menu name
        // mmiR_7.
        EXPECT_EQ(g[i].Grupa, i + 1);
        EXPECT_EQ(g[i].Caption, QString::fromUtf8(captions[i]));
        EXPECT_EQ(g[i].Name, QStringLiteral("mmiR_%1").arg(i + 1));
    }
    // Group 9 is one past the last, and an unknown group gives an empty caption.
    EXPECT_EQ(ReportGroupCaption(9), QString());

    // Each parameter is declared once with its code, from 1 without gaps; a name is its code's for good.
    const int count = int(ReportParams().size());
    ASSERT_EQ(ReportParamNames().size(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(ReportParams()[i].index, i + 1) << ReportParams()[i].name;
        // Compares addresses, so ReportParamOf has to return the table's own element and not a
        // copy.
        EXPECT_EQ(ReportParamOf(i + 1), &ReportParams()[i]);
    }
    EXPECT_EQ(ReportParamOf(0), nullptr);
    EXPECT_EQ(ReportParamOf(count + 1), nullptr);
    // A search preset from another panel names a parameter that has one.
    for (const TReportParam& p : ReportParams())
        if (*p.search.presetFrom) {
            EXPECT_TRUE(ReportParamOf(ReportParamIndex(QString::fromUtf8(p.search.presetFrom)))) << p.name;
        }
    // Codes pinned by hand, because the loop over the codes would still pass if two parameters
    // swapped both their places and their codes.
    const std::pair<int, const char*> names[] = {
        {1, "NrMag"},     {11, "Rodzaj"},          {14, "Faktura1_TypDok"},
        {88, "NapisOrg"}, {100, "SzablonRaportu"}, {101, "WzorzecRaportu"},
        {137, "ZrNal"},   {153, "UIDPracownika"},  {155, "PodgrupyAsortymentow"}};
    for (const auto& [i, n] : names) {
        EXPECT_EQ(ReportParamName(i), QString::fromUtf8(n));
        EXPECT_EQ(ReportParamIndex(QString::fromUtf8(n).toUpper()), i);
    }
    EXPECT_EQ(ReportParamName(0), QString());
    EXPECT_EQ(ReportParamName(count + 1), QString());
    // An unknown name gives -1, which cannot be mistaken for a code because codes start at 1.
    EXPECT_EQ(ReportParamIndex(QStringLiteral("Brak")), -1);
    // removeDuplicates changes the list it is called on and returns how many entries it dropped,
    // so it works on a copy, and 0 means that no name occurs twice.
    QStringList allNames = ReportParamNames();
    EXPECT_EQ(allNames.removeDuplicates(), 0);
}

TEST(ReportRegistry, LookupsTakeTheFirstMatchIgnoringCase) {
    // Empty strings and -1 leave their columns out of the search: row 12 is found by name although
    // its own menu place is 0, 0.
    EXPECT_EQ(FindReportRow(QStringLiteral("paragon"), {}, -1, -1, {}), 12);
    EXPECT_EQ(FindReportRow({}, QStringLiteral("tr_pr_faktura_1"), -1, -1, {}), 14);
    EXPECT_EQ(FindReportRow({}, {}, -1, -1, QStringLiteral("tf_inw")), 122);
    // The position comes before the group in this call: rows 101 and 102 both stand at position 9
    // of group 2.
    EXPECT_EQ(FindReportRow({}, {}, 9, 2, {}), 101); // two rows share the place; the first wins
    EXPECT_EQ(FindReportRow(QStringLiteral("Nie ma takiego"), {}, -1, -1, {}), -1);

    // Fatal, since the next line reads through the pointer.
    ASSERT_NE(ReportRowByMenuPos(1, 1), nullptr);
    EXPECT_EQ(ReportRowByMenuPos(1, 1)->Nazwa, QStringLiteral("Stan wartościowy magazynu"));
    EXPECT_EQ(ReportRowByMenuPos(7, 1), nullptr);
    EXPECT_EQ(ReportMenuItemName(3, 2), QStringLiteral("miR_SprzFakt"));

    // This class is row 10's PRClass, while TR_Paragon_2 below is row 13's QRClass, so the two
    // class lookups cover both layout columns between them.
    EXPECT_EQ(ReportNameOfClass(QStringLiteral("TR_PR_SpecIlosc")), QStringLiteral("Specyfikacja ilościowa WZ 1"));
    EXPECT_EQ(ReportOwnerClassNameOf(QStringLiteral("TR_Paragon_2")), QStringLiteral("TF_tbl_DokSprzedazy"));
    // "TForm" is no layout of any row, even though many rows name it.
    const TReportItem none = ReportRowByClass(NoFormClass);
    // A plain comparison would stop at row 2, whose PRClass is the marker, and return an unrelated
    // report.
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.OwnerClass, NoFormClass);
    EXPECT_EQ(ReportOwnerClassNameOf(QStringLiteral("TR_Brak")), QString());
}

TEST(ReportRegistry, ParameterListsNameTheParameters) {
    // Splitting at the commas gives four pieces; the names are trimmed and the empty piece between
    // DataOd and DataDo is dropped, which leaves three.
    EXPECT_EQ(ParamNameList(QStringLiteral(" NrMag, DataOd,,DataDo ")),
              (QStringList{QStringLiteral("NrMag"), QStringLiteral("DataOd"), QStringLiteral("DataDo")}));
    EXPECT_TRUE(ParamNameList(QStringLiteral("  ")).isEmpty());
    // A row's panels in its list's order, by their codes; a name no parameter has gives -1.
    TReportItem row;
    row.Parametry = ParamNameList(QStringLiteral("SzablonRaportu, nrmag, Brak"));
    // The unknown name keeps its slot as -1, so the codes stay aligned with the names, and "nrmag"
    // finds code 1 whatever its case.
    EXPECT_EQ(row.parameterIndices(), (QList<int>{100, 1, -1}));
}
