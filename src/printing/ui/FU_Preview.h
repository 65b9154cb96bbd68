#pragma once

#include "U_PreparedReport.h"

#include <QDialog>
#include <QPrinter>
#include <functional>

class QBoxLayout;
class QLabel;
class QPrintPreviewWidget;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace kalvero {

// What the preview's print button does; the entry points set it to print through the dispatcher, so the
// copies and original/copy marks of the chosen report apply also to printing from the preview.
void SetPreviewPrintHook(std::function<void()> hook);
// Runs the hook when one is set; false without one.
bool PrintFromPreviewHook();

// The preview of a laid-out report: whole page or page width, zoom 15 to 300 %, paging by buttons and keys,
// printing, saving as a page file (or PDF, text, CSV, HTML, Excel or RTF) and loading a saved page file.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(const report::TPreparedReport& report, QWidget* parent = nullptr);

    int currentPage() const;
    int pageCount() const;
    int zoom() const;
    void setZoom(int percent);
    void goToPage(int page);
    // Saves by the filter's kind (else by the name's ending): the page file, PDF or an export, the name ending as
    // the kind does. False when the file cannot be written.
    bool saveTo(const QString& file, const QString& filter);
    // The file the last save wrote (its name with the kind's ending).
    QString savedFile() const { return m_savedFile; }
    // Shows a saved page file; false (after the message) when it is missing or unreadable.
    bool loadFrom(const QString& file);
    const report::TPreparedReport& report() const { return m_report; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void paint(QPrinter* printer);
    void updateStatus();
    void onSave();
    void onLoad();
    void onPrint();
    void onPrinterSetup();
    void applyPageSize();

    report::TPreparedReport m_report;
    QString m_savedFile;
    QPrinter m_printer;
    QPrintPreviewWidget* m_view = nullptr;
    QSpinBox* m_zoom = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_pageInfo = nullptr;
    QBoxLayout* m_bars = nullptr;
    QToolBar* m_commandBar = nullptr;
    QToolButton* m_setup = nullptr;
    QToolButton* m_fitWidth = nullptr;
    QToolButton* m_wholePage = nullptr;
};

// Shows the preview modally; returns when it is closed.
void ShowPreview(const report::TPreparedReport& report);

} // namespace kalvero
