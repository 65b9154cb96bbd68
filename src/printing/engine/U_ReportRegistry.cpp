/*
 * Holds the fixed table of reports and answers look-ups on it. The raw rows are turned once, on
 * first use, into a list of TReportItem, and the searches by name, class, owner or menu place walk
 * that list from the top and stop at the first match. Row numbers and parameter codes count from
 * 1, with -1 for nothing found. Parameters are kept in a row by name and turned into codes through
 * the names that ReportParams() supplies. The shared lists are function-local constants, so no
 * set-up call is needed, and the pointers handed out point into them.
 */
#include "U_ReportRegistry.h"

#include "U_ReportParams.h"

#include <QStringList>

#include <algorithm>

namespace kalvero {

namespace {

// One row as plain literals, so the table itself needs no QString built before first use.
// ReportRegistry() copies the fields by position into TReportItem, so a field added, removed or
// moved here must be followed there too; neighbouring text fields that change places would still
// compile.
struct RawRow {
    // The report's name, Polish letters included. FindReportRow() compares it as a whole and
    // without regard to case, so "Paragon" finds row 12 and is not confused with "Paragon imienny"
    // in row 13.
    const char* nazwa;
    // The first of the two layout classes a row can be found by; "TForm" stands for none, as in
    // rows 10 and 136, which have just the second one.
    const char* qr;
    // The second layout class, "TForm" when there is none. Several rows may share one:
    // TR_PR_Faktura_1 stands in rows 14 to 18, so a search by that class ends at row 14 and the
    // later rows must be found by name or by their first class.
    const char* pr;
    // The owner class a search may go by. Rows with a menu group have "TForm" here, while the rows
    // with group 0 name another class; an owner search for "TForm" would therefore stop at row 35,
    // the first row of the menu groups.
    const char* owner;
    // Copied through unchanged; no search here tests it. The values other than 0 occur in rows of
    // group 0 alone.
    int rodzaj;
    // The name ReportMenuItemName() returns. It cannot be worked out from the class name:
    // TR_StanyObroty1 goes with miR_St_Obr_1, so a new row has to spell it out.
    const char* menu;
    // "TForm" in all rows but the Intrastat one, which names TF_IntrastatXML. No search here looks
    // at it, so a class given there does not find the row.
    const char* paramClass;
    // The menu group, 1 to 8, matching a Grupa in ReportMenuGroups(); 0 keeps a row out of the
    // groups. A number without an entry there would give rows with no caption.
    int grupa;
    // The place within the group, which sets the order in ReportRowsOfGroup(). Places need not
    // start at 1 or be without gaps: group 7 has just 3 and 4. Rows of group 0 have 0 here too.
    int pozycja;
    // Long lists are written as several adjacent literals that the compiler joins, so a piece that
    // is continued must end in a comma. Without it the last name of one piece and the first of the
    // next would fuse into one unknown name, and its code would come out as -1.
    const char* parametry; // its parameters by the names ReportParams() gives them, in the order the panels show
};

// The registry in its fixed order: every look-up takes the first match, so the order is part of the data.
const RawRow kRows[] = {
    {"Przychód z zewnątrz", "TR_DokZakupu_1", "TR_PR_DokZakupu_1", "TF_DokList", 1, "miR_DokZakupu_1", "TForm", 0, 0,
     "SzablonRaportu, NrMag, KodDokP, NrDok, DokZak1_SposobSort, DokSprz1_DotyczyFa, DokSprz1_RodzWydruku, "
     "NapisOrg, DokSprz1_DodatkoweSzcz"}, // 1
    {"Faktura RR", "TR_FakturaRR", "TForm", "TF_DokList", 1, "miR_FakturaRR", "TForm", 0, 0,
     "SzablonRaportu, NrMag, KodDokP, NrDok"}, // 2
    {"Przychód z zewnątrz bez cen brutto", "TR_DokZakupu_2", "TForm", "TF_DokList", 1, "miR_DokZakupu_2", "TForm", 0, 0,
     "NrMag, KodDokP, NrDok, DokZak1_SposobSort, DokSprz1_DotyczyFa, NapisOrg, DokSprz1_DodatkoweSzcz"}, // 3
    {"Wydanie na zewnątrz", "TR_DokSprzedazy_1", "TR_PR_DokSprzedazy_1", "TF_DokList", 2, "miR_DokSprzedazy_1", "TForm",
     0, 0,
     "SzablonRaportu, NrMag, KodDokR, NrDok, DokSprz1_SposobSort, DokSprz1_DotyczyFa, DokSprz1_RodzKoduKresk, "
     "DokSprz1_RodzWydruku, NapisOrg, DokSprz1_DodatkoweSzcz"}, // 4
    {"Wydanie na zewnątrz dla sieci handlowych 1", "TR_DokSprzedazy_2", "TR_PR_RozchObce_1", "TF_DokList", 2,
     "miR_DokSprzedazy_2", "TForm", 0, 0,
     "SzablonRaportu, NrMag, KodDokR, NrDok, DokSprz2_SposobSort, DokSprz1_DotyczyFa, DokSprz1_RodzKoduKresk, "
     "DokSprz2_ZgodnieZam"}, // 5
    {"Wydanie na zewnątrz bez cen brutto", "TR_DokSprzedazy_3", "TForm", "TF_DokList", 2, "miR_DokSprzedazy_3", "TForm",
     0, 0,
     "NrMag, KodDokR, NrDok, DokSprz1_SposobSort, DokSprz1_DotyczyFa, DokSprz1_RodzKoduKresk, "
     "DokSprz1_RodzWydruku, NapisOrg, DokSprz1_DodatkoweSzcz"}, // 6
    {"Wydanie na zewnątrz dla sieci handlowych 2", "TR_DokSprzedazy_4", "TForm", "TF_DokList", 2, "miR_DokSprzedazy_4",
     "TForm", 0, 0,
     "NrMag, KodDokR, NrDok, DokSprz2_SposobSort, DokSprz1_DotyczyFa, DokSprz1_RodzKoduKresk, DokSprz2_ZgodnieZam, "
     "NapisOrg"}, // 7
    {"Specyfikacja ilościowa WZ", "TR_SpecRozchodWZ_1", "TForm", "TF_DokList", 2, "miR_SpecRozchodWZ_1", "TForm", 0, 0,
     "NrMag, KodDokR, NrDok, DokSprz2_SposobSort, DokSprz1_DotyczyFa, DokSprz1_RodzKoduKresk, "
     "DokSprz2_ZgodnieZam"}, // 8
    {"Specyfikacja ilościowa RW", "TR_SpecRozchodRW_1", "TForm", "TF_DokList", 2, "miR_SpecRozchodRW_1", "TForm", 0, 0,
     "NrMag, KodDokR, NrDok, DokSprz1_SposobSort, DokSprz1_RodzKoduKresk, DokSprz1_RodzWydruku, "
     "DokSprz1_DodatkoweSzcz"}, // 9
    {"Specyfikacja ilościowa WZ 1", "TForm", "TR_PR_SpecIlosc", "TF_DokList", 2, "miR_SpecIloscWZ", "TForm", 0, 0,
     "SzablonRaportu"}, // 10
    {"Rozchód wewnętrzny", "TR_DokumentRW_1", "TR_PR_DokSprzedazy_1", "TF_DokList", 2, "miR_DokumentRW_1", "TForm", 0,
     0,
     "SzablonRaportu, NrMag, KodDokR, NrDok, DokSprz1_SposobSort, DokSprz1_RodzKoduKresk, DokSprz1_RodzWydruku, "
     "DokSprz1_DodatkoweSzcz"},                                                                                 // 11
    {"Paragon", "TR_Paragon_1", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_Paragon_1", "TForm", 0, 0, ""},         // 12
    {"Paragon imienny", "TR_Paragon_2", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_Paragon_2", "TForm", 0, 0, ""}, // 13
    {"Dokument sprzedaży", "TR_Faktura_1", "TR_PR_Faktura_1", "TF_tbl_DokSprzedazy", 2, "miR_Faktura_1", "TForm", 0, 0,
     "SzablonRaportu, NrMag, Faktura1_TypDok, NrDok"}, // 14
    {"Dokument sprzedaży do końca 2012", "TR_Faktura_1_do_2013", "TR_PR_Faktura_1", "TF_tbl_DokSprzedazy", 2,
     "miR_Faktura_1_do_2013", "TForm", 0, 0, "SzablonRaportu, NrMag, Faktura1_TypDok, NrDok"}, // 15
    {"Dokument sprzedaży UE", "TR_Faktura_2", "TR_PR_Faktura_1", "TF_tbl_DokSprzedazy", 2, "miR_Faktura_2", "TForm", 0,
     0, "SzablonRaportu, NrMag, Faktura1_TypDok, NrDok"}, // 16
    {"Dokument sprzedaży z kodem CN", "TR_Faktura_3", "TR_PR_Faktura_1", "TF_tbl_DokSprzedazy", 2, "miR_Faktura_3",
     "TForm", 0, 0, "SzablonRaportu, NrMag, Faktura1_TypDok, NrDok"}, // 17
    {"Dokument sprzedaży UE do końca 2012", "TR_Faktura_2_do_2013", "TR_PR_Faktura_1", "TF_tbl_DokSprzedazy", 2,
     "miR_Faktura_2_do_2013", "TForm", 0, 0, "SzablonRaportu, NrMag, Faktura1_TypDok, NrDok"}, // 18
    {"Dokument sprzedaży definiowalny 1", "TR_FakturaD_1", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_FakturaD_1", "TForm",
     0, 0, "WzorzecRaportu, NrMag, Faktura1_TypDok, NrDok"}, // 19
    {"Dokument sprzedaży definiowalny 1 UE", "TR_FakturaD_5", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_FakturaD_5",
     "TForm", 0, 0, "WzorzecRaportu, NrMag, Faktura1_TypDok, NrDok"}, // 20
    {"Dokument sprzedaży definiowalny 2", "TR_FakturaD_2", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_FakturaD_2", "TForm",
     0, 0, "WzorzecRaportu, NrMag, Faktura1_TypDok, NrDok"}, // 21
    {"Faktury korygowane w okresie", "TR_Faktura_KorOkr", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_Faktura_KorOkr",
     "TForm", 0, 0, "SzablonRaportu, NrMag, Faktura1_TypDok, NrDok"}, // 22
    {"Rachunek", "TR_FakturaD_4", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_FakturaD_4", "TForm", 0, 0,
     "WzorzecRaportu, NrMag, Faktura1_TypDok, NrDok"}, // 23
    {"Rachunek/decyzja definiowalny", "TR_FakturaD_3", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_FakturaD_3", "TForm", 0,
     0, "WzorzecRaportu, NrMag, Faktura1_TypDok, NrDok"}, // 24
    {"Gwarancja", "TR_Gwarancja", "TForm", "TF_DokList", 2, "miR_Gwarancja", "TForm", 0, 0,
     "NrMag, KodDokR, NrDok, DokSprz2_SposobSort, DokSprz1_DotyczyFa, DokSprz1_RodzKoduKresk, "
     "DokSprz2_ZgodnieZam"}, // 25
    {"Przesunięcie międzymagazynowe RM", "TR_DokumentMM_1", "TForm", "TF_DokList", 2, "miR_DokumentMM_1", "TForm", 0, 0,
     "NrMag, KodDokR, NrDok, DokSprz1_SposobSort, DokSprz1_RodzKoduKresk, DokSprz1_RodzWydruku, "
     "DokSprz1_DodatkoweSzcz"}, // 26
    {"Przesunięcie międzymagazynowe PM", "TR_DokumentPMM_1", "TForm", "TF_DokList", 1, "miR_DokumentPMM_1", "TForm", 0,
     0, "NrMag, KodDokP, NrDok, DokZak1_SposobSort, DokSprz1_DodatkoweSzcz"}, // 27
    {"Przychód wewnętrzny", "TR_DokumentPW_1", "TR_PR_DokumentPW_1", "TF_DokList", 1, "miR_DokumentPW_1", "TForm", 0, 0,
     "SzablonRaportu, NrMag, KodDokP, NrDok, DokZak1_SposobSort, DokSprz1_DodatkoweSzcz"}, // 28
    {"Upusty dla klientów", "TR_UpustyKlienta", "TForm", "TF_tbl_UpustyKlienta", 1, "miR_UpustyKlienta", "TForm", 0, 0,
     "AnUpusty_Odbiorca, SprzInd_WK, SprzInd_Indeks, StanWart_Asort"},                                // 29
    {"Kartoteka opisowa", "TR_KartOp", "TForm", "TF_tbl_KartOp", 2, "miR_KartOp", "TForm", 0, 0, ""}, // 30
    {"Wybrane stany indeksów", "TR_WybraneStany", "TForm", "TF_SelectStanyMag", 2, "miR_WybraneStany", "TForm", 0, 0,
     ""}, // 31
    {"Pozycje do generowanego rozchodu", "TR_PozGenRozchodu", "TForm", "TF_TworzDokumentRozch", 2, "miR_PozGenRozchodu",
     "TForm", 0, 0, ""}, // 32
    {"Pozycje receptury", "TR_Receptura", "TForm", "TF_tbl_RecepturySzcz", 2, "miR_ZestReceptury", "TForm", 0, 0,
     ""},                                                                                              // 33
    {"Nota korygująca", "TR_Nota", "TForm", "TF_PrzegladNot", 2, "miR_WydrukNoty", "TForm", 0, 0, ""}, // 34
    {"Stan wartościowy magazynu", "TR_StanWart", "TForm", "TForm", 0, "miR_StanWart", "TForm", 1, 1,
     "StanWart_Data, NrMag, SprzInd_WK, Grupy_tblKartOp"}, // 35
    {"Statystyka stanu dniami", "TR_StanWartD", "TForm", "TForm", 0, "miR_StanWartD", "TForm", 1, 2,
     "DataOd, DataDo, NrMag, SprzInd_WK, SprzInd_Indeks, StanWart_Asort, Grupy_tblKartOp"}, // 36
    {"Stany magazynowe", "TR_StanWartI", "TForm", "TForm", 0, "miR_StanWartI", "TForm", 1, 3,
     "NrMag, StanWart_Data, SprzInd_WK, StanWartIGrupownie, StanWart_Asort, Grupy_tblKartOp, Inw_Uklad, "
     "StanyMagJakDrukowac, FiltrIndeksu, SprzInd_Nazwa, AnUpusty_Odbiorca, ProdMozl_NrZlecenia, Region"}, // 37
    {"Stany magazynowe ilościowo", "TR_StanWartI_Szt", "TForm", "TForm", 0, "miR_StanWartI_szt", "TForm", 1, 4,
     "NrMag, StanWart_Data, SprzInd_WK, StanWartIGrupownie, StanWart_Asort, Grupy_tblKartOp, Inw_Uklad"}, // 38
    {"Zestawienie wartościowe dokumentami", "TR_ZestDokKod", "TForm", "TForm", 0, "miR_ZestDokKod", "TForm", 1, 5,
     "DataOd, DataDo, NrMag, SprzInd_WK, ZestDokKod_Uklad, ZestDokKod_KontoZlec, IleZnakow"}, // 39
    {"Zestawienie dokumentów ogólne", "TR_ZestD_N", "TForm", "TForm", 0, "miR_ZestD_N", "TForm", 1, 6,
     "NrMag, DataOd, DataDo, SprzInd_WK, SprzAsort_Odbiorcy, KodyDok, CenaRealBrutto, ProdMozl_NrZlecenia"}, // 40
    {"Zestawienie dokumentów szczegółowe", "TR_ZestD_NS", "TForm", "TForm", 0, "miR_ZestD_NS", "TForm", 1, 7,
     "NrMag, DataOd, DataDo, Dok_Ceny, SprzInd_WK, SprzAsort_Odbiorcy, KodyDok, StanWart_Asort, ZestDok_Sum, "
     "Grupy_tblKartOp, CenaRealBrutto, ProdMozl_NrZlecenia"}, // 41
    {"Zestawienie dokumentów szczegółowe z nazwą klienta", "TR_ZestD_NSK", "TForm", "TForm", 0, "miR_ZestD_NSK",
     "TForm", 1, 8,
     "NrMag, DataOd, DataDo, Dok_Ceny, SprzInd_WK, SprzAsort_Odbiorcy, KodyDok, StanWart_Asort, ZestDok_Sum, "
     "Grupy_tblKartOp, CenaRealBrutto, ProdMozl_NrZlecenia"}, // 42
    {"Zestawienie dokumentów indeksami", "TR_ZestD_I", "TForm", "TForm", 0, "miR_ZestD_I", "TForm", 1, 9,
     "NrMag, DataOd, DataDo, SprzInd_WK, SprzAsort_Odbiorcy, KodyDok, ProdMozl_Uklad, CenaIlosc, IndeksKWIU, "
     "CenaRealBrutto, LoginUz"}, // 43
    {"Dziennik obrotów", "TR_ZestOI", "TForm", "TForm", 0, "miR_DziennikOI", "TForm", 1, 10,
     "DataOd, DataDo, NrMag, SprzInd_WK, SprzInd_Indeks, KodDok"}, // 44
    {"Bilans otwarcia roku obrotowego", "TR_StanBO_OkrSpr", "TForm", "TForm", 0, "miR_StanBO", "TForm", 1, 11,
     "NrMag, SprzInd_WK"}, // 45
    {"Obroty magazynu", "TR_ObrotyMag", "TForm", "TForm", 0, "miR_ObrotyMag", "TForm", 1, 12,
     "DataOd, DataDo, NrMag, SprzInd_WK, ObrMag_Uklad, StanWart_Asort, Grupy_tblKartOp, ObrMag_KodyPZ, "
     "ObrMag_NazPM, ObrMag_KodyPM, ObrMag_KodyRS, ObrMag_NazRM, ObrMag_KodyRM, ObrMag_NazRP, ObrMag_KodyRP, "
     "ObrMag_NazRR, ObrMag_KodyRR"}, // 46
    {"Zapasy minimalne", "TR_ZapasyMin", "TForm", "TForm", 0, "miR_ZapasyMin", "TForm", 1, 13,
     "NrMag, StanWart_Data, SprzInd_WK, TylkoPonZap, StanWart_Asort"}, // 47
    {"Kontrola stanu magazynowego", "TR_NiezgStany", "TForm", "TForm", 0, "miR_NiezgStany", "TForm", 1, 14,
     "NrMag"}, // 48
    {"Bilans otwarcia systemu", "TR_StanBO", "TForm", "TForm", 0, "miR_StanBO_S", "TForm", 1, 15,
     "NrMag, SprzInd_WK"}, // 49
    {"Stany i obroty magazynu", "TR_StanyObroty", "TForm", "TForm", 0, "miR_StanyObroty", "TForm", 1, 16,
     "NrMag, StanWart_Data, SprzInd_WK, StanWartIGrupownie, StanWart_Asort, Grupy_tblKartOp, Cennik_Pokaz, "
     "PokazacDokument"}, // 50
    {"Zestawienie kodów dokumentów", "TR_ZestOdbW", "TForm", "TForm", 0, "miR_ZestOdbW", "TForm", 1, 17,
     "NrMag, DataOd, DataDo, SprzInd_WK, KodyDok, StanWart_Asort, Grupy_tblKartOp"}, // 51
    {"Wykaz indeksów nie wykazujących ruchu", "TR_BrakRuchu", "TForm", "TForm", 0, "miR_BrakRuchu", "TForm", 1, 18,
     "StanWart_Data, NrMag, SprzInd_WK, StanWart_Asort, OkresZalOd, OkresZalDo, PominKodyDok"}, // 52
    {"Zestawienie wartościowe dokumentami z uwzględnieniem sprzedaży", "TR_ZestDokKodF", "TForm", "TForm", 0,
     "miR_ZestDokKodF", "TForm", 1, 19,
     "DataOd, DataDo, NrMag, SprzInd_WK, ZestDokKod_Uklad, ZestDokKod_KontoZlec"}, // 53
    {"Analiza obrotu indeksami", "TR_ZestAnObrInd", "TForm", "TForm", 0, "miR_ZestAnObrInd", "TForm", 1, 20,
     "DataOd, DataDo, SprzAsort_Uklad, ProdMozl_Uklad, NrMag, SprzInd_WK, SprzInd_Indeks, StanWart_Asort, "
     "SprzAsort_Odbiorcy, PominKodyDok, Grupy_tblKartOp"}, // 54
    {"Analiza obrotu odbiorcami", "TR_zestAnObrOdb", "TForm", "TForm", 0, "miR_ZestAnObrOdb", "TForm", 1, 21,
     "DataOd, DataDo, ProdMozl_Uklad, NrMag, SprzInd_WK, SprzInd_Indeks, StanWart_Asort, SprzAsort_Odbiorcy, "
     "PominKodyDok, Grupy_tblKartOp"}, // 55
    {"Analiza obrotu towarowego z klientami", "TR_StanyObrotyKontr", "TForm", "TForm", 0, "miR_StanyObrotyKontr",
     "TForm", 1, 22,
     "DataOd, DataDo, NrMag, SprzInd_WK, AnUpusty_Odbiorca, SprzInd_Indeks, ProdMozl_Uklad, NumeryDok"}, // 56
    {"Stany i obroty magazynu (wersja 2)", "TR_StanyObroty1", "TForm", "TForm", 0, "miR_St_Obr_1", "TForm", 1, 23,
     "NrMag, StanWart_Data, SprzInd_WK, ProdMozl_Uklad, StanWart_Asort, Grupy_tblKartOp, Cennik_Pokaz, "
     "TylkoIndeksy, IndeksyWykluczone"}, // 57
    {"Stany i obroty magazynu (wersja 3)", "TR_StanyObroty2", "TForm", "TForm", 0, "miR_St_Obr_2", "TForm", 1, 24,
     "NrMag, StanWart_Data, SprzInd_WK, StanWartIGrupownie, StanWart_Asort, Grupy_tblKartOp, Cennik_Pokaz"}, // 58
    {"Obroty partii", "TR_ObrPartii", "TForm", "TForm", 0, "miR_ObrPartii", "TForm", 1, 25,
     "DataOd, DataDo, SQL_NrPartii"}, // 59
    {"Towary przeterminowane", "TR_StanPrzetI", "TForm", "TForm", 0, "miR_StanPrzetI", "TForm", 1, 26,
     "NrMag, SprzInd_WK, StanWartIGrupownie, StanWart_Asort, Grupy_tblKartOp, Inw_Uklad"}, // 60
    {"Zestawienie dokumentów użytkownikami", "TR_ZestD_Uz", "TForm", "TForm", 0, "miR_ZestD_Uz", "TForm", 1, 27,
     "NrMag, DataOd, DataDo, SprzAsort_Odbiorcy, KodyDok, LoginUz"}, // 61
    {"Zestawienie dokumentów wg pojazdów", "TR_ZestD_P", "TForm", "TForm", 0, "miR_ZestD_P", "TForm", 1, 28,
     "NrMag, DataOd, DataDo, KodDok"}, // 62
    {"Wiekowanie zapasu", "TR_WiekowanieZapasu", "TForm", "TForm", 0, "miR_WiekowanieZapasu", "TForm", 1, 29,
     "StanWart_Data, NrMag, SprzInd_WK"}, // 63
    {"Sprzedaż asortymentowa", "TR_SprzAsort", "TForm", "TForm", 0, "miR_SprzAsort", "TForm", 3, 1,
     "NrMag, DrukujWGDaty, SprzInd_WK, DataOd, DataDo, SprzAsort_Typ, SprzAsort_Uklad, SprzAsort_Odbiorcy, "
     "SprzAsort_NIP, SprzAsort_SymbolRynku, SprzAsort_StatusKlienta, SprzAsort_IDDostawcy, SprzAsort_Akwizytorzy, "
     "Trasa, Region, Platnicy, KodyDok, Grupy_tblKartOp, FiltrIndeksu, WidokWartosci, BezMagazynow"}, // 64
    {"Lista dokumentów w sprzedaży", "TR_SprzFakt", "TForm", "TForm", 0, "miR_SprzFakt", "TForm", 3, 2,
     "NrMag, DrukujWGDaty, DataOd, DataDo, SprzAsort_Uklad, SprzFakt_Jak, SprzAsort_Odbiorcy, SprzAsort_NIP, "
     "SprzAsort_SymbolRynku, SprzAsort_StatusKlienta, SprzAsort_IDDostawcy, SprzAsort_Akwizytorzy, Trasa, Region, "
     "Platnicy, KodyDok, Grupy_tblKartOp, FiltrIndeksu, WidokWartosci"}, // 65
    {"Analiza sprzedaży fakturowanej", "TR_SprzInd", "TForm", "TForm", 0, "miR_SprzInd", "TForm", 3, 3,
     "NrMag, DrukujWGDaty, DataOd, DataDo, SprzAsort_Typ, SprzAsort_Uklad_1, SprzAsort_Odbiorcy, SprzAsort_NIP, "
     "SprzAsort_SymbolRynku, SprzAsort_StatusKlienta, SprzAsort_IDDostawcy, SprzAsort_Akwizytorzy, UIDPracownika, "
     "Trasa, SprzInd_WK, Indeksy, SprzInd_Nazwa, SprzInd_Ilosc, SprzInd_Kryt, Region, Platnicy, KodyDok, "
     "Grupy_tblKartOp, StanWart_Asort, FiltrIndeksu, Zamienniki, WidokWartosci"}, // 66
    {"Analiza sprzedaży złożonej", "TR_SprzIndKal", "TForm", "TForm", 0, "miR_SprzIndKal", "TForm", 3, 4,
     "NrMag, DrukujWGDaty, DataOd, DataDo, SprzAsort_Typ, SprzAsort_Uklad, SprzAsort_Odbiorcy, SprzAsort_NIP, "
     "SprzAsort_SymbolRynku, SprzAsort_StatusKlienta, SprzAsort_IDDostawcy, SprzAsort_Akwizytorzy, Trasa, WK, "
     "SprzIndKal_WK, Indeksy, SprzInd_Ilosc, SprzInd_KrytKal, Region, Platnicy, KodyDok, SprzIndKal_Bez, "
     "ProdMozl_Uklad, Grupy_tblKartOp, FiltrIndeksu, Zamienniki"}, // 67
    {"Analiza rynku", "TR_StatZakupuSprz", "TForm", "TForm", 0, "miR_StatZakupuSprz", "TForm", 3, 5,
     "DataOd, DataDo, SprzAsort_Odbiorcy, SprzAsort_IDDostawcy, StatSprz_Uklad, Region, StatSprz_Jak, "
     "Grupy_tblKartOp, FiltrIndeksu, CoAnalizowac"}, // 68
    {"Analiza sprzedaży oddziałowej", "TR_StatSprzSM", "TForm", "TForm", 0, "miR_StatSprzSM", "TForm", 3, 6,
     "DrukujWGDaty, DataOd, DataDo, SprzAsort_SymbolRynku, Region, Grupy_tblKartOp, FiltrIndeksu"}, // 69
    {"Analiza upustów", "TR_AnUpusty", "TForm", "TForm", 0, "miR_AnUpusty", "TForm", 3, 7,
     "AnUpusty_Odbiorca, SprzAsort_SymbolRynku, SprzAsort_StatusKlienta"}, // 70
    {"Upusty z okresu", "TR_AnUpusty1", "TForm", "TForm", 0, "miR_AnUpusty1", "TForm", 3, 8,
     "DataOd, DataDo, NrMag, AnUpusty_Odbiorca, SprzAsort_SymbolRynku, SprzAsort_StatusKlienta"}, // 71
    {"Cennik", "TR_Cennik", "TForm", "TForm", 0, "miR_Cennik", "TForm", 3, 9,
     "StanWart_Data, Cennik_Typ, SprzInd_WK, AnUpusty_Odbiorca, SprzAsort_SymbolRynku, StanWart_Asort, Upust, "
     "KursWaluty_Waluta, Cennik_Pokaz, Cennik_Kolejnosc, Grupy_tblKartOp, CenyZerowe, NrMag, KodDokP, NrDok"}, // 72
    {"Rozliczenie odchyleń w sprzedaży", "TR_OdchSprz", "TForm", "TForm", 0, "miR_OdchSprz", "TForm", 3, 10,
     "NrMag, DataOd, DataDo, SprzAsort_Typ, SprzAsort_Uklad, ProdMozl_Uklad, SprzAsort_Odbiorcy, SprzAsort_NIP, "
     "SprzAsort_SymbolRynku, SprzAsort_StatusKlienta, SprzAsort_IDDostawcy, SprzAsort_Akwizytorzy, Trasa, "
     "SprzInd_WK, SprzInd_Indeks, SprzInd_Nazwa, SprzInd_Ilosc, SprzInd_Kryt, Region, Platnicy, KodyDok, "
     "Grupy_tblKartOp, FiltrIndeksu"}, // 73
    {"Należności", "TR_ZestNal", "TForm", "TForm", 0, "miR_ZestNal", "TForm", 3, 11,
     "NrMag, StanWart_Data, Nal, AnUpusty_Odbiorca, ZestNal_PowDni, SprzAsort_Akwizytorzy, Trasa, Co, "
     "PowyzejKwoty, ZrNal, FiltrIndeksu"}, // 74
    {"Należności przeterminowane - listownik", "TR_ZestNalD", "TForm", "TForm", 0, "miR_ZestNalD", "TForm", 3, 12,
     "NrMag, StanWart_Data, AnUpusty_Odbiorca, ZestNal_PowDni, SprzAsort_Akwizytorzy, Trasa, Co, PowyzejKwoty, "
     "ZrNal"}, // 75
    {"Należności i zobowiązania przeterminowane", "TR_ZestNalZob", "TForm", "TForm", 0, "miR_ZestNalZob", "TForm", 3,
     13, "NrMag, StanWart_Data, AnUpusty_Odbiorca, ZestNal_PowDni, SprzAsort_Akwizytorzy, Trasa, Co, ZrNal"}, // 76
    {"Zobowiązania przeterminowane", "TR_ZestZob", "TForm", "TForm", 0, "miR_ZestZob", "TForm", 3, 14,
     "NrMag, StanWart_Data, AnUpusty_Odbiorca, ZestNal_PowDni, SprzAsort_Akwizytorzy, Trasa, Co"}, // 77
    {"Sprzedaż wg ośrodków sprzedaży", "TR_CentraSprz", "TForm", "TForm", 0, "miR_CentraSprz", "TForm", 3, 15,
     "DataOd, DataDo, NrMag, SprzInd_WK, CentrumSprzedazy"}, // 78
    {"Sprzedaż wg ośrodków sprzedaży kontrahentami", "TR_CentraSprzF", "TForm", "TForm", 0, "miR_CentraSprzF", "TForm",
     3, 16, "DataOd, DataDo, NrMag, SprzInd_WK, CentrumSprzedazy"}, // 79
    {"Sprzedaż wg sposobów zapłaty", "TR_SprzSpZapl", "TForm", "TForm", 0, "miR_SprzSpZapl", "TForm", 3, 17,
     "NrMag, DataOd, DataDo, SprzAsort_Odbiorcy, SprzAsort_NIP, SprzAsort_SymbolRynku, SprzAsort_StatusKlienta, "
     "SprzAsort_IDDostawcy, SprzAsort_Akwizytorzy, Trasa, Region, Platnicy, KodyDok, Grupy_tblKartOp, "
     "FiltrIndeksu"}, // 80
    {"Analiza dostaw", "TR_AnalizaDostaw", "TForm", "TForm", 0, "miR_AnalizaDostaw", "TForm", 3, 18,
     "NrMag, SprzInd_WK, SprzAsort_IDDostawcy, DataOd1, DataDo1, StanWart_Asort, SprzInd_Indeks, "
     "ProdMozl_Uklad"}, // 81
    {"Struktura wiekowa należności", "TR_ZestNalWiek", "TForm", "TForm", 0, "miR_ZestNalWiek", "TForm", 3, 19,
     "NrMag, StanWart_Data, Faktura1_TypDok, AnUpusty_Odbiorca, NalWiek, NalWiekZakresy"}, // 82
    {"Analiza sprzedaży tygodniami", "TR_ZestAnSprzTyg", "TForm", "TForm", 0, "miR_ZestAnSprzTyg", "TForm", 3, 20,
     "Data_M, Data_R, NrMag, SprzInd_WK, StanWart_Asort, AnUpusty_Odbiorca, StatSprz_Jak"}, // 83
    {"Autoryzacja kredytów", "TR_AutoryzacjaKredytu", "TForm", "TForm", 0, "miR_AutoryzacjaKredytu", "TForm", 3, 21,
     "StanWart_Data, AnUpusty_Odbiorca"}, // 84
    {"Wykaz faktur dla dokumentu HDI", "TR_ZestHDI", "TForm", "TForm", 0, "miR_ZestHDI", "TForm", 3, 22,
     "NrMag, DataOd, DataDo"}, // 85
    {"Analiza sprzedaży okresami", "TR_AnSprzOkr", "TForm", "TForm", 0, "miR_AnSprzedazyOkr", "TForm", 3, 23,
     "TypOkresu, DataOd, NrMag, SprzInd_WK, StanWart_Asort, SprzInd_Indeks, AnUpusty_Odbiorca, Region"}, // 86
    {"Analiza sprzedaży tygodniami/miesiącami", "TR_AnSprzT_M", "TForm", "TForm", 0, "miR_AnSprzedazyT_M", "TForm", 3,
     24, "TypOkresu, Data_R, NrMag, SprzInd_WK, StanWart_Asort, SprzInd_Indeks, AnUpusty_Odbiorca"}, // 87
    {"Należności z pliku FK", "TR_ZestNal1", "TForm", "TForm", 0, "miR_ZestNal1", "TForm", 3, 25,
     "NrMag, StanWart_Data, Nal, AnUpusty_Odbiorca, ZestNal_PowDni, Co, PowyzejKwoty"}, // 88
    {"Sprzedaż asortymentowa (ilości)", "TR_SprzAsort1", "TForm", "TForm", 0, "miR_SprzAsort1", "TForm", 3, 26,
     "NrMag, SprzInd_WK, DataOd, DataDo, SprzAsort_Typ, SprzAsort_Uklad, SprzAsort_Odbiorcy, SprzAsort_NIP, "
     "SprzAsort_SymbolRynku, SprzAsort_StatusKlienta, SprzAsort_IDDostawcy, SprzAsort_Akwizytorzy, Trasa, Region, "
     "Platnicy, KodyDok, Grupy_tblKartOp, FiltrIndeksu"}, // 89
    {"Analiza marży", "TR_DokRozMarza", "TForm", "TForm", 0, "miR_DokRozMarza", "TForm", 3, 27,
     "DataOd, DataDo, NrMag, SprzInd_WK, SprzInd_Indeks, KodyDok, SprzFakt_Jak"}, // 90
    {"Zestawienie sprzedaży zleceniami", "TR_SprzZlecenia", "TForm", "TForm", 0, "miR_SprzZlecenia", "TForm", 3, 28,
     "NrMag, DataOd, DataDo, SprzAsort_Odbiorcy"}, // 91
    {"Wykaz sprzedanych indeksów fakturami", "TR_WykazIndFakt", "TForm", "TForm", 0, "miR_SprzIndFakt", "TForm", 3, 29,
     "NrMag, DataOd, DataDo, SprzInd_Indeks, StanWart_Asort, PodgrupyAsortymentow, SQL_NrPartii"}, // 92
    {"Rejestr sprzedaży zbiorczy", "TR_RejSprzOG", "TForm", "TForm", 0, "miR_RejSprzOG", "TForm", 2, 1,
     "DrukujWGDaty, DataOd, DataDo, NrMag"}, // 93
    {"Rejestr sprzedaży zbiorczy - magazynami", "TR_RejSprzOG_mag", "TForm", "TForm", 0, "miR_RejSprzOG_mag", "TForm",
     2, 2, "DataOd, DataDo"}, // 94
    {"Rejestr sprzedaży szczegółowy", "TR_RejSprz", "TForm", "TForm", 0, "miR_RejSprz", "TForm", 2, 3,
     "DrukujWGDaty, DataOd, DataDo, NrMag, Faktura1_TypDok, RejestryDruk"}, // 95
    {"Rejestr sprzedaży szczegółowy- rozliczenie zaliczek", "TR_RejSprz_RozlZal", "TForm", "TForm", 0,
     "miR_RejSprz_RozlZal", "TForm", 2, 4, "DataOd, DataDo, NrMag, Faktura1_TypDok"}, // 96
    {"Rejestr zakupu zbiorczy", "TR_RejZakOG", "TForm", "TForm", 0, "miR_RejZakOG", "TForm", 2, 5,
     "NrMag, DataOd1, DataDo1, MiesPod, DataOd2, DataDo2"}, // 97
    {"Rejestr zakupu szczegółowy", "TR_RejZakSzcz", "TForm", "TForm", 0, "miR_RejZakSzcz", "TForm", 2, 6,
     "NrMag, DataOd1, DataDo1, MiesPod, DataOd2, DataDo2, AnUpusty_Odbiorca, Faktura1_TypDok"}, // 98
    {"Deklaracja INTRASTAT", "TR_Intrastat", "TForm", "TForm", 0, "miR_Intrastat", "TF_IntrastatXML", 2, 7,
     "NrMag, DataOd, DataDo, TypDekl, NrDeklCz, NrWerDekl, RodzajDekl, KodOrganuCel, NazwiskoImie, Miejsce, Data, "
     "ProgSpecyficzny"}, // 99
    {"Rozliczenie opłat skarbowych", "TR_OplatySkarbowe", "TForm", "TForm", 0, "miR_RozlOplSkarb", "TForm", 2, 8,
     "NrMag, KodDokP, DataOd, DataDo"}, // 100
    {"Rejestr duplikatów szczegółowy", "TR_RejSprzDup", "TForm", "TForm", 0, "miR_RejSprzDup", "TForm", 2, 9,
     "NrMag, DataOd, DataDo, RejestryDruk"}, // 101
    {"Sprzedaż użytkownikami", "TR_SprzLogin", "TForm", "TForm", 0, "miR_SprzLogin", "TForm", 2, 9,
     "DataOd, DataDo, LoginUz"}, // 102
    {"Składowe indeksu", "TR_StrukturaIndeksu", "TForm", "TForm", 0, "miR_StrukturaIndeksu", "TForm", 4, 1,
     "Skladowe_Co, SprzInd_WK, SprzInd_Indeks"}, // 103
    {"Produkcja w toku", "TR_ProdukcjaWT", "TForm", "TForm", 0, "miR_ProdukcjaWT", "TForm", 4, 2,
     "DataOd, DataDo, NrMag, KodyDok, KodyDokWyr, ProdMozl_Uklad"}, // 104
    {"Meldunek o produkcji wyrobów i zapasach", "TR_Prod_Meld", "TForm", "TForm", 0, "miR_Prod_Meld", "TForm", 4, 3,
     "NrMag, DataOd, DataDo, RozlProd_Kod1, RozlProd_Kod2"}, // 105
    {"Wykaz indeksów cyklicznych i stałych", "TR_WykazIndCykl", "TForm", "TForm", 0, "miR_WykIndCykl", "TForm", 4, 4,
     "TypCykl"}, // 106
    {"Wykaz pozycji na trasie", "TR_TrasaPozycje", "TForm", "TForm", 0, "miR_TrasaPozycje", "TForm", 4, 5,
     "Trasa"}, // 107
    {"Wykaz dokumentów na trasie", "TR_TrasaDokumenty", "TForm", "TForm", 0, "miR_TrasaDokumenty", "TForm", 4, 6,
     "DataOd, DataDo, NrMag, Trasa, KodyDok"}, // 108
    {"Możliwości produkcyjne", "TR_Prod_Mozl", "TForm", "TForm", 0, "miR_Prod_Mozl", "TForm", 5, 1,
     "StanWart_Data, SprzInd_WK, SprzInd_Indeks, AnUpusty_Odbiorca, ProdMozl_NrZlecenia, ProdMozl_Uklad"}, // 109
    {"Zlecenia produkcyjne", "TR_Zlecenia", "TForm", "TForm", 0, "miR_ZleceniaProd", "TForm", 5, 2,
     "AnUpusty_Odbiorca, SprzInd_WK, SprzInd_Indeks, SQL_DataPOd, SQL_DataPDo, SQL_DataKOd, SQL_DataKDo, "
     "SQL_DataROd, SQL_DataRDo"}, // 110
    {"Zestawienie sprzedaży", "TR_SprzAsortI", "TForm", "TForm", 0, "miR_SprzAsortI", "TForm", 5, 3,
     "NrMag, SprzInd_WK, DataOd, DataDo, SprzAsort_Typ, SprzAsort_Uklad, SprzAsort_Odbiorcy, SprzAsort_NIP, "
     "SprzAsort_SymbolRynku, SprzAsort_StatusKlienta, SprzAsort_IDDostawcy, SprzAsort_Akwizytorzy, Trasa, Region, "
     "Platnicy, KodyDok, Grupy_tblKartOp, FiltrIndeksu"}, // 111
    {"Rozliczenie zleceń produkcyjnych", "TR_ZleceniaKody", "TForm", "TForm", 0, "miR_ZleceniaKody", "TForm", 5, 4,
     "DataOd, DataDo, ProdMozl_NrZlecenia, NrMag, SprzInd_WK, SprzInd_Indeks, KodyDok, AnUpusty_Odbiorca"}, // 112
    {"Realizacja zleceń", "TR_RealizacjaZlecen", "TForm", "TForm", 0, "miR_RealizacjaZlecen", "TForm", 5, 5,
     "StanWart_Data, NrMag, SprzAsort_IDDostawcy"}, // 113
    {"Zestawienie zamówień", "TR_ZestZamowienia", "TForm", "TForm", 0, "miR_ZestZamowienia", "TForm", 6, 1,
     "NrMag, DataOd, DataDo, ProdMozl_Uklad, SprzInd_WK, StanWart_Asort, AnUpusty_Odbiorca, ZestZam_NrZam, "
     "ZestZam_Status, Grupy_tblKartOp"}, // 114
    {"Sprzedaż i zamówienia wg symboli złożonych", "TR_ZamSprzKalk", "TForm", "TForm", 0, "miR_ZamSprzKalk", "TForm", 6,
     2,
     "NrMag, DataOd, DataDo, SprzAsort_Uklad, SprzAsort_Odbiorcy, SprzAsort_NIP, SprzAsort_SymbolRynku, "
     "SprzAsort_StatusKlienta, SprzAsort_Akwizytorzy, WK, SprzIndKal_WK, Indeksy, SprzInd_Ilosc, SprzInd_KrytKal, "
     "Region, Platnicy, SprzIndKal_Bez, ProdMozl_Uklad, Grupy_tblKartOp, KodyDok, Trasa"}, // 115
    {"Stany magazynowe dla zamówień", "TR_StanDost", "TForm", "TForm", 0, "miR_StanDost", "TForm", 6, 3,
     "NrMag, StanWart_Data, SprzInd_WK, StanWartIGrupownie, StanWart_Asort, Grupy_tblKartOp"}, // 116
    {"Zestawienie zamówienia wg symboli złożonych", "TR_ZestZamDo", "TForm", "TForm", 0, "miR_ZestZamDo", "TForm", 6, 4,
     "NrMag, DataOd, DataDo, ProdMozl_Uklad, SprzAsort_Odbiorcy, SprzAsort_NIP, SprzAsort_SymbolRynku, "
     "SprzAsort_StatusKlienta, SprzAsort_Akwizytorzy, WK, SprzIndKal_WK, Indeksy, SprzInd_Ilosc, SprzInd_KrytKal, "
     "Region, Platnicy, SprzIndKal_Bez, Grupy_tblKartOp"}, // 117
    {"Raport o realizacji zamówień", "TR_ZestZamZr", "TForm", "TForm", 0, "miR_ZestZamZr", "TForm", 6, 5,
     "NrMag, DataOd, DataDo, SprzAsort_Odbiorcy, SprzAsort_SymbolRynku, SprzAsort_StatusKlienta, "
     "SprzAsort_Akwizytorzy, Region"}, // 118
    {"Zestawienie zamówień (indeksami)", "TR_ZestZamowienia1", "TForm", "TForm", 0, "miR_ZestZamowienia1", "TForm", 6,
     6,
     "NrMag, DataOd, DataDo, SprzInd_WK, StanWart_Asort, AnUpusty_Odbiorca, ZestZam_NrZam, ZestZam_Status, "
     "Grupy_tblKartOp"},                                                                   // 119
    {"Dowód wpłaty", "TR_KP", "TForm", "TF_tbl_Wplaty", 100, "miR_KP", "TForm", 0, 0, ""}, // 120
    {"Wyciąg bankowy/lista utargu/kompensat", "TR_WycBankowy", "TForm", "TF_tbl_Wplaty", 101, "miR_WycBankowy", "TForm",
     0, 0, ""}, // 121
    {"Arkusz do inwentaryzacji", "TR_ArkuszDo", "TForm", "TF_Inw", 0, "miR_ArkuszDo", "TForm", 0, 0,
     "Inw_Uklad, SprzInd_WK, StanWart_Asort, Cennik_Pokaz"},                                            // 122
    {"Arkusz pusty (1)", "TR_ArkuszPusty", "TForm", "TF_Inw", 0, "miR_ArkuszPusty", "TForm", 0, 0, ""}, // 123
    {"Arkusz pusty (podana ilość linii)", "TR_ArkuszPu", "TForm", "TF_Inw", 0, "miR_ArkuszPu", "TForm", 0, 0,
     "Inw_Ilosc"}, // 124
    {"Arkusz z inwentaryzacji", "TR_Arkusz", "TForm", "TF_Inw", 0, "miR_Arkusz", "TForm", 0, 0,
     "Inw_NrArkLista, Inw_Co1, Inw_Co3, Cennik_Pokaz"}, // 125
    {"Rozliczenie inwentaryzacji", "TR_Rozl", "TForm", "TF_Inw", 0, "miR_Rozl", "TForm", 0, 0,
     "Inw_Co2, Inw_Uklad"}, // 126
    {"Błędy z rozliczenia ostatecznego", "TR_RozlBledy", "TForm", "TF_Inw", 0, "miR_RozlBledy", "TForm", 0, 0,
     ""}, // 127
    {"Zamówienia / profroma z zamówienia", "TR_ProForma_1", "TR_PR_Zamowienia", "TF_tbl_Zamowienia", 0,
     "miR_ProForma_1", "TForm", 0, 0, "NapisOrg"}, // 128
    {"Zamówienie", "TR_Zamowienie", "TR_PR_Zamowienia", "TF_tbl_Zamowienia", 0, "miR_Zamowienie_1", "TForm", 0, 0,
     "NapisOrg"}, // 129
    {"Zestawienie dokumentów transakcyjnych", "TR_ZestD_LK", "TForm", "TForm", 0, "miR_ZESTD_LK", "TForm", 7, 3,
     "DataOd, DataDo, NrMag, SprzInd_WK, SprzInd_Indeks, KodyDok, UkladZSLP, ProdMozl_Uklad"}, // 130
    {"Zestawienie obrotów indeksami", "TR_ZestO_Lasy", "TForm", "TForm", 0, "miR_ZestO_Lasy", "TForm", 7, 4,
     "DataOd, DataDo, NrMag, SprzInd_WK, SprzInd_Indeks, KodyDok, UkladZSLP"}, // 131
    {"Należności na dzień", "TR_ZestNalW", "TForm", "TForm", 0, "miR_ZestNalW", "TForm", 8, 1,
     "NrMag, StanWart_Data, Nal, Co, Faktura1_TypDok, AnUpusty_Odbiorca, ZestNal_PowDni, SprzAsort_Akwizytorzy, "
     "Trasa"},                                                                                                   // 132
    {"Zlecenia", "TR_Zlecenie", "TR_PR_Zlecenia", "TF_tsl_NryZlecen", 0, "miR_Zlecenia", "TForm", 0, 0, ""},     // 133
    {"Klienci", "TR_Klienci", "TForm", "TF_tbl_Klienci", 0, "miR_Klienci", "TForm", 0, 0, ""},                   // 134
    {"Kartoteka klienta", "TR_Klient", "TForm", "TF_tbl_Klienci", 0, "miR_KartotekaKlienta", "TForm", 0, 0, ""}, // 135
    {"Zamówienia własne", "TForm", "TR_PR_ZamWlasne", "Tf_ZamowieniaWlasne", 0, "miR_ZamWlasne", "TForm", 0, 0,
     ""}, // 136
};

// The literals hold Polish letters, which take two bytes in UTF-8; read as Latin-1, "ż" would
// become two wrong characters, and neither captions nor searches by name would work. The source
// has to be compiled with its literals kept in UTF-8.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

// Keeps the order and any repeated name, since the order is the one the panels are shown in.
// "NrMag, KodDokP, NrDok" gives three names without the blank after each comma; an empty text
// gives an empty list. The names are not checked against the known parameters here.
QStringList ParamNameList(const QString& list) {
    QStringList out;
    // SkipEmptyParts drops parts of no length, as between two adjacent commas, but a part made of
    // blanks still comes through, so the trimmed text is tested as well. Without that test "NrMag,
    // " would add an empty name.
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            out << item.trimmed();
    return out;
}

// Translates the row's names into codes on each call, by a search through the name list for each
// one. The result has as many entries as Parametry and in the same order, so the two can be read
// side by side.
QList<int> TReportItem::parameterIndices() const {
    QList<int> out;
    // A name that ReportParams() does not know is not skipped: it leaves -1 in its place. Whoever
    // uses the codes has to expect that value and must not take it for an index.
    for (const QString& name : Parametry)
        out << ReportParamIndex(name);
    return out;
}

// The list every search here works on. Its order is that of the raw table, and a row's number is
// its position plus one, so a row inserted in the middle renumbers all rows after it, and one
// placed earlier can also win a search that a later row used to answer.
const QList<TReportItem>& ReportRegistry() {
    // Built by the first call and kept until the program ends; the language makes this
    // initialisation happen once even when several threads call at the same time. Being const, the
    // list never moves its items, which is what lets other functions return pointers to them.
    static const QList<TReportItem> rows = [] {
        QList<TReportItem> r;
        // The values are matched to TReportItem by position alone, so their order must follow its
        // declaration. The parameter text is split here, once, while its names become codes later,
        // in parameterIndices(); building the registry therefore does not need the parameter
        // table.
        for (const RawRow& raw : kRows)
            r.append({u(raw.nazwa), u(raw.qr), u(raw.pr), u(raw.owner), raw.rodzaj, u(raw.menu), u(raw.paramClass),
                      raw.grupa, raw.pozycja, ParamNameList(u(raw.parametry))});
        return r;
    }();
    return rows;
}

// The groups that the Grupa of a report row refers to. The look-ups compare the number in the
// third field and do not use the position in the list, so entries may be reordered without
// changing what a group number means.
const QList<TReportMainMenuItem>& ReportMenuGroups() {
    // Group 7 has "-" for its caption although it holds reports (rows 130 and 131), and
    // ReportGroupCaption(7) returns that text as it stands. Captions are thus no test of whether a
    // group exists; an empty result is.
    static const QList<TReportMainMenuItem> groups = {
        {QStringLiteral("Stany magazynowe"), QStringLiteral("mmiR_1"), 1},
        {QStringLiteral("Rejestry"), QStringLiteral("mmiR_2"), 2},
        {QStringLiteral("Analiza sprzedaży"), QStringLiteral("mmiR_3"), 3},
        {QStringLiteral("Pozostałe"), QStringLiteral("mmiR_4"), 4},
        {QStringLiteral("Produkcja"), QStringLiteral("mmiR_5"), 5},
        {QStringLiteral("Zamówienia"), QStringLiteral("mmiR_6"), 6},
        {QStringLiteral("-"), QStringLiteral("mmiR_7"), 7},
        {QStringLiteral("Analiza sprzedaży zagranicznej"), QStringLiteral("mmiR_8"), 8},
    };
    return groups;
}

// The names in the order of ReportParams(), whose codes run from 1 without gaps. That is why
// position plus one can serve as the code in ReportParamName() and ReportParamIndex(); a gap or a
// swapped entry in that table would shift the codes returned here away from the ones it states.
const QStringList& ReportParamNames() {
    // Taken over once, on the first call. The list is a copy, so a name and its place stay fixed
    // for the rest of the run.
    static const QStringList names = [] {
        QStringList n;
        // The entry's own index is not looked at, so the order of the table alone decides which
        // code a name gets.
        for (const TReportParam& p : ReportParams())
            n << u(p.name);
        return n;
    }();
    return names;
}

// Returns the number, from 1, of the first row that meets any one of the given criteria; they are
// alternatives and do not narrow each other. An empty text or a position of -1 switches its
// criterion off, and the group counts just together with a position. With the name "Paragon" alone
// the answer is 12, but with the owner "TF_DokList" added it is 1, because row 1 already has that
// owner.
int FindReportRow(const QString& name, const QString& className, int position, int group, const QString& ownerClass) {
    const QList<TReportItem>& rows = ReportRegistry();
    // All criteria are tried on one row before the next is looked at, so the row's place in the
    // table outweighs the kind of match: an early match by owner beats a later match by name.
    for (int i = 0; i < rows.size(); ++i) {
        const TReportItem& r = rows[i];
        // The test for an empty text keeps an unused criterion out of the search, so that it can
        // never match a row whose field is empty. The same guard stands before the class and owner
        // tests.
        if (!name.isEmpty() && r.Nazwa.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
        // One class argument is compared with both layout classes, so the caller need not know
        // which kind it holds: TR_DokZakupu_1 and TR_PR_DokZakupu_1 both lead to row 1. "TForm" is
        // not filtered here and would match row 2, which has no second layout; ReportRowByClass()
        // keeps it away.
        if (!className.isEmpty() && (r.QRClass.compare(className, Qt::CaseInsensitive) == 0 ||
                                     r.PRClass.compare(className, Qt::CaseInsensitive) == 0))
            return i + 1;
        // Many rows share an owner, so this finds the first report of that owner and not all of
        // them.
        if (!ownerClass.isEmpty() && r.OwnerClass.compare(ownerClass, Qt::CaseInsensitive) == 0)
            return i + 1;
        // Here -1 is the off switch and 0 is a real value: position 0 with group 0 matches row 1.
        if (position != -1 && r.Pozycja == position && r.Grupa == group)
            return i + 1;
    }
    // Reached when no row matched, and also when every criterion was switched off. The result must
    // be tested before 1 is subtracted to index the list.
    return -1;
}

// The name is the sole criterion passed on, so no class or owner can pull the answer to an earlier
// row. Case does not matter, but the name has to be complete.
int ReportRowByName(const QString& name) {
    return name.isEmpty() ? -1 : FindReportRow(name, QString(), -1, -1, QString());
}

// Gives the row itself instead of its number. The pointer leads into the shared registry: the
// caller does not own it, must not delete it, and can keep it for as long as the program runs.
// Where two rows have the same group and position, the earlier one is returned.
const TReportItem* ReportRowByMenuPos(int group, int position) {
    // The loop variable has to be a reference; with a copy, the address returned below would point
    // to an object that ends with the loop step.
    for (const TReportItem& r : ReportRegistry())
        if (r.Grupa == group && r.Pozycja == position)
            return &r;
    // No row at that place, for instance group 7 with position 1, as its places begin at 3.
    // Callers have to test for this before they use the pointer.
    return nullptr;
}

// Lists a group's rows in the order of their menu places, which need not be the table's order. The
// list is new on each call, but its pointers lead into the shared registry, so sorting it leaves
// the registry and the row numbers alone.
QList<const TReportItem*> ReportRowsOfGroup(int group) {
    QList<const TReportItem*> rows;
    // The test on the group makes 0 give an empty list; without it, all the rows that belong to no
    // menu group would be returned as if they formed one.
    for (const TReportItem& r : ReportRegistry())
        if (group > 0 && r.Grupa == group)
            rows << &r;
    // The sort must be a stable one because places can repeat: rows 101 and 102 both have group 2,
    // position 9. They stay in table order, the register of duplicates before the sales by user,
    // while a plain sort would be free to swap them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TReportItem* a, const TReportItem* b) { return a->Pozycja < b->Pozycja; });
    return rows;
}

// Finds a row by either of its layout classes and returns a copy, since the answer for no match is
// a local item that no reference could outlive. A class shared by several rows gives the first:
// TR_PR_DokSprzedazy_1 stands in rows 4 and 11, and row 4 is returned.
TReportItem ReportRowByClass(const QString& className) {
    // "TForm" names no layout: it must not find the first row lacking one.
    if (!className.isEmpty() && className.compare(NoFormClass, Qt::CaseInsensitive) != 0) {
        // The other criteria are passed in their switched-off form, so a match can come from the
        // layout classes alone and never from an owner class of the same name.
        const int row = FindReportRow(QString(), className, -1, -1, QString());
        // Row numbers start at 1, so any positive number is a hit and one is taken off for the
        // list; -1 falls through to the item built below.
        if (row > 0)
            return ReportRegistry()[row - 1];
    }
    // The answer for an empty, unknown or "TForm" class. Its three class fields get the same
    // marker that real rows use for no class, so code that compares them with NoFormClass needs no
    // special case for a missing row.
    TReportItem empty;
    empty.OwnerClass = NoFormClass;
    empty.QRClass = NoFormClass;
    empty.PRClass = NoFormClass;
    return empty;
}

// Goes through ReportRowByClass(), so its rules hold here as well: TR_PR_Faktura_1 gives "Dokument
// sprzedaży", the name of row 14, although rows 15 to 18 have that class too. For an unknown class
// the name is the one of an item whose Nazwa was never filled in.
QString ReportNameOfClass(const QString& className) {
    return ReportRowByClass(className).Nazwa;
}

// Tells two cases apart: a known report that has no owner of its own, such as TR_StanWart, gives
// "TForm", while a class not in the registry gives an empty text.
QString ReportOwnerClassNameOf(const QString& className) {
    const TReportItem r = ReportRowByClass(className);
    // The test is needed because the item returned for no match has its OwnerClass set to
    // NoFormClass; without it an unknown class would look like a report without an owner.
    return r.isEmpty() ? QString() : r.OwnerClass;
}

// Searches by the group's number, so 3 gives "Analiza sprzedaży" wherever that entry stands in the
// list.
QString ReportGroupCaption(int group) {
    for (const TReportMainMenuItem& g : ReportMenuGroups())
        if (g.Grupa == group)
            return g.Caption;
    // A number with no entry, such as 0 for the rows outside the menu or 9, gives an empty text
    // and no error.
    return QString();
}

// The counterpart of ReportGroupCaption() for the menu's own name: 3 gives "mmiR_3". The names are
// read from the list and not put together from the number, so changing one there is enough.
QString ReportGroupName(int group) {
    for (const TReportMainMenuItem& g : ReportMenuGroups())
        if (g.Grupa == group)
            return g.Name;
    return QString();
}

// Combines the search by place with the row's menu name: group 1, position 1 gives "miR_StanWart".
QString ReportMenuItemName(int group, int position) {
    const TReportItem* r = ReportRowByMenuPos(group, position);
    // The search gives nullptr for a place that no row has, so the pointer is tested before it is
    // followed; such a place yields an empty text.
    return r ? r->MenuName : QString();
}

// The reverse of ReportParamIndex(): code 1 is the first entry of ReportParams(). Feeding the
// result of one into the other gives back the same parameter, as long as the names differ by more
// than case.
QString ReportParamName(int index) {
    const QStringList& n = ReportParamNames();
    // Both ends are checked before the list is read, because indexing a Qt list outside its range
    // is not caught in a release build. So 0, and the -1 that stands for an unknown name, give an
    // empty text.
    return index >= 1 && index <= n.size() ? n[index - 1] : QString();
}

// Turns a parameter's name into its code, from 1, without regard to case. Blanks around the name
// are not removed, so it must come in already trimmed, as ParamNameList() delivers it.
int ReportParamIndex(const QString& name) {
    const QStringList& n = ReportParamNames();
    // The first equal name wins, so a second entry in ReportParams() whose name differed by case
    // alone could never be reached by its name.
    for (int i = 0; i < n.size(); ++i)
        if (n[i].compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    // Not a code. ReportParamName() turns it into an empty text, and parameterIndices() hands it
    // on to its caller in the place of the unknown name.
    return -1;
}

} // namespace kalvero
