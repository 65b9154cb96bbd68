/*
 * Maps the number of a message kind to its Polish caption. Number 4 has no enumerator, so it falls
 * to the default and gets an empty caption, like other unknown numbers.
 */
#include "U_DialogKinds.h"

namespace kalvero {

QString DialogCaption(int kind) {
    switch (kind) {
    case dkUwaga:
        return QStringLiteral("UWAGA !");
    case dkBlad:
        return QStringLiteral("BŁĄD !");
    case dkInformacja:
        return QStringLiteral("Informacja");
    case dkDziekujemy:
        return QStringLiteral("Dziękujemy");
    case dkNotes:
        return QStringLiteral("NOTES");
    case dkBladLokalny:
        return QStringLiteral("Błąd lokalny !");
    case dkBladSerwera:
        return QStringLiteral("Błąd z serwera !");
    default:
        return QString();
    }
}

} // namespace kalvero
