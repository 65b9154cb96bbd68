#pragma once

#include <QDate>
#include <QDateTime>
#include <QFileDevice>
#include <QMetaType>
#include <QString>
#include <QStringList>

class QObject;
class QSqlField;

namespace kalvero {

// Folders of the program. The program's folder may be read-only: files are read from it first and
// written to the user's data folder when it cannot be written.
QString ProgramDir();
// Tests and special installations point the program's folder elsewhere; an empty path restores it.
void SetProgramDir(const QString& path);
QString UserDataDir();
// The sub-folder of the program's folder when it exists or can be made and can be written, else the same
// sub-folder of the user's data folder (made when missing).
QString WritableProgramSubDir(const QString& sub);

// Renames a file to `to`, never over a file or folder already there (`taken` then says so). False when it cannot be
// renamed; `why` then gives the reason in the program's words.
bool RenameFileNoReplace(const QString& from, const QString& to, QString* why = nullptr, bool* taken = nullptr);
// The reason for a failed file operation, from the system's error number, as the user reads it.
QString FileErrorText(int error);
// The reason a file (a QFile, a QSaveFile) failed, from its error, in the program's words: never the system's English
// of errorString(). A file that could not be opened is looked at for why: missing, its folder missing, a folder, no
// right to read or write it. `asked` is how it was to be opened. Empty when the file has no error.
QString FileErrorText(const QFileDevice& file, QIODevice::OpenMode asked = QIODevice::ReadOnly);

// Templates: "Wzorce/<warehouse in four digits>/", made when missing; always ends with "/".
QString GetTemplatesDir();
// "<name>_<P|R>_<code>_<type>.prt"; an empty name becomes "Dokument".
QString MakePrtTemplateName(const QString& name, bool isReceipt, int code, const QString& type);
// "<name>_<H|F>_<suffix>.rtf"
QString MakeRtfTemplateName(const QString& name, bool isHeader, const QString& suffix);
// Whether a template or folder name may stand in a path as it is: a plain name of letters, digits, blanks, "_",
// "-" and ".", never "/", "\" or "..".
bool PlainTemplateName(const QString& name);
// False unless the name has exactly four "_"-separated parts; then name, receipt ("P"), code (-1 when no
// number) and type (without extension).
bool ParsePrtTemplateName(const QString& fileName, QString& name, bool& isReceipt, int& code, QString& type);
bool ParseRtfTemplateName(const QString& fileName, QString& name, bool& isHeader, QString& suffix);
// The text up to its last "."; the whole text when it has none.
QString CutFileExt(const QString& text);

// The code with its last character replaced by the GS1 check digit; a message instead when the length
// (8, 12, 13, 14 or 18) or the digits are wrong.
QString GS1CheckDigit(const QString& code);
// The next number of a numbering mask: "YYYY" is the current year, the longest run of "N" the running
// number. An empty `previous` starts the series at 1.
QString NextNumberFromMask(const QString& mask, const QString& previous);
// The text with the number at its end increased by one, prefix and leading zeros kept (A0009 -> A00010).
QString IncTrailingNumber(const QString& text);

// A condition on NrDokumentu from a list of numbers and ranges ("1,3,5-9"): built only from validated
// integers, so no text of the list reaches the SQL. Empty items are skipped; an empty list gives an empty
// condition. False with a message naming the item when an item is no number or range.
bool TryDocNumberFilter(const QString& list, QString& condition, QString& error);
// The same; a bad item throws EConvertError with that message.
QString DocNumberFilter(const QString& list);

// SQL text helpers for conditions the program builds from its own fixed pieces.
QString JoinSQLConditions(const QString& a, const QString& b, const QString& op, bool bracket);
QString AddUniqueToList(const QString& list, const QString& item, const QString& separator);
// The text between apostrophes, with apostrophes inside doubled.
QString AddQuotes(const QString& text);
QString EscapeQuotes(const QString& text);
QString UnquoteStr(const QString& text);

// Texts and lists.
QString DeleteAllChars(const QString& text, QChar c);
QString RemoveTrailingChar(const QString& text, QChar c);
QString TextAfterLast(const QString& text, QChar c);
bool IsSameText(const QString& a, const QString& b);
// The value of the line "name=value" among the lines of the text (names compared ignoring case).
QString GetTextValue(const QString& text, const QString& name);
void MoveStringTo(const QString& text, int index, QStringList& list);
void FieldNameToXmlPath(QString& text);
QString IntToStrOrEmpty(int n);
QString BoolTo01(bool b);
bool Str01ToBool(const QString& text);
// The object's name and the names of all its parents up to the top, each followed by "\" (an unnamed one by
// its class name); "NIL" without an object.
QString GetSenderPath(const QObject* control);

// Dates.
QDate DateOnly(const QDateTime& d);
int MonthOfDate(const QDate& d);
bool IsNextMonth(const QDate& d1, const QDate& d2);
QString DateToMMDDYY(bool monthFirst, const QDate& d);
// Today for a text that is not eight characters long; throws EConvertError for eight characters that
// are no valid date.
QDate DateFromYYYYMMDD(const QString& text);

// Field classes.
bool IsNumericField(QMetaType type);
bool IsStringField(QMetaType type);
bool IsDateTimeField(QMetaType type);
bool IsBooleanField(QMetaType type);
bool IsNumericField(const QSqlField& field);
bool IsStringField(const QSqlField& field);
bool IsDateTimeField(const QSqlField& field);
bool IsBooleanField(const QSqlField& field);

} // namespace kalvero
