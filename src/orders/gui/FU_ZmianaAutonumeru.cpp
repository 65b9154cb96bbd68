/*
 * Shows the last number of an order table and lets an administrator give a new one for its
 * numbering. PokazZmianeAutonumeru opens the window and hands the table name to UstawTabele, which
 * must run first: until then the change button is disabled and Zmien returns without doing
 * anything. Zmien parses the typed text, leaves the judgement of the value to the database call,
 * and closes the window only when that call has not thrown.
 */
#include "FU_ZmianaAutonumeru.h"

#include "FU_Dialog.h"
#include "U_DbError.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "U_ZamowieniaDb.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kalvero {

TF_ZmianaAutonumeru::TF_ZmianaAutonumeru(QWidget* parent)
    : TDataWindow(QStringLiteral("F_ZmianaAutonumeru"), QStringLiteral("Zmiana początkowego numeru do autonumeracji "),
                  parent) {
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_old = new QLineEdit(QStringLiteral("0"));
    m_old->setObjectName(QStringLiteral("edOldId"));
    m_old->setReadOnly(true);
    m_new = new QLineEdit(QStringLiteral("0"));
    m_new->setObjectName(QStringLiteral("edNewID"));
    // Digits only, as many as an order number can have.
    m_new->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), m_new));
    f->addRow(QStringLiteral("Ostatni numer:"), m_old);
    f->addRow(QStringLiteral("Nowy numer:"), m_new);
    v->addLayout(f);
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(QStringLiteral("memoWyjasnienie"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setPlainText(QStringLiteral("UWAGA!!! Tylko użytkownik o uprawnieniach administratora\n"
                                      "może wykonać tą operację.\n\n"
                                      "Nowy numer nie może być mniejszy niż ostatnio podany.\n"
                                      "Proponujemy ustawianie numeracji w ramach roku, można\n"
                                      "to zrealizować wykorzystując jako numer symbol roku \n"
                                      "oraz zarezerwowane wartości na ilość zamówień.\n"
                                      "Przykładowo dla roku 2014 i ilości zamówień poniżej\n"
                                      "10000 zakładamu minimalny numer 20140000,\n"
                                      "dzięki temu program będzie numerował kolejno począwszy \n"
                                      "od numeru 20140001."));
    v->addWidget(new QLabel(QStringLiteral("Wyjaśnienie:")));
    v->addWidget(memo, 1);
    auto* bar = new QHBoxLayout;
    m_zmien = new QPushButton(QStringLiteral("&Zmień"));
    m_zmien->setObjectName(QStringLiteral("btnZmien"));
    // Enabled by UstawTabele alone, once the table is known and the user proves to be an
    // administrator.
    m_zmien->setEnabled(false);
    auto* zamknij = new QPushButton(QStringLiteral("&Zamknij"));
    zamknij->setObjectName(QStringLiteral("btnZamknij"));
    bar->addStretch(1);
    bar->addWidget(m_zmien);
    bar->addWidget(zamknij);
    v->addLayout(bar);
    connect(m_zmien, &QPushButton::clicked, this, [this] { Guarded([this] { Zmien(); }); });
    connect(zamknij, &QPushButton::clicked, this, [this] { CloseWindow(); });
    SetEscAction([this] { CloseWindow(); });
    RememberSize(440, 360);
}

// Ties the window to one table and fills both boxes. An empty name leaves the window as it was.
// With a last number of 41 the boxes show 41 and, as a proposal to be overwritten, 42.
void TF_ZmianaAutonumeru::UstawTabele(const QString& tabela) {
    if (tabela.isEmpty())
        return;
    m_tabela = tabela;
    // The change is the administrators' only; the database refuses it to anyone else too.
    m_zmien->setEnabled(G().IsSysAdmin);
    const qint64 ostatni = ZamowieniaDb::OstatniNumer(MyDB->AdoConn1(), tabela);
    m_old->setText(QString::number(ostatni));
    m_new->setText(QString::number(ostatni + 1));
}

// Returns false without a message when no table is set, and false after showing the database error
// when the change is refused. In the second case the window stays open with the typed number,
// ready to be corrected.
bool TF_ZmianaAutonumeru::Zmien() {
    if (m_tabela.isEmpty())
        return false;
    bool ok = false;
    // The validator admits up to ten digits, so 9999999999 can be typed. That overflows a 32-bit
    // int but fits here. It admits an empty box too, which fails to parse and is passed on as 0.
    const qint64 nowy = m_new->text().trimmed().toLongLong(&ok);
    try {
        // Checked against the number as it stands now, in the database, not as it was read at opening.
        ZamowieniaDb::ZmienAutonumer(MyDB->AdoConn1(), m_tabela, ok ? nowy : 0);
    } catch (const EDatabaseError& e) {
        ShowInformation(DbErrorText(e));
        return false;
    }
    CloseWindow();
    return true;
}

void PokazZmianeAutonumeru(const QString& tabela) {
    // The cast yields null when ShowMyForm returns nothing or a window of another class, and then
    // no table is set.
    if (auto* w = qobject_cast<TF_ZmianaAutonumeru*>(ShowMyForm(QStringLiteral("TF_ZmianaAutonumeru"))))
        w->Guarded([&] { w->UstawTabele(tabela); });
}

} // namespace kalvero
