#include "U_MasterWindows.h"

#include "FU_MDWindow.h"
#include "FU_tbl_FormatIndeksu.h"
#include "FU_tbl_KartOp.h"
#include "FU_tsl_Asortyment.h"
#include "FU_tsl_FnDok.h"
#include "FU_tsl_Grupy.h"
#include "FU_tsl_KodyDok.h"
#include "FU_tsl_Magazyn.h"
#include "FU_tsl_Slownik.h"
#include "U_MyDB.h"
#include "U_Slowniki.h"
#include "U_WinManager.h"

namespace kalvero {

namespace {
void install(const QString& cls, const QString& caption, std::function<QWidget*()> factory,
             const QString& menuItemWhenNone = QString(), bool noMenuRight = false) {
    const FormClassInfo* existing = FindFormClass(cls);
    FormClassInfo info = existing ? *existing : FormClassInfo();
    info.className = cls;
    info.globalName = cls.mid(1);
    info.caption = caption;
    if (info.menuItem.isEmpty())
        info.menuItem = menuItemWhenNone;
    info.noMenuRight = info.noMenuRight || noMenuRight;
    static const QStringList noWarehouse = {QStringLiteral("TF_tsl_Magazyn"), QStringLiteral("TF_tsl_KartMag"),
                                            QStringLiteral("TF_tsl_Kraje")};
    if (noWarehouse.contains(cls))
        info.needsWarehouse = false;
    info.factory = std::move(factory);
    RegisterFormClass(info);
}
} // namespace

void InstallMasterDataWindows() {
    for (const TSlownikDef& d : Slowniki()) {
        MasterDataSet(QString::fromLatin1(d.dataSet), QString::fromLatin1(d.tabela));
        // A client's bank accounts are kept by whoever may keep the client register.
        install(
            QString::fromLatin1(d.klasa), QString::fromUtf8(d.tytul), [&d] { return new TF_tsl_Slownik(d); },
            QStringLiteral("miTB_Klienci"));
    }
    MasterDataSet(QStringLiteral("tsl_Grupy"), QStringLiteral("tslGrupy"));
    MasterDataSet(QStringLiteral("tsl_Asortyment"), QStringLiteral("tslAsortyment"));
    install(QStringLiteral("TF_tsl_Magazyn"), QStringLiteral("MAGAZYN"), [] { return new TF_tsl_Magazyn; });
    install(QStringLiteral("TF_tsl_KodyDok"), QStringLiteral("KODY DOKUMENTÓW"), [] { return new TF_tsl_KodyDok; });
    install(QStringLiteral("TF_tsl_FnDok"), QStringLiteral("FUNKCJE DOKUMENTÓW"), [] { return new TF_tsl_FnDok; });
    install(QStringLiteral("TF_tbl_KartOp"), QStringLiteral("INDEKSY WŁASNE"), [] { return new TF_tbl_KartOp; });
    for (const TFormatIndeksuDef& d : FormatyIndeksu())
        install(QString::fromLatin1(d.klasa), QString::fromUtf8(d.tytul), [&d] { return new TF_tbl_FormatIndeksu(d); });
    install(QStringLiteral("TF_tsl_Grupy"), QStringLiteral("GRUPY"), [] { return new TF_tsl_Grupy; });
    // The picker writes only into a row its caller is editing.
    install(
        QStringLiteral("TF_SelectGrupy"), QStringLiteral("Wybierz grupy"), [] { return new TF_SelectGrupy; }, QString(),
        true);
    install(QStringLiteral("TF_tsl_Asortyment"), QStringLiteral("ASORTYMENT"), [] { return new TF_tsl_Asortyment; });
}

} // namespace kalvero
