#pragma once

#include "FU_Dialog.h"

#include <QString>

class QWidget;

namespace kalvero {

// The file and folder questions of the exchange windows, through the desktop's one seam. The chosen path, empty when
// the user cancels. `filter` in Qt's form ("Pliki xml (*.xml)").
QString WybierzPlik(QWidget* owner, TPytanieOPlik kind, const QString& title, const QString& start,
                    const QString& filter = QString(), const QString& defaultSuffix = QString());

// A folder kept under a window's preferences, when it is stored and still exists; empty otherwise.
QString ZapamietanyFolder(const QString& section, const QString& name);
// Keeps the folder of a chosen file (with its trailing separator).
void ZapamietajFolder(const QString& section, const QString& name, const QString& filePath);

// Writes a whole file in place, or throws naming the file and the reason.
void ZapiszPlik(const QString& path, const QByteArray& bytes);

} // namespace kalvero
