/*
 * Writes a byte array as one named zip entry, successful only if every byte was accepted and
 * closing raised no error.
 */
#include "U_ZipPart.h"

#include <quazip.h>
#include <quazipfile.h>

namespace kalvero {

bool AddZipPart(QuaZip& zip, const QString& name, const QByteArray& data) {
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return false;
    const bool ok = out.write(data) == data.size();
    out.close();
    return ok && out.getZipError() == UNZ_OK;
}

} // namespace kalvero
