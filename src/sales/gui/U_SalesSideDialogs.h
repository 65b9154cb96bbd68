#pragma once

#include "U_DbConnection.h"

#include <QString>
#include <optional>

class QWidget;

namespace kalvero {

class TF_tbl_DokSprzedazy;

// The side windows of the sales-documents window, opened through these calls so that the windows do not include
// one another.

// The client's discount list over the window's current document; closed when the document leaves edit state.
void PokazListeUpustowKlienta(TF_tbl_DokSprzedazy* owner);
void CloseListaUpustowKlienta();
// The correcting note of a document (TF_Nota).
void PokazNote(const QString& uid, int idOdbiorcy);
// The advance settlement of a document (TF_tbl_RozliczenieZaliczek).
void PokazRozliczenieZaliczek(const QString& uid);
// The note-copy dialog (modal): the chosen document's note, nullopt when none was taken.
std::optional<QString> WybierzNotatkeKlienta(QWidget* owner, int idOdbiorcy);
// The read-only preview of one sales document (TF_PodgladFaktury).
void PokazFakture(const QString& uid);
// The read-only grid of a statement's rows (TF_PodgladPozycji).
void PokazPozycje(const DbRows& rows);

} // namespace kalvero
