#pragma once

#include "U_DataWindow.h"
#include "U_FiscalDb.h"

#include <QPushButton>
#include <QStringList>
#include <functional>

class QPlainTextEdit;

namespace kalvero {

class DbConnection;

// Prints one sales document as a receipt on the fiscal printer, showing a running log of the steps. The window
// is made once at start and lives for the whole run, hidden between prints. A receipt is fiscalised once: the
// print is refused when the document's lines are marked printed, and while another workstation prints it.
// Enter and Esc press its one button, as in a dialog.
class TF_DrukParagon : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_DrukParagon(QWidget* parent = nullptr);
    ~TF_DrukParagon() override;

    // True when the receipt was printed and recorded. The key may come with or without apostrophes.
    bool DrukujParagonFiskalny(const QString& uid);

    QString Port;       // "COM" + the port setting
    QString FolderLogu; // the folder of the print log
    QString Uzytkownik;
    // The printer's clock is compared once per run, at the first receipt that reaches the printer.
    bool SprawdzZegar = true;
    // A stop request, tested before every line.
    bool Przerwij = false;

    bool isPrinting() const { return m_printing; }
    // The database the window reads and writes: the data module's connection unless set.
    void setConnection(DbConnection* connection) { m_connection = connection; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void btnCancelClick();
    bool DrukujPozycje(const QString& description, const QList<FiscalReceiptLine>& lines);
    // A transaction that a failed print left open in the printer is cancelled, so nothing half-done stays.
    void AnulujTransakcje();
    void ZapiszLog();
    void log(const QString& text);
    void pump();
    DbConnection* connection() const;

    QPlainTextEdit* m_listLog = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QStringList m_lines;
    DbConnection* m_connection = nullptr;
    bool m_printing = false;
    // Run with the receipt's total just before the printer is told to close the receipt; a throw stops the print.
    std::function<void(Currency)> m_przedZamknieciem;
};

extern TF_DrukParagon* F_DrukParagon;

// Makes the program's one receipt window (F_DrukParagon); start-up creates it among the long-lived objects.
QWidget* MakeDrukParagonWindow();
// Prints through F_DrukParagon, making it when it does not exist yet.
bool DrukujParagonFiskalny(const QString& uid);

} // namespace kalvero
