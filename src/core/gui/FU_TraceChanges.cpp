/*
 * Puts a reason in front of a given SQL change and runs the two together. The constructor copies
 * the statement, its arguments and its description into m_change; Confirm adds the typed reason
 * and passes the whole to ExecuteTracedChange. The dialog's result code carries the outcome back
 * through exec to the caller of MakeTracedChanges.
 */
#include "FU_TraceChanges.h"

#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SysExceptions.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

TF_TraceChanges::TF_TraceChanges(const QString& tableName, const QString& description, const QString& sql,
                                 const QVariantList& args, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_TraceChanges"));
    setWindowTitle(QStringLiteral("Pytanie..."));
    m_change.tableName = tableName;
    m_change.description = description;
    m_change.sql = sql;
    m_change.args = args;
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    // These fields only inform the user: the table name reaches the change through m_change, not
    // through the text shown here.
    auto ro = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        return e;
    };
    f->addRow(QStringLiteral("Operacja dotyczy:"), ro("edTabela", tableName));
    f->addRow(QStringLiteral("Data operacji:"), ro("edData", FormatShortDate(Clock::today())));
    f->addRow(QStringLiteral("Login:"), ro("edLogin", G().CurrentUser));
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("memoPrzyczyna"));
    f->addRow(QStringLiteral("Przyczyna operacji:"), m_reason);
    v->addLayout(f);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_ok = new QPushButton(QStringLiteral("Zatwierdź"), this);
    m_ok->setObjectName(QStringLiteral("btnZatwierdz"));
    m_ok->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    cancel->setObjectName(QStringLiteral("btnAnuluj"));
    row->addWidget(m_ok);
    row->addWidget(cancel);
    v->addLayout(row);
    // The button follows the text both ways: it is enabled by the first character and disabled
    // again when the field is emptied.
    connect(m_reason, &QPlainTextEdit::textChanged, this,
            [this] { m_ok->setEnabled(!m_reason->toPlainText().isEmpty()); });
    connect(m_ok, &QPushButton::clicked, this, &TF_TraceChanges::Confirm);
    connect(cancel, &QPushButton::clicked, this, [this] { done(TraceCancelled); });
    resize(460, 300);
}

void TF_TraceChanges::Confirm() {
    m_change.reason = m_reason->toPlainText();
    // Confirm is public, so it tests the reason itself and does not count on the button being
    // disabled. Without a reason or a database object nothing runs and the dialog stays open.
    if (m_change.reason.isEmpty() || !MyDB)
        return;
    try {
        ExecuteTracedChange(MyDB->AdoConn1(), m_change);
    } catch (...) {
        // The error is handled while the dialog still exists, as it is passed along as the source.
        HandleException(this, std::current_exception());
        done(TraceFailed);
        return;
    }
    done(TraceDone);
}

int MakeTracedChanges(const QString& tableName, const QString& description, const QString& sql,
                      const QVariantList& args) {
    TF_TraceChanges dlg(tableName, description, sql, args);
    return dlg.exec();
}

} // namespace kalvero
