#pragma once

#include "U_FieldChecks.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QLineEdit;

namespace kalvero {

class TDataSet;
class TIndeksFindPopUpMenu;

// A check of an item code typed into the line `ds` edits: a code the line's card (its field `wkField`) has not got is
// refused as "podany indeks (<code>) nie istnieje", the typed text kept.
TFieldCheck IstniejacyIndeks(TDataSet* ds, const QString& wkField = QStringLiteral("WK"));

// The item-code edit of a line: Enter with a text searches the items of the line's card by code or by name (the
// choice of the edit's right-click menu, remembered per window); one item found is put in, several drop down as a
// list to pick from, none plays the "not found" sound. Entering the edit while the line is edited takes the item
// the search window found.
class TIndeksSzukaj : public QObject {
    Q_OBJECT
public:
    // `form` names the window for the remembered choice; the line's card is `wkField`, its code `itemField`.
    TIndeksSzukaj(QLineEdit* edit, TDataSet* ds, QWidget* form, const QString& prefName,
                  const QString& itemField = QStringLiteral("Indeks"), const QString& wkField = QStringLiteral("WK"));
    // Searches for the text; returns the number of items found.
    int Szukaj(const QString& text);
    // The codes of the last search.
    QStringList Znalezione() const { return m_matches; }
    TIndeksFindPopUpMenu* Menu() const { return m_menu; }
    // Runs after a code was put in by the search.
    std::function<void()> OnTaken;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void take(const QString& code);
    QLineEdit* m_edit;
    QPointer<TDataSet> m_ds;
    QString m_itemField;
    QString m_wkField;
    TIndeksFindPopUpMenu* m_menu = nullptr;
    QStringList m_matches;
};

} // namespace kalvero
