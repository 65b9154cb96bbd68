#include "U_ReportRegistry.h"

#include "U_ReportParams.h"

#include <QStringList>

#include <algorithm>

namespace kalvero {

namespace {

struct RawRow {
    const char* nazwa;
    const char* qr;
    const char* pr;
    const char* owner;
    int rodzaj;
    const char* menu;
    const char* paramClass;
    int grupa;
    int pozycja;
    const char* parametry;
};

// The registry in its fixed order: every look-up takes the first match, so the order is part of the data.
const RawRow kRows[] = {
    {"Przychód z zewnątrz", "TR_DokZakupu_1", "TR_PR_DokZakupu_1", "TF_DokList", 1, "miR_DokZakupu_1", "TForm", 0, 0,
     "100,1,3,4,13,6,9,88,7"},                                                                             // 1
    {"Faktura RR", "TR_FakturaRR", "TForm", "TF_DokList", 1, "miR_FakturaRR", "TForm", 0, 0, "100,1,3,4"}, // 2
    {"Przychód z zewnątrz bez cen brutto", "TR_DokZakupu_2", "TForm", "TF_DokList", 1, "miR_DokZakupu_2", "TForm", 0, 0,
     "1,3,4,13,6,88,7"}, // 3
    {"Wydanie na zewnątrz", "TR_DokSprzedazy_1", "TR_PR_DokSprzedazy_1", "TF_DokList", 2, "miR_DokSprzedazy_1", "TForm",
     0, 0, "100,1,2,4,5,6,8,9,88,7"}, // 4
    {"Wydanie na zewnątrz dla sieci handlowych 1", "TR_DokSprzedazy_2", "TR_PR_RozchObce_1", "TF_DokList", 2,
     "miR_DokSprzedazy_2", "TForm", 0, 0, "100,1,2,4,12,6,8,10"}, // 5
    {"Wydanie na zewnątrz bez cen brutto", "TR_DokSprzedazy_3", "TForm", "TF_DokList", 2, "miR_DokSprzedazy_3", "TForm",
     0, 0, "1,2,4,5,6,8,9,88,7"}, // 6
    {"Wydanie na zewnątrz dla sieci handlowych 2", "TR_DokSprzedazy_4", "TForm", "TF_DokList", 2, "miR_DokSprzedazy_4",
     "TForm", 0, 0, "1,2,4,12,6,8,10,88"}, // 7
    {"Specyfikacja ilościowa WZ", "TR_SpecRozchodWZ_1", "TForm", "TF_DokList", 2, "miR_SpecRozchodWZ_1", "TForm", 0, 0,
     "1,2,4,12,6,8,10"}, // 8
    {"Specyfikacja ilościowa RW", "TR_SpecRozchodRW_1", "TForm", "TF_DokList", 2, "miR_SpecRozchodRW_1", "TForm", 0, 0,
     "1,2,4,5,8,9,7"}, // 9
    {"Specyfikacja ilościowa WZ 1", "TForm", "TR_PR_SpecIlosc", "TF_DokList", 2, "miR_SpecIloscWZ", "TForm", 0, 0,
     "100"}, // 10
    {"Rozchód wewnętrzny", "TR_DokumentRW_1", "TR_PR_DokSprzedazy_1", "TF_DokList", 2, "miR_DokumentRW_1", "TForm", 0,
     0, "100,1,2,4,5,8,9,7"},                                                                                   // 11
    {"Paragon", "TR_Paragon_1", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_Paragon_1", "TForm", 0, 0, ""},         // 12
    {"Paragon imienny", "TR_Paragon_2", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_Paragon_2", "TForm", 0, 0, ""}, // 13
    {"Dokument sprzedaży", "TR_Faktura_1", "TR_PR_Faktura_1", "TF_tbl_DokSprzedazy", 2, "miR_Faktura_1", "TForm", 0, 0,
     "100,1,14,4"}, // 14
    {"Dokument sprzedaży do końca 2012", "TR_Faktura_1_do_2013", "TR_PR_Faktura_1", "TF_tbl_DokSprzedazy", 2,
     "miR_Faktura_1_do_2013", "TForm", 0, 0, "100,1,14,4"}, // 15
    {"Dokument sprzedaży UE", "TR_Faktura_2", "TR_PR_Faktura_1", "TF_tbl_DokSprzedazy", 2, "miR_Faktura_2", "TForm", 0,
     0, "100,1,14,4"}, // 16
    {"Dokument sprzedaży z kodem CN", "TR_Faktura_3", "TR_PR_Faktura_1", "TF_tbl_DokSprzedazy", 2, "miR_Faktura_3",
     "TForm", 0, 0, "100,1,14,4"}, // 17
    {"Dokument sprzedaży UE do końca 2012", "TR_Faktura_2_do_2013", "TR_PR_Faktura_1", "TF_tbl_DokSprzedazy", 2,
     "miR_Faktura_2_do_2013", "TForm", 0, 0, "100,1,14,4"}, // 18
    {"Dokument sprzedaży definiowalny 1", "TR_FakturaD_1", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_FakturaD_1", "TForm",
     0, 0, "101,1,14,4"}, // 19
    {"Dokument sprzedaży definiowalny 1 UE", "TR_FakturaD_5", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_FakturaD_5",
     "TForm", 0, 0, "101,1,14,4"}, // 20
    {"Dokument sprzedaży definiowalny 2", "TR_FakturaD_2", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_FakturaD_2", "TForm",
     0, 0, "101,1,14,4"}, // 21
    {"Faktury korygowane w okresie", "TR_Faktura_KorOkr", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_Faktura_KorOkr",
     "TForm", 0, 0, "100,1,14,4"}, // 22
    {"Rachunek", "TR_FakturaD_4", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_FakturaD_4", "TForm", 0, 0,
     "101,1,14,4"}, // 23
    {"Rachunek/decyzja definiowalny", "TR_FakturaD_3", "TForm", "TF_tbl_DokSprzedazy", 2, "miR_FakturaD_3", "TForm", 0,
     0, "101,1,14,4"},                                                                                          // 24
    {"Gwarancja", "TR_Gwarancja", "TForm", "TF_DokList", 2, "miR_Gwarancja", "TForm", 0, 0, "1,2,4,12,6,8,10"}, // 25
    {"Przesunięcie międzymagazynowe RM", "TR_DokumentMM_1", "TForm", "TF_DokList", 2, "miR_DokumentMM_1", "TForm", 0, 0,
     "1,2,4,5,8,9,7"}, // 26
    {"Przesunięcie międzymagazynowe PM", "TR_DokumentPMM_1", "TForm", "TF_DokList", 1, "miR_DokumentPMM_1", "TForm", 0,
     0, "1,3,4,13,7"}, // 27
    {"Przychód wewnętrzny", "TR_DokumentPW_1", "TR_PR_DokumentPW_1", "TF_DokList", 1, "miR_DokumentPW_1", "TForm", 0, 0,
     "100, 1,3,4,13,7"}, // 28
    {"Upusty dla klientów", "TR_UpustyKlienta", "TForm", "TF_tbl_UpustyKlienta", 1, "miR_UpustyKlienta", "TForm", 0, 0,
     "40,30,31,36"},                                                                                  // 29
    {"Kartoteka opisowa", "TR_KartOp", "TForm", "TF_tbl_KartOp", 2, "miR_KartOp", "TForm", 0, 0, ""}, // 30
    {"Wybrane stany indeksów", "TR_WybraneStany", "TForm", "TF_SelectStanyMag", 2, "miR_WybraneStany", "TForm", 0, 0,
     ""}, // 31
    {"Pozycje do generowanego rozchodu", "TR_PozGenRozchodu", "TForm", "TF_TworzDokumentRozch", 2, "miR_PozGenRozchodu",
     "TForm", 0, 0, ""}, // 32
    {"Pozycje receptury", "TR_Receptura", "TForm", "TF_tbl_RecepturySzcz", 2, "miR_ZestReceptury", "TForm", 0, 0,
     ""},                                                                                              // 33
    {"Nota korygująca", "TR_Nota", "TForm", "TF_PrzegladNot", 2, "miR_WydrukNoty", "TForm", 0, 0, ""}, // 34
    {"Stan wartościowy magazynu", "TR_StanWart", "TForm", "TForm", 0, "miR_StanWart", "TForm", 1, 1,
     "35,1,30,89"}, // 35
    {"Statystyka stanu dniami", "TR_StanWartD", "TForm", "TForm", 0, "miR_StanWartD", "TForm", 1, 2,
     "16,17,1,30,31,36,89"}, // 36
    {"Stany magazynowe", "TR_StanWartI", "TForm", "TForm", 0, "miR_StanWartI", "TForm", 1, 3,
     "1,35,30,73,36,89,77,120, 107, 32,40,68,41"}, // 37
    {"Stany magazynowe ilościowo", "TR_StanWartI_Szt", "TForm", "TForm", 0, "miR_StanWartI_szt", "TForm", 1, 4,
     "1,35,30,73,36,89,77"}, // 38
    {"Zestawienie wartościowe dokumentami", "TR_ZestDokKod", "TForm", "TForm", 0, "miR_ZestDokKod", "TForm", 1, 5,
     "16,17,1,30,38,39,144"}, // 39
    {"Zestawienie dokumentów ogólne", "TR_ZestD_N", "TForm", "TForm", 0, "miR_ZestD_N", "TForm", 1, 6,
     "1,16,17,30,20,46,145,68"}, // 40
    {"Zestawienie dokumentów szczegółowe", "TR_ZestD_NS", "TForm", "TForm", 0, "miR_ZestD_NS", "TForm", 1, 7,
     "1,16,17,79,30,20,46,36,87,89,145,68"}, // 41
    {"Zestawienie dokumentów szczegółowe z nazwą klienta", "TR_ZestD_NSK", "TForm", "TForm", 0, "miR_ZestD_NSK",
     "TForm", 1, 8, "1,16,17,79,30,20,46,36,87,89,145,68"}, // 42
    {"Zestawienie dokumentów indeksami", "TR_ZestD_I", "TForm", "TForm", 0, "miR_ZestD_I", "TForm", 1, 9,
     "1,16,17,30,20,46,69,140,143, 145, 138"},                                                                    // 43
    {"Dziennik obrotów", "TR_ZestOI", "TForm", "TForm", 0, "miR_DziennikOI", "TForm", 1, 10, "16,17,1,30,31,42"}, // 44
    {"Bilans otwarcia roku obrotowego", "TR_StanBO_OkrSpr", "TForm", "TForm", 0, "miR_StanBO", "TForm", 1, 11,
     "1,30"}, // 45
    {"Obroty magazynu", "TR_ObrotyMag", "TForm", "TForm", 0, "miR_ObrotyMag", "TForm", 1, 12,
     "16,17,1,30,86,36,89,60,80,61,62,81,63,82,64,83,65"},                                                        // 46
    {"Zapasy minimalne", "TR_ZapasyMin", "TForm", "TForm", 0, "miR_ZapasyMin", "TForm", 1, 13, "1,35,30,139,36"}, // 47
    {"Kontrola stanu magazynowego", "TR_NiezgStany", "TForm", "TForm", 0, "miR_NiezgStany", "TForm", 1, 14, "1"}, // 48
    {"Bilans otwarcia systemu", "TR_StanBO", "TForm", "TForm", 0, "miR_StanBO_S", "TForm", 1, 15, "1,30"},        // 49
    {"Stany i obroty magazynu", "TR_StanyObroty", "TForm", "TForm", 0, "miR_StanyObroty", "TForm", 1, 16,
     "1,35,30,73,36,89,53,136"}, // 50
    {"Zestawienie kodów dokumentów", "TR_ZestOdbW", "TForm", "TForm", 0, "miR_ZestOdbW", "TForm", 1, 17,
     "1,16,17,30,46,36,89"}, // 51
    {"Wykaz indeksów nie wykazujących ruchu", "TR_BrakRuchu", "TForm", "TForm", 0, "miR_BrakRuchu", "TForm", 1, 18,
     "35,1,30,36,151,152,104"}, // 52
    {"Zestawienie wartościowe dokumentami z uwzględnieniem sprzedaży", "TR_ZestDokKodF", "TForm", "TForm", 0,
     "miR_ZestDokKodF", "TForm", 1, 19, "16,17,1,30,38,39"}, // 53
    {"Analiza obrotu indeksami", "TR_ZestAnObrInd", "TForm", "TForm", 0, "miR_ZestAnObrInd", "TForm", 1, 20,
     "16,17,19,69,1,30,31,36,20,104,89"}, // 54
    {"Analiza obrotu odbiorcami", "TR_zestAnObrOdb", "TForm", "TForm", 0, "miR_ZestAnObrOdb", "TForm", 1, 21,
     "16,17,69,1,30,31,36,20,104,89"}, // 55
    {"Analiza obrotu towarowego z klientami", "TR_StanyObrotyKontr", "TForm", "TForm", 0, "miR_StanyObrotyKontr",
     "TForm", 1, 22, "16,17,1,30,40,31,69,154"}, // 56
    {"Stany i obroty magazynu (wersja 2)", "TR_StanyObroty1", "TForm", "TForm", 0, "miR_St_Obr_1", "TForm", 1, 23,
     "1,35,30,69,36,89,53,127,128"}, // 57
    {"Stany i obroty magazynu (wersja 3)", "TR_StanyObroty2", "TForm", "TForm", 0, "miR_St_Obr_2", "TForm", 1, 24,
     "1,35,30,73,36,89,53"},                                                                              // 58
    {"Obroty partii", "TR_ObrPartii", "TForm", "TForm", 0, "miR_ObrPartii", "TForm", 1, 25, "16,17,135"}, // 59
    {"Towary przeterminowane", "TR_StanPrzetI", "TForm", "TForm", 0, "miR_StanPrzetI", "TForm", 1, 26,
     "1,30,73,36,89,77"}, // 60
    {"Zestawienie dokumentów użytkownikami", "TR_ZestD_Uz", "TForm", "TForm", 0, "miR_ZestD_Uz", "TForm", 1, 27,
     "1,16,17,20,46,138"}, // 61
    {"Zestawienie dokumentów wg pojazdów", "TR_ZestD_P", "TForm", "TForm", 0, "miR_ZestD_P", "TForm", 1, 28,
     "1,16,17,42"}, // 62
    {"Wiekowanie zapasu", "TR_WiekowanieZapasu", "TForm", "TForm", 0, "miR_WiekowanieZapasu", "TForm", 1, 29,
     "35,1,30"}, // 63
    {"Sprzedaż asortymentowa", "TR_SprzAsort", "TForm", "TForm", 0, "miR_SprzAsort", "TForm", 3, 1,
     "1,149,30,16,17,18,19,20,21,22,23,24,25,91,41,43,46,89,107,122,150"}, // 64
    {"Lista dokumentów w sprzedaży", "TR_SprzFakt", "TForm", "TForm", 0, "miR_SprzFakt", "TForm", 3, 2,
     "1,149,16,17,19,29,20,21,22,23,24,25,91,41,43,46,89,107,122"}, // 65
    {"Analiza sprzedaży fakturowanej", "TR_SprzInd", "TForm", "TForm", 0, "miR_SprzInd", "TForm", 3, 3,
     "1,149,16,17,18,121,20,21,22,23,24,25,153,91,30,70,32,33,34,41,43,46,89,36,107,118,122"}, // 66
    {"Analiza sprzedaży złożonej", "TR_SprzIndKal", "TForm", "TForm", 0, "miR_SprzIndKal", "TForm", 3, 4,
     "1,149,16,17,18,19,20,21,22,23,24,25,91,71,66,70,33,48,41,43,46,72,69,89,107,118"}, // 67
    {"Analiza rynku", "TR_StatZakupuSprz", "TForm", "TForm", 0, "miR_StatZakupuSprz", "TForm", 3, 5,
     "16,17,20,24,37,41,47,89,107,146"}, // 68
    {"Analiza sprzedaży oddziałowej", "TR_StatSprzSM", "TForm", "TForm", 0, "miR_StatSprzSM", "TForm", 3, 6,
     "149,16,17,22,41,89,107"},                                                                                   // 69
    {"Analiza upustów", "TR_AnUpusty", "TForm", "TForm", 0, "miR_AnUpusty", "TForm", 3, 7, "40,22,23"},           // 70
    {"Upusty z okresu", "TR_AnUpusty1", "TForm", "TForm", 0, "miR_AnUpusty1", "TForm", 3, 8, "16,17,1,40,22,23"}, // 71
    {"Cennik", "TR_Cennik", "TForm", "TForm", 0, "miR_Cennik", "TForm", 3, 9,
     "35,44,30,40,22,36,45,49,53,54,89,108,1,3,4"}, // 72
    {"Rozliczenie odchyleń w sprzedaży", "TR_OdchSprz", "TForm", "TForm", 0, "miR_OdchSprz", "TForm", 3, 10,
     "1,16,17,18,19,69,20,21,22,23,24,25,91,30,31,32,33,34,41,43,46,89,107"}, // 73
    {"Należności", "TR_ZestNal", "TForm", "TForm", 0, "miR_ZestNal", "TForm", 3, 11,
     "1,35,97,40,67,25,91,98,123,137, 107"}, // 74
    {"Należności przeterminowane - listownik", "TR_ZestNalD", "TForm", "TForm", 0, "miR_ZestNalD", "TForm", 3, 12,
     "1,35,40,67,25,91,98,123,137"}, // 75
    {"Należności i zobowiązania przeterminowane", "TR_ZestNalZob", "TForm", "TForm", 0, "miR_ZestNalZob", "TForm", 3,
     13, "1,35,40,67,25,91,98,137"}, // 76
    {"Zobowiązania przeterminowane", "TR_ZestZob", "TForm", "TForm", 0, "miR_ZestZob", "TForm", 3, 14,
     "1,35,40,67,25,91,98"}, // 77
    {"Sprzedaż wg ośrodków sprzedaży", "TR_CentraSprz", "TForm", "TForm", 0, "miR_CentraSprz", "TForm", 3, 15,
     "16,17,1,30,148"}, // 78
    {"Sprzedaż wg ośrodków sprzedaży kontrahentami", "TR_CentraSprzF", "TForm", "TForm", 0, "miR_CentraSprzF", "TForm",
     3, 16, "16,17,1,30,148"}, // 79
    {"Sprzedaż wg sposobów zapłaty", "TR_SprzSpZapl", "TForm", "TForm", 0, "miR_SprzSpZapl", "TForm", 3, 17,
     "1,16,17,20,21,22,23,24,25,91,41,43,46,89,107"}, // 80
    {"Analiza dostaw", "TR_AnalizaDostaw", "TForm", "TForm", 0, "miR_AnalizaDostaw", "TForm", 3, 18,
     "1,30,24,92,93,36,31,69"}, // 81
    {"Struktura wiekowa należności", "TR_ZestNalWiek", "TForm", "TForm", 0, "miR_ZestNalWiek", "TForm", 3, 19,
     "1,35,14,40,102,103"}, // 82
    {"Analiza sprzedaży tygodniami", "TR_ZestAnSprzTyg", "TForm", "TForm", 0, "miR_ZestAnSprzTyg", "TForm", 3, 20,
     "105,106,1,30,36,40,47"}, // 83
    {"Autoryzacja kredytów", "TR_AutoryzacjaKredytu", "TForm", "TForm", 0, "miR_AutoryzacjaKredytu", "TForm", 3, 21,
     "35,40"}, // 84
    {"Wykaz faktur dla dokumentu HDI", "TR_ZestHDI", "TForm", "TForm", 0, "miR_ZestHDI", "TForm", 3, 22,
     "1,16,17"}, // 85
    {"Analiza sprzedaży okresami", "TR_AnSprzOkr", "TForm", "TForm", 0, "miR_AnSprzedazyOkr", "TForm", 3, 23,
     "142,16,1,30,36,31,40,41"}, // 86
    {"Analiza sprzedaży tygodniami/miesiącami", "TR_AnSprzT_M", "TForm", "TForm", 0, "miR_AnSprzedazyT_M", "TForm", 3,
     24, "142,106,1,30,36,31,40"}, // 87
    {"Należności z pliku FK", "TR_ZestNal1", "TForm", "TForm", 0, "miR_ZestNal1", "TForm", 3, 25,
     "1,35,97,40,67,98,123"}, // 88
    {"Sprzedaż asortymentowa (ilości)", "TR_SprzAsort1", "TForm", "TForm", 0, "miR_SprzAsort1", "TForm", 3, 26,
     "1,30,16,17,18,19,20,21,22,23,24,25,91,41,43,46,89,107"}, // 89
    {"Analiza marży", "TR_DokRozMarza", "TForm", "TForm", 0, "miR_DokRozMarza", "TForm", 3, 27,
     "16,17,1,30,31,46,29"}, // 90
    {"Zestawienie sprzedaży zleceniami", "TR_SprzZlecenia", "TForm", "TForm", 0, "miR_SprzZlecenia", "TForm", 3, 28,
     "1,16,17,20"}, // 91
    {"Wykaz sprzedanych indeksów fakturami", "TR_WykazIndFakt", "TForm", "TForm", 0, "miR_SprzIndFakt", "TForm", 3, 29,
     "1,16,17,31,36,155,135"}, // 92
    {"Rejestr sprzedaży zbiorczy", "TR_RejSprzOG", "TForm", "TForm", 0, "miR_RejSprzOG", "TForm", 2, 1,
     "149,16,17,1"}, // 93
    {"Rejestr sprzedaży zbiorczy - magazynami", "TR_RejSprzOG_mag", "TForm", "TForm", 0, "miR_RejSprzOG_mag", "TForm",
     2, 2, "16,17"}, // 94
    {"Rejestr sprzedaży szczegółowy", "TR_RejSprz", "TForm", "TForm", 0, "miR_RejSprz", "TForm", 2, 3,
     "149,16,17,1,14,119"}, // 95
    {"Rejestr sprzedaży szczegółowy- rozliczenie zaliczek", "TR_RejSprz_RozlZal", "TForm", "TForm", 0,
     "miR_RejSprz_RozlZal", "TForm", 2, 4, "16,17,1,14"}, // 96
    {"Rejestr zakupu zbiorczy", "TR_RejZakOG", "TForm", "TForm", 0, "miR_RejZakOG", "TForm", 2, 5,
     "1,92,93,94,95,96"}, // 97
    {"Rejestr zakupu szczegółowy", "TR_RejZakSzcz", "TForm", "TForm", 0, "miR_RejZakSzcz", "TForm", 2, 6,
     "1,92,93,94,95,96,40,14"}, // 98
    {"Deklaracja INTRASTAT", "TR_Intrastat", "TForm", "TForm", 0, "miR_Intrastat", "TF_IntrastatXML", 2, 7,
     "1,16,17,113,109,110,111,112,114,115,117,116"}, // 99
    {"Rozliczenie opłat skarbowych", "TR_OplatySkarbowe", "TForm", "TForm", 0, "miR_RozlOplSkarb", "TForm", 2, 8,
     "1,3,16,17"}, // 100
    {"Rejestr duplikatów szczegółowy", "TR_RejSprzDup", "TForm", "TForm", 0, "miR_RejSprzDup", "TForm", 2, 9,
     "1,16,17,119"},                                                                                              // 101
    {"Sprzedaż użytkownikami", "TR_SprzLogin", "TForm", "TForm", 0, "miR_SprzLogin", "TForm", 2, 9, "16,17,138"}, // 102
    {"Składowe indeksu", "TR_StrukturaIndeksu", "TForm", "TForm", 0, "miR_StrukturaIndeksu", "TForm", 4, 1,
     "55,30,31"}, // 103
    {"Produkcja w toku", "TR_ProdukcjaWT", "TForm", "TForm", 0, "miR_ProdukcjaWT", "TForm", 4, 2,
     "16,17,1,46,147,69"}, // 104
    {"Meldunek o produkcji wyrobów i zapasach", "TR_Prod_Meld", "TForm", "TForm", 0, "miR_Prod_Meld", "TForm", 4, 3,
     "1,16,17,56,57"}, // 105
    {"Wykaz indeksów cyklicznych i stałych", "TR_WykazIndCykl", "TForm", "TForm", 0, "miR_WykIndCykl", "TForm", 4, 4,
     "141"},                                                                                                      // 106
    {"Wykaz pozycji na trasie", "TR_TrasaPozycje", "TForm", "TForm", 0, "miR_TrasaPozycje", "TForm", 4, 5, "91"}, // 107
    {"Wykaz dokumentów na trasie", "TR_TrasaDokumenty", "TForm", "TForm", 0, "miR_TrasaDokumenty", "TForm", 4, 6,
     "16, 17, 1, 91, 46"}, // 108
    {"Możliwości produkcyjne", "TR_Prod_Mozl", "TForm", "TForm", 0, "miR_Prod_Mozl", "TForm", 5, 1,
     "35,30,31,40,68,69"}, // 109
    {"Zlecenia produkcyjne", "TR_Zlecenia", "TForm", "TForm", 0, "miR_ZleceniaProd", "TForm", 5, 2,
     "40,30,31,129,130,131,132,133,134"}, // 110
    {"Zestawienie sprzedaży", "TR_SprzAsortI", "TForm", "TForm", 0, "miR_SprzAsortI", "TForm", 5, 3,
     "1,30,16,17,18,19,20,21,22,23,24,25,91,41,43,46,89,107"}, // 111
    {"Rozliczenie zleceń produkcyjnych", "TR_ZleceniaKody", "TForm", "TForm", 0, "miR_ZleceniaKody", "TForm", 5, 4,
     "16,17,68,1,30,31,46,40"}, // 112
    {"Realizacja zleceń", "TR_RealizacjaZlecen", "TForm", "TForm", 0, "miR_RealizacjaZlecen", "TForm", 5, 5,
     "35,1,24"}, // 113
    {"Zestawienie zamówień", "TR_ZestZamowienia", "TForm", "TForm", 0, "miR_ZestZamowienia", "TForm", 6, 1,
     "1,16,17,69,30,36,40,84,85,89"}, // 114
    {"Sprzedaż i zamówienia wg symboli złożonych", "TR_ZamSprzKalk", "TForm", "TForm", 0, "miR_ZamSprzKalk", "TForm", 6,
     2, "1,16,17,19,20,21,22,23,25,71,66,70,33,48,41,43,72,69,89,46,91"}, // 115
    {"Stany magazynowe dla zamówień", "TR_StanDost", "TForm", "TForm", 0, "miR_StanDost", "TForm", 6, 3,
     "1,35,30,73,36,89"}, // 116
    {"Zestawienie zamówienia wg symboli złożonych", "TR_ZestZamDo", "TForm", "TForm", 0, "miR_ZestZamDo", "TForm", 6, 4,
     "1,16,17,69,20,21,22,23,25,71,66,70,33,48,41,43,72,89"}, // 117
    {"Raport o realizacji zamówień", "TR_ZestZamZr", "TForm", "TForm", 0, "miR_ZestZamZr", "TForm", 6, 5,
     "1,16,17,20,22,23,25,41"}, // 118
    {"Zestawienie zamówień (indeksami)", "TR_ZestZamowienia1", "TForm", "TForm", 0, "miR_ZestZamowienia1", "TForm", 6,
     6, "1,16,17,30,36,40,84,85,89"},                                                      // 119
    {"Dowód wpłaty", "TR_KP", "TForm", "TF_tbl_Wplaty", 100, "miR_KP", "TForm", 0, 0, ""}, // 120
    {"Wyciąg bankowy/lista utargu/kompensat", "TR_WycBankowy", "TForm", "TF_tbl_Wplaty", 101, "miR_WycBankowy", "TForm",
     0, 0, ""}, // 121
    {"Arkusz do inwentaryzacji", "TR_ArkuszDo", "TForm", "TF_Inw", 0, "miR_ArkuszDo", "TForm", 0, 0,
     "77,30,36,53"},                                                                                    // 122
    {"Arkusz pusty (1)", "TR_ArkuszPusty", "TForm", "TF_Inw", 0, "miR_ArkuszPusty", "TForm", 0, 0, ""}, // 123
    {"Arkusz pusty (podana ilość linii)", "TR_ArkuszPu", "TForm", "TF_Inw", 0, "miR_ArkuszPu", "TForm", 0, 0,
     "78"},                                                                                                     // 124
    {"Arkusz z inwentaryzacji", "TR_Arkusz", "TForm", "TF_Inw", 0, "miR_Arkusz", "TForm", 0, 0, "74,75,99,53"}, // 125
    {"Rozliczenie inwentaryzacji", "TR_Rozl", "TForm", "TF_Inw", 0, "miR_Rozl", "TForm", 0, 0, "76,77"},        // 126
    {"Błędy z rozliczenia ostatecznego", "TR_RozlBledy", "TForm", "TF_Inw", 0, "miR_RozlBledy", "TForm", 0, 0,
     ""}, // 127
    {"Zamówienia / profroma z zamówienia", "TR_ProForma_1", "TR_PR_Zamowienia", "TF_tbl_Zamowienia", 0,
     "miR_ProForma_1", "TForm", 0, 0, "88"}, // 128
    {"Zamówienie", "TR_Zamowienie", "TR_PR_Zamowienia", "TF_tbl_Zamowienia", 0, "miR_Zamowienie_1", "TForm", 0, 0,
     "88"}, // 129
    {"Zestawienie dokumentów transakcyjnych", "TR_ZestD_LK", "TForm", "TForm", 0, "miR_ZESTD_LK", "TForm", 7, 3,
     "16,17,1,30,31,46,126,69"}, // 130
    {"Zestawienie obrotów indeksami", "TR_ZestO_Lasy", "TForm", "TForm", 0, "miR_ZestO_Lasy", "TForm", 7, 4,
     "16,17,1,30,31,46,126"}, // 131
    {"Należności na dzień", "TR_ZestNalW", "TForm", "TForm", 0, "miR_ZestNalW", "TForm", 8, 1,
     "1,35,97,98,14,40,67,25,91"},                                                                               // 132
    {"Zlecenia", "TR_Zlecenie", "TR_PR_Zlecenia", "TF_tsl_NryZlecen", 0, "miR_Zlecenia", "TForm", 0, 0, ""},     // 133
    {"Klienci", "TR_Klienci", "TForm", "TF_tbl_Klienci", 0, "miR_Klienci", "TForm", 0, 0, ""},                   // 134
    {"Kartoteka klienta", "TR_Klient", "TForm", "TF_tbl_Klienci", 0, "miR_KartotekaKlienta", "TForm", 0, 0, ""}, // 135
    {"Zamówienia własne", "TForm", "TR_PR_ZamWlasne", "Tf_ZamowieniaWlasne", 0, "miR_ZamWlasne", "TForm", 0, 0,
     ""}, // 136
};

QString u(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

QList<int> SplitParamList(const QString& list) {
    QList<int> out;
    if (list.trimmed().isEmpty())
        return out;
    for (const QString& item : list.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        out << (ok ? n : -1);
    }
    return out;
}

QList<int> TReportItem::parameterIndices() const {
    return SplitParamList(Parametry);
}

const QList<TReportItem>& ReportRegistry() {
    static const QList<TReportItem> rows = [] {
        QList<TReportItem> r;
        for (const RawRow& raw : kRows)
            r.append({u(raw.nazwa), u(raw.qr), u(raw.pr), u(raw.owner), raw.rodzaj, u(raw.menu), u(raw.paramClass),
                      raw.grupa, raw.pozycja, u(raw.parametry)});
        return r;
    }();
    return rows;
}

const QList<TReportMainMenuItem>& ReportMenuGroups() {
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

const QStringList& ReportParamNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const TReportParam& p : ReportParams())
            n << u(p.name);
        return n;
    }();
    return names;
}

int FindReportRow(const QString& name, const QString& className, int position, int group, const QString& ownerClass) {
    const QList<TReportItem>& rows = ReportRegistry();
    for (int i = 0; i < rows.size(); ++i) {
        const TReportItem& r = rows[i];
        if (!name.isEmpty() && r.Nazwa.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
        if (!className.isEmpty() && (r.QRClass.compare(className, Qt::CaseInsensitive) == 0 ||
                                     r.PRClass.compare(className, Qt::CaseInsensitive) == 0))
            return i + 1;
        if (!ownerClass.isEmpty() && r.OwnerClass.compare(ownerClass, Qt::CaseInsensitive) == 0)
            return i + 1;
        if (position != -1 && r.Pozycja == position && r.Grupa == group)
            return i + 1;
    }
    return -1;
}

int ReportRowByName(const QString& name) {
    return name.isEmpty() ? -1 : FindReportRow(name, QString(), -1, -1, QString());
}

const TReportItem* ReportRowByMenuPos(int group, int position) {
    for (const TReportItem& r : ReportRegistry())
        if (r.Grupa == group && r.Pozycja == position)
            return &r;
    return nullptr;
}

QList<const TReportItem*> ReportRowsOfGroup(int group) {
    QList<const TReportItem*> rows;
    for (const TReportItem& r : ReportRegistry())
        if (group > 0 && r.Grupa == group)
            rows << &r;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TReportItem* a, const TReportItem* b) { return a->Pozycja < b->Pozycja; });
    return rows;
}

TReportItem ReportRowByClass(const QString& className) {
    // "TForm" names no layout: it must not find the first row lacking one.
    if (!className.isEmpty() && className.compare(NoFormClass, Qt::CaseInsensitive) != 0) {
        const int row = FindReportRow(QString(), className, -1, -1, QString());
        if (row > 0)
            return ReportRegistry()[row - 1];
    }
    TReportItem empty;
    empty.OwnerClass = NoFormClass;
    empty.QRClass = NoFormClass;
    empty.PRClass = NoFormClass;
    return empty;
}

QString ReportNameOfClass(const QString& className) {
    return ReportRowByClass(className).Nazwa;
}

QString ReportOwnerClassNameOf(const QString& className) {
    const TReportItem r = ReportRowByClass(className);
    return r.isEmpty() ? QString() : r.OwnerClass;
}

QString ReportGroupCaption(int group) {
    for (const TReportMainMenuItem& g : ReportMenuGroups())
        if (g.Grupa == group)
            return g.Caption;
    return QString();
}

QString ReportGroupName(int group) {
    for (const TReportMainMenuItem& g : ReportMenuGroups())
        if (g.Grupa == group)
            return g.Name;
    return QString();
}

QString ReportMenuItemName(int group, int position) {
    const TReportItem* r = ReportRowByMenuPos(group, position);
    return r ? r->MenuName : QString();
}

QString ReportParamName(int index) {
    const QStringList& n = ReportParamNames();
    return index >= 1 && index <= n.size() ? n[index - 1] : QString();
}

int ReportParamIndex(const QString& name) {
    const QStringList& n = ReportParamNames();
    for (int i = 0; i < n.size(); ++i)
        if (n[i].compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    return -1;
}

} // namespace kalvero
