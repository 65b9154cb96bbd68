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

// An outside file whose layout names code page 1250 that cannot be read in it: read so, its letters would come out
// wrong, so it is refused with a message telling the user, naming the file (when known) and the line.
class EPlikUtf8 : public std::runtime_error {
public:
    enum class Powod {
        Utf8,           // the file is UTF-8
        Mieszany,       // lines in UTF-8 beside lines in the code page: `wiersz` is the first that disagrees
        Niepewny,       // no line tells the two readings apart: `wiersz` is the first of them
        WierszMieszany, // line `wiersz` holds bytes of the code page beside characters of UTF-8
        Utf16,          // the file is UTF-16 (what Windows tools save as "Unicode")
    };
    // `wiersz` counts the file's lines from 1; `wierszUtf8` says which kind the mixed file's line `wiersz` is.
    explicit EPlikUtf8(const QString& plik = QString(), Powod powod = Powod::Utf8, int wiersz = 0,
                       bool wierszUtf8 = false);
    Powod powod() const { return m_powod; }
    int wiersz() const { return m_wiersz; }
    // The message, as what() gives it.
    static QString Tekst(const QString& plik, Powod powod, int wiersz, bool wierszUtf8);

private:
    Powod m_powod;
    int m_wiersz;
};
// The text of an outside file whose layout names code page 1250. A leading UTF-8 byte-order mark (what a text editor
// writes first) is skipped; UTF-16, with its mark or without, throws EPlikUtf8 saying so. Each character of each line
// is judged by what its two readings yield (see U_AnsiText.cpp): bytes that are no UTF-8, or are UTF-8 only because
// Polish letters' code-page bytes inside a word happen to form it ("SPÓŁKA" is D3 A3, U+04E3 in UTF-8), are the code
// page's; a character that read in the code page gives pairs no Polish text holds ("mm²" would be "mmÂ˛"), or
// Polish letters that make no word ("я" would be "ŃŹ"), is UTF-8. A foreign capital ending a word right before a
// quote, a dash or a like sign ("„CAFÉ”" holds C9 94, UTF-8's "ɔ") is the code page's in a line whose other bytes
// are the code page's; elsewhere it is in doubt, or UTF-8 when its UTF-8 reading makes sense there too ("KAPUSTĄ",
// "NUTELLA®"). A letter of a living alphabet whose UTF-8 reading is whole inside its word ("Kрem", "HAWAIʻI",
// "ƏLƏKBƏR") is UTF-8 or in doubt, never the code page's alone; Czech and Slovak letters whose bytes form UTF-8
// ("TĚŽKÉ", "DĹŽKA") are the code page's where UTF-8 reads no letter of the word there, else in doubt. A file of
// code-page lines is read, lines in doubt too; one with a line holding both kinds throws EPlikUtf8 naming it, and so
// does one with a UTF-8 line (a file of UTF-8 lines, or one mixing both kinds, naming the first line that disagrees
// with the rest) and one whose lines are all in doubt, naming the first. Behind the mark every line that is UTF-8
// counts as UTF-8. A file of ASCII alone reads the same either way. `plik` names the file in a refusal.
QString DecodeAnsiFile(const QByteArray& bytes, const QString& plik = QString());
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
