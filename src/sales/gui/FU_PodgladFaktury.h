#pragma once

#include "U_DataWindow.h"

class QPlainTextEdit;
class QTableWidget;

namespace kalvero {

// A read-only preview of one sales document: its recipient and its lines.
class TF_PodgladFaktury : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_PodgladFaktury(QWidget* parent = nullptr);
    void PokazFakture(const QString& uid);
    void FillReportParams(TReportRequest& request) const override;
    QPlainTextEdit* MemInfo() const { return m_info; }
    QTableWidget* Grid() const { return m_grid; }

private:
    QString m_uid;
    QPlainTextEdit* m_info;
    QTableWidget* m_grid;
};

} // namespace kalvero
