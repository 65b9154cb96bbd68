/*
 * Builds the password window and carries out the change. Both the button and Enter in a field end
 * in Change, which compares the two new passwords, hands the old and the new one to
 * ChangeOwnPassword on the main connection, and closes the window only when that call returns
 * without an exception.
 */
#include "FU_ChangePswrd.h"

#include "FU_Dialog.h"
#include "U_ChangePassword.h"
#include "U_LoginCore.h"
#include "U_MyDB.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

TF_ChangePswrd::TF_ChangePswrd(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("F_ChangePswrd"));
    setWindowTitle(QStringLiteral("Zmień swoje hasło"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    auto pwd = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    m_old = pwd("edOldPwd");
    m_new = pwd("edNewPwd");
    m_repeat = pwd("edNewPwd2");
    f->addRow(QStringLiteral("Stare hasło:"), m_old);
    f->addRow(QStringLiteral("Nowe hasło:"), m_new);
    f->addRow(QStringLiteral("Powtórz nowe hasło:"), m_repeat);
    v->addLayout(f);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* change = new QPushButton(QStringLiteral("Zmień"), this);
    change->setObjectName(QStringLiteral("btnZmien"));
    auto* cancel = new QPushButton(QStringLiteral("Porzuć"), this);
    cancel->setObjectName(QStringLiteral("btnPorzuc"));
    row->addWidget(change);
    row->addWidget(cancel);
    v->addLayout(row);
    connect(change, &QPushButton::clicked, this, [this] { Change(); });
    // A work window is no dialog: Enter in any field presses the default button itself.
    change->setDefault(true);
    for (QLineEdit* e : {m_old, m_new, m_repeat})
        connect(e, &QLineEdit::returnPressed, change, &QPushButton::click);
    connect(cancel, &QPushButton::clicked, this, [this] { CloseMyForm(this); });
    resize(320, 150);
}

// Every failure returns false and leaves the window open. After a server refusal all three fields
// keep their text, so the user can correct one and try again.
bool TF_ChangePswrd::Change() {
    // Passwords are taken exactly as typed: spaces belong to them.
    const QString oldPassword = PasswordFromInput(m_old->text());
    const QString newPassword = PasswordFromInput(m_new->text());
    // Compared before the database is touched, so a typing slip costs no server call. Only the
    // repeat is emptied, as the other two fields may well be right.
    if (newPassword != PasswordFromInput(m_repeat->text())) {
        ShowWarning(QStringLiteral("\r\nNowe hasło i jego powtórzenie różnią się."), QStringLiteral("8"));
        m_repeat->clear();
        m_repeat->setFocus();
        return false;
    }
    try {
        ChangeOwnPassword(MyDB->AdoConn1(), oldPassword, newPassword);
    } catch (const EPasswordChange& e) {
        // A refusal with its own wording is shown as such; anything else thrown goes to the
        // general handler below.
        ShowError(QStringLiteral("\r\n") + e.text(), QStringLiteral("8"));
        return false;
    } catch (...) {
        HandleException(this, std::current_exception());
        return false;
    }
    // The fields are emptied before the message, so no password stays in the window while the user
    // reads it.
    m_old->clear();
    m_new->clear();
    m_repeat->clear();
    ShowInformation(QStringLiteral("\r\nHasło zostało zmienione."));
    CloseMyForm(this);
    return true;
}

} // namespace kalvero
