#pragma once

#include "U_ReportEngine.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <functional>
#include <optional>

namespace kalvero {

// What the issue dialog's printout reads of the dialog: its mode, warehouses, dates, document code and the list.
struct TPozGenRozchoduDane {
    bool trybSurowcow = false; // raw-materials mode (the source-warehouse panel shown)
    int magazynZrodlowy = -1;
    bool okres = false; // the end-date picker is shown
    QDate od, doDnia, dataDokumentu;
    QString kodDok;               // empty when no code is chosen
    QString kodDokOpis;           // the code list's text
    report::TReportTable pozycje; // WK, Indeks, Nazwa, Ilosc
};

// The production printouts read only their request's parameters:
// - TR_Zlecenie and TR_PR_Zlecenia: "ZlecenieUID", the order of the register;
// - TR_PozGenRozchodu: "PozGenRozchodu", the issue dialog's `TPozGenRozchoduDane`;
// - TR_Receptura: "Receptura_UID", "Receptura_Typ" (the line-type list's text) and "Receptura_Pozycje" (the
//   window's lines, `DataSetRowMaps`: WK, Indeks, NazwaIndeksu, Ilosc, JM, Wydajnosc);
// - TR_KalkC1: "Kalkulacja_Nr" and "Kalkulacja_Rodzaj" (0 all columns, 1 by the calculation's type).
inline const QString ParamPozGenRozchodu = QStringLiteral("PozGenRozchodu");

// Registers TR_Zlecenie, TR_PR_Zlecenia, TR_PozGenRozchodu, TR_Receptura and TR_KalkC1.
void RegisterProductionPrintouts();

} // namespace kalvero

Q_DECLARE_METATYPE(kalvero::TPozGenRozchoduDane)
