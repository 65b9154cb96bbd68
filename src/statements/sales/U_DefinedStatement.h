#pragma once

#include "U_StatementFrame.h"

namespace kalvero::statements {

// A statement prepared by a function of its definition table (parameters, header, memo and routine): what such a
// function may reach of the frame, and the one layout the statement lays out.
class TDefinedStatement : public TStatement {
public:
    using TStatement::TStatement;
    std::vector<report::TReportLayout*> Layouts() override { return {&m_l}; }

    using TStatement::conn;
    using TStatement::firmAndWarehouse;
    using TStatement::readParams;
    using TStatement::refuse;
    using TStatement::report;
    using TStatement::run;
    QString& firm() { return m_firm; }
    QString& warehouse() { return m_warehouse; }
    QString& period() { return m_period; }
    QStringList& memo() { return m_memo; }
    QString title; // empty: the definition's own

protected:
    report::TReportLayout m_l;
};

} // namespace kalvero::statements
