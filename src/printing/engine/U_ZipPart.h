#pragma once

#include <QByteArray>
#include <QString>

class QuaZip;

namespace kalvero {

// Adds one part to a zip package being created (an Office Open XML document or workbook); false when it could not
// be written whole.
bool AddZipPart(QuaZip& zip, const QString& name, const QByteArray& data);

} // namespace kalvero
