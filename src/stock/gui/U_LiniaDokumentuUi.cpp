/*
 * Refills the combo boxes of a document line from that line; each list is cleared first, so a
 * repeated call replaces its entries.
 */
#include "U_LiniaDokumentuUi.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace kalvero {

void PokazOpakowania(QComboBox* lista, const TLiniaDokumentu& linia, const QVariant& wybrane, bool zIloscia) {
    const QSignalBlocker b(lista);
    lista->clear();
    for (const TOpakowanie& o : linia.Opakowania())
        lista->addItem(zIloscia ? QStringLiteral("%1 (%2)").arg(o.nazwa, Currency::parse(o.ilosc).toString().replace(
                                                                             QLatin1Char('.'), QLatin1Char(',')))
                                : o.nazwa,
                       o.id);
    // toInt() turns an empty choice into 0, which could match a kind with ID 0, so an empty choice
    // is mapped to -1 beforehand.
    const bool brak = wybrane.isNull() || wybrane.toString().isEmpty();
    lista->setCurrentIndex(brak ? -1 : lista->findData(wybrane.toInt()));
}

void PokazIndeksyKlienta(QComboBox* lista, const TLiniaDokumentu& linia,
                         const std::function<QString(const TIndeksKlientaLinii&)>& opis) {
    const QSignalBlocker b(lista);
    // clear() also empties the edit field, so its text is taken first.
    const QString tekst = lista->isEditable() ? lista->currentText() : QString();
    lista->clear();
    for (const TIndeksKlientaLinii& k : linia.IndeksyKlienta())
        lista->addItem(opis(k), k.indeks);
    // QComboBox makes the first item added to an empty list current.
    lista->setCurrentIndex(-1);
    if (lista->isEditable())
        lista->setEditText(tekst);
}

} // namespace kalvero
