/*
 * Makes the payment and receivables windows available and links the sales documents to the
 * payments register through the static callback OtworzWplate. The datasets are declared before the
 * windows are installed.
 */
#include "U_WplatyWindows.h"

#include "FU_Naleznosci.h"
#include "FU_tbl_DokSprzedazy.h"
#include "FU_tbl_Wplaty.h"
#include "U_MyDB.h"
#include "U_WinManager.h"
#include "U_WplatyDb.h"

namespace kalvero {

namespace {

// Registration has to come first, because the definition is then found by name and dereferenced. A
// dataset already in MyDB is left as it is; without a MyDB only the definition is registered.
void declare(const QString& name, const QString& sql) {
    RegisterDataSetDefs({DataSetDef(name, QString(), sql, 1u << DataSetTag::MainData)});
    if (MyDB && !MyDB->DataSet(name))
        MyDB->Declare(*FindDataSetDef(name));
}

} // namespace

void InstallWplatyWindows() {
    declare(QStringLiteral("q_Wplaty"), PustaListaWplat());
    declare(QStringLiteral("q_WplatySzcz"), PustaListaWplatSzcz());
    // Each parameter mark becomes a typed NULL, so the declared text has nothing left to bind.
    declare(QStringLiteral("PobierzNaleznosci"),
            NaleznosciKalvero(0).sql.replace(QStringLiteral("?"), QStringLiteral("NULL::integer")));
    InstallFormClass(QStringLiteral("TF_tbl_Wplaty"), QStringLiteral("WPŁATY"), [] { return new TF_tbl_Wplaty; });
    InstallFormClass(QStringLiteral("TF_Naleznosci"), QStringLiteral("Należności"), [] { return new TF_Naleznosci; });
    TF_tbl_DokSprzedazy::OtworzWplate = [](const QString& uid, const QString& typ, int nr) {
        // The database prepares the payment first; a document it does not know stops here with its message.
        ProgramWplata(MyDB->AdoConn1(), uid);
        auto* w = qobject_cast<TF_tbl_Wplaty*>(ShowMyForm(QStringLiteral("TF_tbl_Wplaty")));
        if (w && w->isVisible())
            w->Guarded([&] { w->ZaplacDokument(uid, typ, nr); });
        return true;
    };
}

void PokazNaleznosci(int tryb, int idOdbiorcy, int wWalucie) {
    auto* w = qobject_cast<TF_Naleznosci*>(ShowMyForm(QStringLiteral("TF_Naleznosci")));
    if (!w)
        return;
    // PobierzDane takes no arguments, so the choice must stand in these fields before it is
    // called.
    w->Tryb = tryb;
    w->IDOdbiorcy = idOdbiorcy;
    w->WWalucie = wWalucie;
    w->Guarded([w] { w->PobierzDane(); });
}

} // namespace kalvero
