#include "U_OrdersWindows.h"

#include "FU_Dialog.h"
#include "FU_PP_ZamToZlec.h"
#include "FU_SelectPozDoDok.h"
#include "FU_SelectPozDoZam.h"
#include "FU_ZamowieniaWlasne.h"
#include "FU_ZmianaAutonumeru.h"
#include "FU_tbl_Zamowienia.h"
#include "RU_Zamowienia.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_StockWindowHooks.h"
#include "U_WinManager.h"
#include "U_ZamowieniaDb.h"

namespace kalvero {

void InstallOrdersWindows() {
    RegisterAndDeclareDataSets(ZamowieniaDb::ZbioryDanych());
    InstallFormClass(QStringLiteral("TF_tbl_Zamowienia"), QStringLiteral("ZAMÓWIENIA"),
                     [] { return new TF_tbl_Zamowienia; });
    // Opened only by its callers, under the right of the caller's window (the picker checks it per mode).
    InstallFormClass(
        QStringLiteral("TF_SelectPozDoDok"), QStringLiteral("Wybierz pozycje do dokumentu"),
        [] { return new TF_SelectPozDoDok; }, QString(), true);
    RegisterOrdersPrintouts();
    // After an issue and after a production order made from an order, the orders window shows the new state.
    const auto pobierzZamowienia = [] {
        if (auto* z = qobject_cast<TF_tbl_Zamowienia*>(FindOpenForm(QStringLiteral("TF_tbl_Zamowienia"))))
            z->Guarded([z] { z->PobierzZamowienia(); });
    };
    TF_SelectPozDoDok::PoWydaniu() = pobierzZamowienia;
    TF_PP_ZamToZlec::PobierzZamowienia() = pobierzZamowienia;
    InstallFormClass(QStringLiteral("Tf_ZamowieniaWlasne"), QStringLiteral("Zamówienia własne"),
                     [] { return new Tf_ZamowieniaWlasne; });
    TF_SelectPozDoDok::PoPrzyjeciu() = [] {
        if (auto* z = qobject_cast<Tf_ZamowieniaWlasne*>(FindOpenForm(QStringLiteral("Tf_ZamowieniaWlasne"))))
            z->Guarded([z] { z->PobierzZamowieniaWlasne(); });
    };
    // The materials list's "Zamówienie tow./mater.": own orders for the ticked rows, then the own-orders window.
    TF_SelectPozDoZam::ZamowTowary() = [](TF_SelectPozDoZam& w) {
        QList<ZamowieniaDb::TPozycjaZamowieniaWlasnego> linie;
        for (const TPozycjaDoZamowienia& p : w.Wybrane())
            linie.append({p.wk, p.indeks, p.ilosc, p.cena, p.idDostawcy});
        if (linie.isEmpty()) {
            ShowInformation(QStringLiteral("Nie wybrano pozycji do zamówienia."));
            return;
        }
        ZamowieniaDb::ZamowienieWlasneZPozycji(MyDB->AdoConn1(), w.WybranyMagazyn(), w.NrZrodla(), Clock::workDate(),
                                               linie);
        if (auto* z = qobject_cast<Tf_ZamowieniaWlasne*>(ShowMyForm(QStringLiteral("Tf_ZamowieniaWlasne"))))
            z->Guarded([z] { z->PobierzZamowieniaWlasne(); });
    };
    // The stock-document window's "6. Pozycje zlecenia": production-order items into its current document.
    OperacjeDokumentuZewnetrzne().insert(QStringLiteral("miPozycjeZlecenia"), [](QWidget*, const QString& dokUid) {
        const auto d = ZamowieniaDb::DokumentZlecenia(MyDB->AdoConn1(), dokUid);
        if (!d)
            return;
        if (auto* w = qobject_cast<TF_SelectPozDoDok*>(ShowMyForm(QStringLiteral("TF_SelectPozDoDok"))))
            w->Guarded([&] { w->UstawZlecenie(dokUid, d->rodzaj, d->idOdbiorcy, d->nrZlecenia); });
    });
    InstallFormClass(
        QStringLiteral("TF_ZmianaAutonumeru"), QStringLiteral("Zmiana początkowego numeru do autonumeracji "),
        [] { return new TF_ZmianaAutonumeru; }, QStringLiteral("miTB_Zamowienia"));
}

} // namespace kalvero
