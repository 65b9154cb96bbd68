// The export commands of the sales-documents window.
#include "FU_Dialog.h"
#include "FU_tbl_DokSprzedazy.h"
#include "U_Globals.h"

namespace kalvero {

std::function<bool(const TF_tbl_DokSprzedazy::TEksportDokumentu&)> TF_tbl_DokSprzedazy::OtworzEksport;
std::function<bool(const QString&, int)> TF_tbl_DokSprzedazy::EksportujDoWorda;

void TF_tbl_DokSprzedazy::PrzygotujEksport(TEksportDokumentu& holder) const {
    holder.klasa = QStringLiteral("TF_tbl_DokSprzedazy");
    holder.dane = DokDataSet();
}

bool TF_tbl_DokSprzedazy::ImportEksportDokumentu() {
    TEksportDokumentu holder;
    PrzygotujEksport(holder);
    if (!(OtworzEksport && OtworzEksport(holder)))
        ShowInformation(QStringLiteral("Eksport dokumentów nie jest jeszcze dostępny w tej wersji programu."));
    return true;
}

bool TF_tbl_DokSprzedazy::EksportDoWorda() {
    const QString uid = DokUID();
    if (!(EksportujDoWorda && EksportujDoWorda(uid, G().CurrentMag)))
        ShowInformation(QStringLiteral("Eksport do programu Word nie jest jeszcze dostępny w tej wersji programu."));
    return true;
}

} // namespace kalvero
