/*
 * Turns a plain line edit into an item-code search for the line being edited. The object installs
 * itself as the edit's event filter: Enter starts Szukaj(), and gaining the focus may fetch the
 * search window's result. Both ways end in take(), which writes the field and the edit together
 * and then calls OnTaken. Nothing is written unless the dataset is in editing, and take() checks
 * this again because a pick from the list comes later.
 */
#include "U_IndeksSzukaj.h"

#include "FU_Search.h"
#include "U_DataSet.h"
#include "U_KlienciDb.h"
#include "U_MyDB.h"
#include "U_RecepturyDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "ZorvDBEditListBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace kalvero {

TFieldCheck IstniejacyIndeks(TDataSet* ds, const QString& wkField) {
    const QPointer<TDataSet> lines(ds);
    return ExistingText(
        [lines, wkField](const QString& code) {
            // The guarded pointer lets the check outlive the dataset. Without a dataset or a
            // connection nothing can be looked up, and the code is accepted.
            return !lines || !lines->connection() ||
                   NazwaIndeksu(*lines->connection(), int(lines->fieldByName(wkField).asInteger()), code).has_value();
        },
        QStringLiteral("podany indeks (%1) nie istnieje"));
}

TIndeksSzukaj::TIndeksSzukaj(QLineEdit* edit, TDataSet* ds, QWidget* form, const QString& prefName,
                             const QString& itemField, const QString& wkField)
    : QObject(edit), m_edit(edit), m_ds(ds), m_itemField(itemField), m_wkField(wkField) {
    m_menu = new TIndeksFindPopUpMenu(edit);
    m_menu->SymbolValue = QStringLiteral("Indeks");
    m_menu->NazwaValue = QStringLiteral("Nazwa");
    // Only the code and the name are columns of the items' table.
    for (int n = 3; n <= 5; ++n)
        m_menu->Choice(n)->setVisible(false);
    RunOptional(QStringLiteral("TIndeksSzukaj.Attach"), [&] { m_menu->Attach(form, prefName); });
    // Replaces the edit's standard context menu with the choice of search column.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, m_menu,
            [this](const QPoint& p) { m_menu->popup(m_edit->mapToGlobal(p)); });
    edit->installEventFilter(this);
}

bool TIndeksSzukaj::eventFilter(QObject* o, QEvent* e) {
    if (o == m_edit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter is consumed only when there is text to search for and the line is being edited;
        // otherwise the edit handles it as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_edit->text().trimmed().isEmpty() && m_ds &&
            m_ds->isEditing()) {
            const QString text = m_edit->text();
            RunOptional(QStringLiteral("TIndeksSzukaj.Szukaj"), [this, text] { Szukaj(text); });
            return true;
        }
    } else if (o == m_edit && e->type() == QEvent::FocusIn && F_Search && m_ds && m_ds->isEditing()) {
        // Only a result of the items' register names an item.
        const TZorv_SearchInfoItem* def = F_Search->Definition();
        if (def && def->Table.compare(QLatin1String("tblKartOp"), Qt::CaseInsensitive) == 0)
            RunOptional(QStringLiteral("TIndeksSzukaj.AssignResultToField"), [this] {
                const QVariant v = F_Search->GetResultValue(QStringLiteral("Indeks"));
                if (!v.isNull() && !v.toString().isEmpty())
                    take(v.toString());
            });
    }
    return QObject::eventFilter(o, e);
}

int TIndeksSzukaj::Szukaj(const QString& text) {
    // Cleared before the checks, so after a result of 0 Znalezione() is empty as well.
    m_matches.clear();
    if (!MyDB || !m_ds || !m_ds->isEditing() || text.trimmed().isEmpty())
        return 0;
    const TField& wk = m_ds->fieldByName(m_wkField);
    const QString pole = m_menu->GetValue().isEmpty() ? QStringLiteral("Indeks") : m_menu->GetValue();
    // A line without a card searches with -1 as the card number, and with no choice in the menu
    // the search goes by code.
    const DbRows rows = SzukajIndeksu(MyDB->AdoConn1(), wk.isNull() ? -1 : int(wk.asInteger()), pole, text);
    if (rows.isEmpty()) {
        PlaySoundCode(QStringLiteral("2"));
        return 0;
    }
    PlaySoundCode(QStringLiteral("3"));
    for (const DbRow& r : rows)
        m_matches << r.str(QStringLiteral("Indeks"));
    if (rows.size() == 1) {
        take(m_matches.first());
    } else {
        // The list does not block: with three matches Szukaj() returns 3 at once, and the field
        // changes only when an entry is picked. Each entry keeps its own copy of the code, as the
        // rows are gone by then.
        auto* list = new QMenu(m_edit);
        list->setObjectName(QStringLiteral("mnuIndeksy"));
        list->setAttribute(Qt::WA_DeleteOnClose);
        for (const DbRow& r : rows)
            list->addAction(r.str(QStringLiteral("Indeks")) + QLatin1Char('\t') + r.str(QStringLiteral("Nazwa")), this,
                            [this, code = r.str(QStringLiteral("Indeks"))] { take(code); });
        // The first entry is made active, so a second Enter takes it.
        list->setActiveAction(list->actions().value(0));
        list->popup(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
    }
    return int(rows.size());
}

void TIndeksSzukaj::take(const QString& code) {
    if (!m_ds || !m_ds->isEditing())
        return;
    m_ds->fieldByName(m_itemField).setValue(code);
    m_edit->setText(code);
    if (OnTaken)
        OnTaken();
}

} // namespace kalvero
