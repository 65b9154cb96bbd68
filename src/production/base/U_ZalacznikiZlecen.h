#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kalvero {

// Files attached to production-order items live in one documents folder under bare names. These helpers make the
// name of a copy and let a stored name reach the disk only when it stays inside that folder.
namespace ZalacznikiZlecen {

// The folder setting with a trailing separator; empty when the setting is empty.
QString Folder(const QString& ustawienie);
// A bare name: not empty, no folder part, not "." or "..", no control characters.
bool GolaNazwa(const QString& nazwa);
// The name of a copy: the date as yyyyMMdd, "_", the item code and "_", then the chosen file's own name, with path
// separators, ":" and ".." of the item code and the name replaced by "_".
QString NazwaKopii(const QDate& dzien, const QString& indeks, const QString& plikZrodlowy);
// The full path of a stored name inside the folder; nullopt for a name that is not bare or a folder that is not set.
std::optional<QString> Sciezka(const QString& folder, const QString& nazwa);
// Copies a file into the folder under the name, replacing an earlier copy; false when it cannot.
bool Kopiuj(const QString& zrodlo, const QString& folder, const QString& nazwa);

} // namespace ZalacznikiZlecen

} // namespace kalvero
