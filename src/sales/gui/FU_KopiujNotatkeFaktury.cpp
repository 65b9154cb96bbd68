/*
 * Lets the user pick one of a client's documents and hands its note back to the caller.
 * UstawOdbiorce() has to fill the list first; Wykonaj() then reads the note and accepts the
 * dialog, after which the caller takes it from Notatka().
 */
#include "FU_KopiujNotatkeFaktury.h"

#include "U_MyDB.h"
#include "U_SalesDb.h"
#include "U_SysExceptions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

Tf_KopiujNotatkeFaktury::Tf_KopiujNotatkeFaktury(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("f_KopiujNotatkeFaktury"));
    setWindowTitle(QStringLiteral("Kopij notatkę  z innej faktury klienta"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Dokument")));
    m_list = new QComboBox;
    m_list->setObjectName(QStringLiteral("listDokument"));
    m_list->setMinimumWidth(380);
    v->addWidget(m_list);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    m_btn = new QPushButton(QStringLiteral("Wykonaj"));
    m_btn->setObjectName(QStringLiteral("btnDo"));
    h->addWidget(m_btn);
    v->addLayout(h);
    connect(m_btn, &QPushButton::clicked, this, [this] { Wykonaj(); });
}

void Tf_KopiujNotatkeFaktury::UstawOdbiorce(int idOdbiorcy, int cel) {
    m_cel = cel;
    m_list->clear();
    // The list stays empty then, so Wykonaj() finds no UID and does not use the connection.
    if (!MyDB)
        return;
    for (const DbRow& r : DokumentyKlienta(MyDB->AdoConn1(), idOdbiorcy))
        m_list->addItem(r.str(QStringLiteral("Info")), r.str(QStringLiteral("UID")));
    // Qt selects the first item added, so the choice is cleared to make the user pick one.
    m_list->setCurrentIndex(-1);
}

void Tf_KopiujNotatkeFaktury::Wykonaj() {
    const QString uid = m_list->currentData().toString();
    std::optional<QString> note;
    if (!uid.isEmpty())
        RunOptional("Tf_KopiujNotatkeFaktury.Wykonaj", [&] { note = NotatkaDokumentu(MyDB->AdoConn1(), uid); });
    // An empty note still counts as a value and is accepted; only an unset one keeps the dialog
    // open.
    if (!note)
        return;
    m_note = note;
    accept();
}

} // namespace kalvero
