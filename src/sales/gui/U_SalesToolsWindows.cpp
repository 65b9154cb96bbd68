/*
 * Announces the sales tool windows to the window manager, each with a class name, a caption, a
 * factory and the name of a menu entry. What is handed over is a factory rather than a window, so
 * every call of one makes a new object. The datasets of the purchase register are declared before
 * the windows are installed. The class names are plain text keys, so a rename has to reach
 * whatever looks a window up by name.
 */
#include "U_SalesToolsWindows.h"

#include "FU_AnalizaKlienta.h"
#include "FU_KopiujFaktury.h"
#include "FU_PrzegladDupl.h"
#include "FU_PrzegladSprz.h"
#include "FU_tbl_RejZakupu.h"
#include "U_MyDB.h"
#include "U_SalesIIDb.h"
#include "U_WinManager.h"

namespace kalvero {

void InstallSalesToolsWindows() {
    RegisterAndDeclareDataSets(ZbioryRejestruZakupu());
    InstallFormClass(
        QStringLiteral("TF_KopiowanieFaktur"), QStringLiteral("Kopiowanie faktur"),
        [] { return new TF_KopiowanieFaktur; }, QStringLiteral("miTB_KopiowanieFaktur"));
    InstallFormClass(
        QStringLiteral("TF_FakturyCykliczne"), QStringLiteral("Faktury cykliczne"),
        [] { return new TF_FakturyCykliczne; }, QStringLiteral("miTB_FakturyCykliczne"));
    InstallFormClass(
        QStringLiteral("TF_KopiowanieDok"), QStringLiteral("Kopiowanie faktur"), [] { return new TF_KopiowanieDok; },
        QStringLiteral("mi_TBKopiowanieDok"));
    InstallFormClass(
        QStringLiteral("TF_TworzWzZWirt"), QStringLiteral("Tworzenie Wz rzeczywistych z wirtualnych"),
        [] { return new TF_TworzWzZWirt; }, QStringLiteral("miTB_TworzWzZWirt"));
    InstallFormClass(
        QStringLiteral("TF_PrzegladSprz"), QStringLiteral("Przeglądanie sprzedaży"), [] { return new TF_PrzegladSprz; },
        QStringLiteral("miTB_PrzegladSprz"));
    // Installed under the same menu entry name as TF_PrzegladSprz, so that name alone does not
    // tell the two apart; the class name does.
    InstallFormClass(
        QStringLiteral("TF_PrzegladSprz_f"), QStringLiteral("Wykaz wpłat"), [] { return new TF_PrzegladSprz_f; },
        QStringLiteral("miTB_PrzegladSprz"));
    // The name is a key, not the type built: this factory and the next both create
    // TF_PrzegladWystawionych, and the Rodzaj argument chooses duplicates or notes.
    InstallFormClass(
        QStringLiteral("TF_PrzegladDupl"), QStringLiteral("Przeglądanie wystawionych duplikatów"),
        [] { return new TF_PrzegladWystawionych(TF_PrzegladWystawionych::Rodzaj::Duplikaty); },
        QStringLiteral("miTB_PrzegladDupl"));
    InstallFormClass(
        QStringLiteral("TF_PrzegladNot"), QStringLiteral("Przeglądanie wystawionych not"),
        [] { return new TF_PrzegladWystawionych(TF_PrzegladWystawionych::Rodzaj::Noty); },
        QStringLiteral("miTB_PrzegladNot"));
    InstallFormClass(
        QStringLiteral("TF_AnalizaKlienta"), QStringLiteral("Analiza klienta"), [] { return new TF_AnalizaKlienta; },
        QStringLiteral("miTB_Klienci"));
    InstallFormClass(
        QStringLiteral("TF_tbl_RejZakupu"), QStringLiteral("REJESTR ZAKUPU"), [] { return new TF_tbl_RejZakupu; },
        QStringLiteral("miTB_RejZakupu"));
}

} // namespace kalvero
