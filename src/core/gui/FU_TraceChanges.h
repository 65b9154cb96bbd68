#pragma once

#include "U_TraceChanges.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kalvero {

// Results of MakeTracedChanges.
constexpr int TraceDone = 1;      // the change and its log row are written
constexpr int TraceCancelled = 2; // the user cancelled: nothing ran
constexpr int TraceFailed = 3;    // the change or its log row failed: nothing is written, the error was shown

// Asks for the reason of a change that bypasses the ordinary rules; "Zatwierdź" runs the change and writes
// its log row in one transaction.
class TF_TraceChanges : public QDialog {
    Q_OBJECT
public:
    TF_TraceChanges(const QString& tableName, const QString& description, const QString& sql, const QVariantList& args,
                    QWidget* parent = nullptr);
    void Confirm();

private:
    TracedChange m_change;
    QPlainTextEdit* m_reason;
    QPushButton* m_ok;
};

// Shows the dialog modal; TraceDone, TraceCancelled or TraceFailed. Callers refresh their data on TraceDone.
int MakeTracedChanges(const QString& tableName, const QString& description, const QString& sql,
                      const QVariantList& args = {});

} // namespace kalvero
