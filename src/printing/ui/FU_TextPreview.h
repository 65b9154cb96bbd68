#pragma once

#include "U_TextReport.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace kalvero {

class TMyReport_PR;

// The preview of a text printout: its pages as the printer will put them, without the printer's codes.
class TF_TextPreview : public QDialog {
    Q_OBJECT
public:
    explicit TF_TextPreview(const report::TTextOutput& output, QWidget* parent = nullptr);
    int currentPage() const { return m_page; }
    void goToPage(int page);

private:
    report::TTextOutput m_out;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_info = nullptr;
    int m_page = 1;
};

void ShowTextPreview(const report::TTextOutput& output);
// The template editor of text printouts: the template's bands as text, saved in the warehouse's folder.
void ShowTemplateEditor(TMyReport_PR& adapter);

} // namespace kalvero
