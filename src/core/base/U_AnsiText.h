#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kalvero {

// Text files of the program (language files, the error log, transfer files) are in the Windows code
// page 1250, whatever the locale of the machine.
QString DecodeAnsi(const QByteArray& bytes);
// Characters that the code page cannot hold become '?'.
QByteArray EncodeAnsi(const QString& text);
// The text in the named code page (a name Qt's encoders know, "IBM852" say; an unknown one is taken as 1250).
// A character the code page lacks becomes its plain look-alike (typographic quotes and dashes, the ellipsis, a
// non-breaking space), else '?': never the code page's substitution byte, which printers take as a command.
QByteArray EncodePlain(const QString& text, const QByteArray& codePage);
// The text with every control character (below 0x20, DEL and the C1 range) replaced by a blank, so that a value
// written into a printer's data cannot become one of its commands.
QString WithoutControls(const QString& text);

// An outside file whose layout names code page 1250 but which is UTF-8: read in the code page its letters would come
// out wrong, so it is refused with a message telling the user.
class EPlikUtf8 : public std::runtime_error {
public:
    EPlikUtf8();
};
// The text of an outside file whose layout names code page 1250. A leading UTF-8 byte-order mark (what a text editor
// writes first) is skipped. A file is taken for UTF-8, and throws EPlikUtf8, only when its bytes beyond ASCII are
// well-formed UTF-8 and it cannot be a code-page text: it carried the mark, or read as UTF-8 it holds a Polish letter
// or only characters the code page has. Code-page text whose Polish letters happen to form UTF-8 sequences ("SPÓŁKA"
// is D3 A3, U+04E3 in UTF-8) reads as UTF-8 into characters no code-page file holds, and is read in the code page. A
// file of ASCII alone reads the same either way.
QString DecodeAnsiFile(const QByteArray& bytes);
// The bytes without a leading UTF-8 byte-order mark, for a reader of a format that escapes its own letters (RTF).
QByteArray WithoutByteOrderMark(const QByteArray& bytes);

// Reads a code-page-1250 text file into lines (CR LF or LF ends), as DecodeAnsiFile() takes it. False when the file
// cannot be read or is UTF-8; `error` then says why.
bool ReadAnsiLines(const QString& path, QStringList& lines, QString* error = nullptr);
// Writes the lines with CR LF ends, replacing the file. False when it cannot be written.
bool WriteAnsiLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// Appends the text to the file, creating it when missing. False when it cannot be written.
bool AppendAnsiText(const QString& path, const QString& text, QString* error = nullptr);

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
