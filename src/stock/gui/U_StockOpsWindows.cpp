/*
 * Registers the windows for operations on a stock document under their class names, each with a
 * caption and a factory. A window object is made when its factory runs, not at registration.
 */
#include "FU_DokKalkCene.h"
#include "FU_RozliczWode.h"
#include "FU_SelectPozycje.h"
#include "U_StockWindows.h"
#include "U_WinManager.h"

namespace kalvero {

void InstallStockOpsWindows() {
    // Opened from the stock-document window: whoever may use it may use these.
    auto install = [](const QString& cls, const QString& caption, std::function<QWidget*()> factory) {
        InstallFormClass(cls, caption, std::move(factory), QStringLiteral("miTB_DokList"));
    };
    install(QStringLiteral("TF_DokKalkCene"), QStringLiteral("Kalkulacja średniej ceny zbytu"),
            [] { return new TF_DokKalkCene; });
    install(QStringLiteral("TF_SelectStaleIndeksy"), QStringLiteral("Wybierz pozycje stałych indeksów"),
            [] { return new TF_SelectStaleIndeksy; });
    install(QStringLiteral("TF_SelectPozKor"), QStringLiteral("Wybierz pozycje do korekty"),
            [] { return new TF_SelectPozKor; });
    install(QStringLiteral("TF_SelectFakKorOkr"), QStringLiteral("Wybierz faktury do korekty okresowej"),
            [] { return new TF_SelectFakKorOkr; });
    install(QStringLiteral("TF_SelectOpakowania"), QStringLiteral("Wybierz opakowania do rozliczenia"),
            [] { return new TF_SelectOpakowania; });
    install(QStringLiteral("TF_RozliczWode"), QStringLiteral("Rozliczenie wody"), [] { return new TF_RozliczWode; });
}

} // namespace kalvero
