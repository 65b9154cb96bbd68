#include "U_AnsiLineWriter.h"

#include "U_AnsiText.h"

namespace kalvero {

bool TAnsiLineWriter::open(QString* error) {
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    if (error)
        *error = m_file.errorString();
    return false;
}

void TAnsiLineWriter::add(const QString& line) {
    m_pending += line;
    m_pending += QLatin1String("\r\n");
    // Encoded and written in pieces of about 64 KB.
    if (m_pending.size() >= 32768)
        flush();
}

void TAnsiLineWriter::flush() {
    // A failed write is remembered by the file and reported by commit().
    m_file.write(EncodeAnsi(m_pending));
    m_pending.clear();
}

bool TAnsiLineWriter::commit(QString* error) {
    flush();
    if (m_file.commit())
        return true;
    if (error)
        *error = m_file.errorString();
    return false;
}

} // namespace kalvero
