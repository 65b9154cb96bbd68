#pragma once

#include "U_DbConnection.h"
#include "U_MyReport.h"

#include <QDateTime>

namespace kalvero {

// The protocol of a collector import: the lines of the last import that were not issued (the session's
// ImportErrors), under the firm and warehouse, with their count. Printed also when there are none.
class TImportKolektor_Prot : public TGraphicReportForm {
public:
    TImportKolektor_Prot(DbConnection& c, int nrMag, const QDateTime& printed);
    std::vector<report::TReportLayout*> Layouts() override { return {&m_layout}; }
    report::TReportLayout& Layout() { return m_layout; }

private:
    report::TReportLayout m_layout;
};

// Registers the form "TImportKolektor_Prot" (on the data module's connection and the current warehouse).
void RegisterImportKolektorProt();
// Shows the protocol of the last import in the report preview and returns when the preview is closed.
void PokazProtokolKolektora();

} // namespace kalvero
