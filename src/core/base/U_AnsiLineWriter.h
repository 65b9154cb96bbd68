#pragma once

#include <QSaveFile>
#include <QString>

namespace kalvero {

// A code-page-1250 file of CR LF lines written line by line, in the memory of a few lines whatever its length; the
// whole file or nothing: the lines go to a temporary file that takes the file's name only at commit(), and a writer
// destroyed before it leaves the file as it was.
class TAnsiLineWriter {
public:
    explicit TAnsiLineWriter(const QString& path) : m_file(path) {}
    // False when the file cannot be made; `error` then says why.
    bool open(QString* error = nullptr);
    void add(const QString& line);
    // Writes what is left and gives the file its name; false when anything could not be written.
    bool commit(QString* error = nullptr);

private:
    void flush();
    QSaveFile m_file;
    QString m_pending;
};

} // namespace kalvero
