#include "U_OrdersWindows.h"

#include "FU_SelectPozDoDok.h"
#include "FU_ZmianaAutonumeru.h"
#include "FU_tbl_Zamowienia.h"
#include "RU_Zamowienia.h"
#include "U_MyDB.h"
#include "U_WinManager.h"

namespace kalvero {

void InstallOrdersWindows() {
    RegisterDataSetDefs(
        {DataSetDef(QStringLiteral("q_ZamowieniaSzcz"), QString(),
                    QStringLiteral("SELECT * FROM tblZamowieniaSzcz WHERE false"), 1u << DataSetTag::MainData)});
    if (MyDB && !MyDB->DataSet(QStringLiteral("q_ZamowieniaSzcz")))
        MyDB->Declare(*FindDataSetDef(QStringLiteral("q_ZamowieniaSzcz")));
    InstallFormClass(QStringLiteral("TF_tbl_Zamowienia"), QStringLiteral("ZAMÓWIENIA"),
                     [] { return new TF_tbl_Zamowienia; });
    InstallFormClass(
        QStringLiteral("TF_SelectPozDoDok"), QStringLiteral("Wybierz pozycje do dokumentu"),
        [] { return new TF_SelectPozDoDok; }, QStringLiteral("miTB_Zamowienia"));
    RegisterOrdersPrintouts();
    TF_SelectPozDoDok::PoWydaniu() = [] {
        if (auto* z = qobject_cast<TF_tbl_Zamowienia*>(FindOpenForm(QStringLiteral("TF_tbl_Zamowienia"))))
            z->Guarded([z] { z->PobierzZamowienia(); });
    };
    InstallFormClass(
        QStringLiteral("TF_ZmianaAutonumeru"), QStringLiteral("Zmiana początkowego numeru do autonumeracji "),
        [] { return new TF_ZmianaAutonumeru; }, QStringLiteral("miTB_Zamowienia"));
}

} // namespace kalvero
