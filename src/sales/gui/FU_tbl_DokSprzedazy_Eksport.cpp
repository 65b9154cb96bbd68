// The export commands of the sales-documents window.
#include "FU_tbl_DokSprzedazy.h"
#include "U_Globals.h"

namespace kalvero {

// Both hooks start empty, so the commands below test them before calling.
std::function<bool(const TF_tbl_DokSprzedazy::TEksportDokumentu&)> TF_tbl_DokSprzedazy::OtworzEksport;
std::function<bool(const QString&, int)> TF_tbl_DokSprzedazy::EksportujDoWorda;

// The uid member is left empty because the current row of the dataset identifies the document.
void TF_tbl_DokSprzedazy::PrzygotujEksport(TEksportDokumentu& holder) const {
    holder.klasa = QStringLiteral("TF_tbl_DokSprzedazy");
    holder.dane = DokDataSet();
}

// Returns true even without a hook, and drops the hook's own result.
bool TF_tbl_DokSprzedazy::ImportEksportDokumentu() {
    TEksportDokumentu holder;
    PrzygotujEksport(holder);
    if (OtworzEksport)
        OtworzEksport(holder);
    return true;
}

bool TF_tbl_DokSprzedazy::EksportDoWorda() {
    const QString uid = DokUID();
    if (EksportujDoWorda)
        EksportujDoWorda(uid, G().CurrentMag);
    return true;
}

} // namespace kalvero
