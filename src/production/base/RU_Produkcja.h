#pragma once

#include "U_ReportEngine.h"

#include <QDate>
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

// What the recipe printout reads of the recipe-lines window.
struct TRecepturaDane {
    QString uid;
    QString typ;                  // the line-type list's text
    report::TReportTable pozycje; // WK, Indeks, NazwaIndeksu, Ilosc, JM, Wydajnosc
};

// The production printouts take what they print from their windows through these sources, which the windows set
// when they are installed (tests set their own).
struct TZrodlaWydrukowProdukcji {
    std::function<QString()> zlecenieUID; // the register's current order; empty without an open register
    std::function<std::optional<TPozGenRozchoduDane>()> pozGenRozchodu;
    std::function<std::optional<TRecepturaDane>()> receptura;
    // The cost calculation to print and the print kind (0 all columns, 1 by the calculation's type).
    std::function<std::pair<int, int>()> kalkulacja;
};
TZrodlaWydrukowProdukcji& ZrodlaWydrukowProdukcji();

// Registers TR_Zlecenie, TR_PR_Zlecenia, TR_PozGenRozchodu, TR_Receptura and TR_KalkC1.
void RegisterProductionPrintouts();

} // namespace kalvero
