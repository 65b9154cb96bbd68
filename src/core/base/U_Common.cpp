/*
 * Free helper functions for program folders, file renaming and file error texts, template file
 * names, document numbers, SQL condition text, strings, dates and the classification of field
 * types. They keep almost no state: SetProgramDir stores a folder that ProgramDir returns and that
 * the folder functions build on, while the current date comes from Clock and the number in the
 * template folder's path from G(). Most problems are reported through a return value, an error
 * text or a fallback; DocNumberFilter and DateFromYYYYMMDD throw EConvertError instead. The
 * template name makers and parsers share one underscore layout and have to change together.
 */
#include "U_Common.h"

#include <QRegularExpression>

#include "U_Currency.h"
#include "U_Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSet>
#include <QSqlField>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace kalvero {

namespace {

// Empty means that no folder was set and ProgramDir works it out itself.
QString g_programDir;

// Accepts ASCII digits only, unlike QChar::isDigit, which also takes digits of other scripts.
// Callers rely on this when they subtract '0' or convert the text; an empty text is refused.
bool isDigits(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A whole number without sign, as the document numbers are.
bool parseDocNumber(const QString& text, qint64& value) {
    const QString t = text.trimmed();
    // Any 18 digits fit in a qint64, whose largest value has 19, so the conversion below cannot
    // overflow. Leading zeros count towards the 18.
    if (!isDigits(t) || t.size() > 18)
        return false;
    value = t.toLongLong();
    return true;
}

// The sign is not part of the width: 5 gives "05", -5 gives "-05" and 123 stays "123".
QString pad2(int n) {
    const QString digits = QString::number(qAbs(n)).rightJustified(2, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// Adds one to a run of decimal digits of any length.
QString incrementDigits(QString digits) {
    // Works on the text from the right, so length is no limit: in "129" the 9 becomes 0 and the
    // carry turns 2 into 3, giving "130".
    int i = int(digits.size()) - 1;
    while (i >= 0) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    // Reached when every digit was a 9, so the number grows by one place: "99" became "00" and
    // gives "100".
    return QLatin1Char('1') + digits;
}

} // namespace

QString ProgramDir() {
    if (!g_programDir.isEmpty())
        return g_programDir;
    // applicationDirPath needs an application object; before one exists the working directory
    // stands in.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

// An empty path removes the setting and brings back the default of ProgramDir.
void SetProgramDir(const QString& path) {
    g_programDir = path;
}

QString UserDataDir() {
    QString d = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (d.isEmpty())
        d = QDir::home().filePath(QStringLiteral(".kalvero"));
    return d;
}

// Prefers a folder beside the program, creating it if needed, and turns to the user's data folder
// when the first cannot be created or written. The path returned has no trailing slash.
QString WritableProgramSubDir(const QString& sub) {
    const QString inProgram = QDir(ProgramDir()).filePath(sub);
    QFileInfo fi(inProgram);
    // Writability is asked of a new QFileInfo because fi may still hold what it saw before mkpath
    // created the folder.
    if ((fi.isDir() || QDir().mkpath(inProgram)) && QFileInfo(inProgram).isWritable())
        return QDir::cleanPath(inProgram);
    const QString inUser = QDir(UserDataDir()).filePath(sub);
    QDir().mkpath(inUser);
    return QDir::cleanPath(inUser);
}

bool RenameFileNoReplace(const QString& from, const QString& to, QString* why, bool* taken) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    // With RENAME_NOREPLACE the kernel checks the target and renames in one step, so a file that
    // appears under the new name at the last moment is not overwritten.
    int rc = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    // EINVAL comes from a file system without support for the flag, ENOSYS from a kernel without
    // the call. Other errors are real refusals and must not lead to the plain rename, which
    // replaces an existing target.
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot refuse a rename over a name: the name is looked at first.
        struct stat st;
        // lstat does not follow links, so a link pointing nowhere also counts as a taken name.
        if (::lstat(target.constData(), &st) == 0) {
            errno = EEXIST;
        } else {
            rc = std::rename(source.constData(), target.constData());
        }
    }
    // errno is saved at once, before later calls can change it.
    const int error = rc == 0 ? 0 : errno;
    // Both pointers may be null. "taken" is written on success too, as false, while "why" is
    // written only on failure.
    if (taken)
        *taken = error == EEXIST || error == ENOTEMPTY;
    if (error != 0 && why)
        *why = FileErrorText(error);
    return error == 0;
}

// Codes that mean the same to the user share one text, and an unlisted code keeps its number. The
// texts start in lower case and have no full stop, so they can follow a caller's own words.
QString FileErrorText(int error) {
    switch (error) {
    case ENAMETOOLONG:
        return QStringLiteral("nazwa pliku jest za długa");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień do zmiany pliku w tym folderze");
    case EROFS:
        return QStringLiteral("dysk jest tylko do odczytu");
    case ENOENT:
        return QStringLiteral("plik lub folder nie istnieje");
    case EEXIST:
    case ENOTEMPTY:
        return QStringLiteral("plik o tej nazwie już istnieje");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("brak miejsca na dysku");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("plik jest w użyciu");
    case EXDEV:
        return QStringLiteral("nowa nazwa leży na innym dysku");
    case ENOTDIR:
        return QStringLiteral("część ścieżki nie jest folderem");
    case EISDIR:
        return QStringLiteral("pod nową nazwą jest folder");
    case ELOOP:
        return QStringLiteral("ścieżka prowadzi przez zbyt wiele dowiązań");
    case EIO:
        return QStringLiteral("błąd odczytu lub zapisu dysku");
    default:
        return QStringLiteral("błąd systemu nr %1").arg(error);
    }
}

namespace {
// Why a file could not be opened, from what the file system shows of it.
QString OpenErrorText(const QString& path, QIODevice::OpenMode asked) {
    const QFileInfo fi(path);
    // ReadWrite contains the WriteOnly bit, so opening for both counts as writing here.
    const bool zapis = asked & QIODevice::WriteOnly;
    if (path.isEmpty())
        return QStringLiteral("nie podano nazwy pliku");
    if (!fi.exists() && !fi.isSymLink()) {
        const QFileInfo folder(fi.absolutePath());
        // The folder is tested first, since a missing folder also explains the missing file. When
        // writing, a missing file is no reason in itself, as opening would create it; then the
        // folder's permissions are looked at.
        if (!folder.isDir())
            return QStringLiteral("folder pliku nie istnieje");
        if (!zapis)
            return QStringLiteral("plik nie istnieje");
        if (!folder.isWritable())
            return QStringLiteral("brak uprawnień do zapisu w folderze pliku");
    } else if (!zapis && !fi.isReadable()) {
        return QStringLiteral("brak uprawnień do odczytu pliku");
    } else if (zapis && !fi.isWritable()) {
        return QStringLiteral("brak uprawnień do zapisu pliku");
    }
    // Reached when none of the tests above explains the failure.
    return QStringLiteral("nie można otworzyć pliku");
}
} // namespace

QString FileErrorText(const QFileDevice& file, QIODevice::OpenMode asked) {
    // Tested before the folder check, so that a device without an error gives an empty text
    // whatever its name points to.
    if (file.error() == QFileDevice::NoError)
        return QString();
    // A folder under the name fails as an open, a write or a rename, as the kind of file asks.
    if (!file.fileName().isEmpty() && QFileInfo(file.fileName()).isDir())
        return QStringLiteral("pod tą nazwą jest folder");
    switch (file.error()) {
    case QFileDevice::NoError:
        return QString();
    case QFileDevice::OpenError:
        // OpenError does not tell the cause, so it is looked up on the disk for the mode that was
        // asked for.
        return OpenErrorText(file.fileName(), asked);
    case QFileDevice::ReadError:
        return QStringLiteral("błąd odczytu pliku");
    case QFileDevice::WriteError:
        return QStringLiteral("błąd zapisu pliku (brak miejsca na dysku lub błąd dysku)");
    case QFileDevice::FatalError:
        return QStringLiteral("błąd dysku");
    case QFileDevice::ResourceError:
        return QStringLiteral("brak miejsca na dysku lub zasobów systemu");
    case QFileDevice::AbortError:
        return QStringLiteral("zapis pliku przerwano");
    case QFileDevice::TimeOutError:
        return QStringLiteral("upłynął czas oczekiwania na plik");
    case QFileDevice::RemoveError:
        return QStringLiteral("nie można usunąć pliku");
    case QFileDevice::RenameError:
        return QStringLiteral("nie można nadać plikowi jego nazwy (brak uprawnień do zapisu w folderze pliku)");
    case QFileDevice::PositionError:
        return QStringLiteral("błąd położenia w pliku");
    case QFileDevice::ResizeError:
        return QStringLiteral("nie można zmienić rozmiaru pliku");
    case QFileDevice::PermissionsError:
        return QStringLiteral("nie można zmienić uprawnień pliku");
    case QFileDevice::CopyError:
        return QStringLiteral("nie można skopiować pliku");
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("nieznany błąd pliku");
}

QString GetTemplatesDir() {
    const int mag = G().CurrentMag;
    // The number is padded to four digits with the sign in front: 7 gives "Wzorce/0007" and -1
    // gives "Wzorce/-0001".
    const QString number =
        (mag < 0 ? QStringLiteral("-") : QString()) + QString::number(qAbs(mag)).rightJustified(4, QLatin1Char('0'));
    const QString sub = QStringLiteral("Wzorce/") + number;
    const QString inProgram = QDir(ProgramDir()).filePath(sub);
    // A folder already present beside the program is used even when it cannot be written. Only
    // when it is missing does WritableProgramSubDir choose a place and create it.
    const QString dir = QFileInfo(inProgram).isDir() ? QDir::cleanPath(inProgram) : WritableProgramSubDir(sub);
    // The trailing slash lets a caller append the file name directly.
    return dir + QLatin1Char('/');
}

// "Faktura", true, 12 and "A4" give "Faktura_P_12_A4.prt". ParsePrtTemplateName splits at
// underscores, so the name and the type must hold none if the result is to be read back.
QString MakePrtTemplateName(const QString& name, bool isReceipt, int code, const QString& type) {
    QString n = name.trimmed();
    if (n.isEmpty())
        n = QStringLiteral("Dokument");
    // All four values go into one arg() call, so a "%1" inside the name is not taken for a
    // placeholder.
    return QStringLiteral("%1_%2_%3_%4.prt")
        .arg(n, isReceipt ? QStringLiteral("P") : QStringLiteral("R"), QString::number(code), type);
}

// Builds the three-part form read by ParseRtfTemplateName, for example "Faktura_H_1.rtf". Unlike
// the .prt maker, it neither trims the name nor replaces an empty one.
QString MakeRtfTemplateName(const QString& name, bool isHeader, const QString& suffix) {
    return QStringLiteral("%1_%2_%3.rtf").arg(name, isHeader ? QStringLiteral("H") : QStringLiteral("F"), suffix);
}

// The name must begin with a letter, digit or underscore, Polish letters included, and a slash or
// ".." is refused, so it cannot point to another folder.
bool PlainTemplateName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[\\w][\\w .-]*$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

// The outputs are reset first, so after false they hold an empty name and type, true and -1. A
// code that is not a number gives -1 but still returns true, so callers have to look at the code
// as well.
bool ParsePrtTemplateName(const QString& fileName, QString& name, bool& isReceipt, int& code, QString& type) {
    name.clear();
    type.clear();
    isReceipt = true;
    code = -1;
    const QStringList parts = fileName.split(QLatin1Char('_'));
    if (parts.size() != 4)
        return false;
    name = parts[0];
    // Anything other than exactly "P" counts as false.
    isReceipt = parts[1] == QLatin1String("P");
    bool ok = false;
    code = parts[2].trimmed().toInt(&ok);
    if (!ok)
        code = -1;
    type = CutFileExt(parts[3]);
    return true;
}

// Needs exactly three parts; with any other number it returns false with empty texts and isHeader
// true.
bool ParseRtfTemplateName(const QString& fileName, QString& name, bool& isHeader, QString& suffix) {
    name.clear();
    suffix.clear();
    isHeader = true;
    const QStringList parts = fileName.split(QLatin1Char('_'));
    if (parts.size() != 3)
        return false;
    name = parts[0];
    isHeader = parts[1] == QLatin1String("H");
    suffix = CutFileExt(parts[2]);
    return true;
}

// Cuts at the last dot only, so "a.b.rtf" gives "a.b". Folders are not recognised, so pass a bare
// file name.
QString CutFileExt(const QString& text) {
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

// Returns the code with its last character replaced by the computed digit, or a Polish message
// when the length or the digits are wrong. A valid code therefore comes back unchanged, and the
// last character passed in may be anything.
QString GS1CheckDigit(const QString& code) {
    static const QList<int> lengths{8, 12, 13, 14, 18};
    if (!lengths.contains(int(code.size())))
        return QStringLiteral("nieprawidłowa długość (musi być 8/12/13/14/18 znaków)");
    const QString body = code.left(code.size() - 1);
    if (!isDigits(body))
        return QStringLiteral("nieprawidłowy ciąg cyfrowy");
    int sum = 0;
    int weight = 3; // the digit next to the check digit weighs 3
    // Weights are counted from the right, so one loop serves codes of every accepted length.
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        sum += (body[i].unicode() - '0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    // For "1234567" the sum is 21+6+15+4+9+2+3 = 60; the outer remainder turns 10 - 0 into 0
    // instead of 10, and the result is "12345670".
    const int check = (10 - sum % 10) % 10;
    return body + QChar(QLatin1Char('0' + check));
}

QString NextNumberFromMask(const QString& mask, const QString& previous) {
    QString result = mask;
    // The year takes as many characters as "YYYY", so positions in the mask still match those in
    // the previous number.
    result.replace(QLatin1String("YYYY"), QString::number(Clock::today().year()));
    qsizetype pos = -1;
    int length = 0;
    // Longer runs are tried first, because a short one would also be found inside a longer one: in
    // "N/NNNN" the four letters at position 2 are chosen.
    for (int l = 20; l >= 1 && pos < 0; --l) {
        pos = result.indexOf(QString(l, QLatin1Char('N')));
        if (pos >= 0)
            length = l;
    }
    // A mask without "N" has no counter; it comes back with only the year filled in.
    if (pos < 0)
        return result;
    const QString run(length, QLatin1Char('N'));
    // Callers without a previous number pass nothing or the placeholder "000001/----": the series then
    // starts at 1, not at 2. A real number may itself hold dashes (a mask such as "NNNN/----").
    const bool noPrevious = previous.trimmed().isEmpty() || previous == QLatin1String("000001/----");
    qint64 number = 1;
    // The counter is read from the place it has in the mask, so the previous number must follow
    // the same mask. For "NNNN/YYYY" and "0012/2025" the text "0012" is read and "0013" is
    // written. A previous number that is too short, or has no number at that place, starts the
    // series at 1.
    if (!noPrevious && previous.size() >= pos + length) {
        bool ok = false;
        const qint64 last = previous.mid(pos, length).toLongLong(&ok);
        number = (ok ? last : 0) + 1;
    }
    const QString digits = QString::number(number).rightJustified(length, QLatin1Char('0'));
    result.replace(run, digits);
    return result;
}

QString IncTrailingNumber(const QString& text) {
    qsizetype start = text.size();
    // The limit of 128 keeps out digits of other scripts, which incrementDigits cannot count.
    while (start > 0 && text[start - 1].isDigit() && text[start - 1].unicode() < 128)
        --start;
    if (start == text.size())
        return text;
    const QString digits = text.mid(start);
    // Leading zeros stay; the last digit always belongs to the number.
    qsizetype firstSignificant = 0;
    // The zeros are set aside and only the rest is increased: "FV012" gives "FV013", but "FV009"
    // gives "FV0010", since the carry does not use up a zero.
    while (firstSignificant < digits.size() - 1 && digits[firstSignificant] == QLatin1Char('0'))
        ++firstSignificant;
    return text.left(start) + digits.left(firstSignificant) + incrementDigits(digits.mid(firstSignificant));
}

// Turns a list such as "1,3,5-9,3" into "(NrDokumentu IN (1,3) OR NrDokumentu BETWEEN 5 AND 9)". A
// list without numbers returns true with an empty condition, which means no filter. After false
// the condition is empty and the error names the faulty item.
bool TryDocNumberFilter(const QString& list, QString& condition, QString& error) {
    condition.clear();
    error.clear();
    // Each number once, in the order given; a set keeps long lists linear.
    QStringList numbers;
    QSet<qint64> seen;
    QStringList ranges;
    const QStringList items = list.trimmed().split(QLatin1Char(','));
    for (const QString& raw : items) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        // Numbers have no sign, so "-5" is read as a range with an empty start and refused, as is
        // "1-2-3" with its three ends.
        const QStringList ends = item.split(QLatin1Char('-'));
        if (ends.size() == 1) {
            qint64 n = 0;
            if (!parseDocNumber(item, n)) {
                error = QStringLiteral("Nieprawidłowy numer dokumentu: \"%1\". Podaj numery i zakresy numerów, "
                                       "np. 1,3,5-9.")
                            .arg(item);
                return false;
            }
            if (!seen.contains(n)) {
                seen.insert(n);
                // Printed from the parsed value, so "007" and "7" count as the same number and
                // none of the user's own text enters the SQL.
                numbers << QString::number(n);
            }
        } else {
            qint64 from = 0, to = 0;
            if (ends.size() != 2 || !parseDocNumber(ends[0], from) || !parseDocNumber(ends[1], to)) {
                error = QStringLiteral("Nieprawidłowy zakres numerów dokumentów: \"%1\". Zakres to dwa numery "
                                       "połączone znakiem \"-\", np. 5-9.")
                            .arg(item);
                return false;
            }
            // BETWEEN matches nothing when its lower bound is the larger, so "9-5" is turned into
            // 5 to 9.
            if (from > to)
                std::swap(from, to);
            ranges << QStringLiteral("NrDokumentu BETWEEN %1 AND %2").arg(from).arg(to);
        }
    }
    QStringList parts;
    if (!numbers.isEmpty())
        parts << QStringLiteral("NrDokumentu IN (%1)").arg(numbers.join(QLatin1Char(',')));
    parts << ranges;
    // The outer brackets keep the OR together when a caller joins the condition to others with
    // AND.
    if (!parts.isEmpty())
        condition = QLatin1Char('(') + parts.join(QLatin1String(" OR ")) + QLatin1Char(')');
    return true;
}

// The same as TryDocNumberFilter for callers that prefer an exception to a result they must check.
QString DocNumberFilter(const QString& list) {
    QString condition, error;
    if (!TryDocNumberFilter(list, condition, error))
        throw EConvertError(error.toStdString());
    return condition;
}

// An empty side gives the other one alone, so no operator is left hanging and conditions can be
// gathered starting from an empty text.
QString JoinSQLConditions(const QString& a, const QString& b, const QString& op, bool bracket) {
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    if (x.isEmpty())
        return y;
    if (y.isEmpty())
        return x;
    // Without brackets, an OR inside one side would be split by an AND between them. The single
    // arg() call leaves a "%1" inside a LIKE pattern alone.
    return bracket ? QStringLiteral("(%1) %2 (%3)").arg(x, op, y) : QStringLiteral("%1 %2 %3").arg(x, op, y);
}

// Entries are told apart by commas whatever the separator is, so a separator needs a comma for
// later calls to recognise them. Case and surrounding blanks are ignored in the comparison.
QString AddUniqueToList(const QString& list, const QString& item, const QString& separator) {
    const QString l = list.trimmed();
    const QString i = item.trimmed();
    for (const QString& entry : l.split(QLatin1Char(','))) {
        if (entry.trimmed().compare(i, Qt::CaseInsensitive) == 0)
            return l;
    }
    if (l.isEmpty())
        return i;
    if (l.endsWith(QLatin1Char(',')))
        return l + i;
    return l + separator + i;
}

QString AddQuotes(const QString& text) {
    return QLatin1Char('\'') + EscapeQuotes(text) + QLatin1Char('\'');
}

// Doubles each apostrophe, as SQL requires inside a quoted text: it's becomes it''s. AddQuotes
// adds the outer pair.
QString EscapeQuotes(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return t;
}

QString UnquoteStr(const QString& text) {
    QString t = text.trimmed();
    // The length check keeps a single apostrophe from counting as both the opening and the closing
    // one.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        t = t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")).trimmed();
    // When nothing remains, as for a pair of quotes around nothing, the original text is returned
    // instead of an empty one.
    return t.isEmpty() ? text : t;
}

QString DeleteAllChars(const QString& text, QChar c) {
    QString t = text;
    t.remove(c);
    return t;
}

QString RemoveTrailingChar(const QString& text, QChar c) {
    return text.endsWith(c) ? text.left(text.size() - 1) : text;
}

QString TextAfterLast(const QString& text, QChar c) {
    // The last character is left out of the search, so a closing separator does not count: "a/b/"
    // gives "b/".
    const qsizetype pos = text.left(text.size() - 1).lastIndexOf(c);
    return pos < 0 ? text : text.mid(pos + 1);
}

bool IsSameText(const QString& a, const QString& b) {
    return a.toLower() == b.toLower();
}

// Looks for a line "name=value" and takes the first match, ignoring the case of the name. Blanks
// around "=" are not removed, and the value may itself contain "=".
QString GetTextValue(const QString& text, const QString& name) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

void MoveStringTo(const QString& text, int index, QStringList& list) {
    qsizetype from = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].compare(text, Qt::CaseInsensitive) == 0) {
            from = i;
            break;
        }
    }
    if (from < 0)
        return;
    const QString entry = list.takeAt(from);
    // The position counts in the list after the removal: moving A to 1 in A, B, C gives B, A, C.
    // An index out of range goes to the nearest end, and the entry keeps its own spelling, not
    // that of the text passed in.
    list.insert(std::clamp<qsizetype>(index, 0, list.size()), entry);
}

// Changes the text in place: "Adres#Kod_Miasta" becomes "Adres/Kod-Miasta".
void FieldNameToXmlPath(QString& text) {
    text.replace(QLatin1Char('#'), QLatin1Char('/'));
    text.replace(QLatin1Char('_'), QLatin1Char('-'));
}

// Only -1 stands for no value; 0 and other negative numbers are printed.
QString IntToStrOrEmpty(int n) {
    return n == -1 ? QString() : QString::number(n);
}
QString BoolTo01(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}
// Anything but exactly "0" is true, an empty text included.
bool Str01ToBool(const QString& text) {
    return text != QLatin1String("0");
}

// The path runs from the control outwards and each name is followed by a backslash, as in
// "btnOk\dlgLogin\".
QString GetSenderPath(const QObject* control) {
    if (!control)
        return QStringLiteral("NIL");
    // Every owner up to the main window, widgets or not (an action or a dataset sits inside a window too); an
    // unnamed one is named by its class so the path stays readable.
    QString path;
    for (const QObject* o = control; o; o = o->parent()) {
        const QString name = o->objectName();
        path += (name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name) + QLatin1Char('\\');
    }
    return path;
}

QDate DateOnly(const QDateTime& d) {
    return d.date();
}
int MonthOfDate(const QDate& d) {
    return d.month();
}

bool IsNextMonth(const QDate& d1, const QDate& d2) {
    if (!d1.isValid() || !d2.isValid())
        return false;
    // Counting from the first of the month makes the days irrelevant and lets addMonths carry the
    // year: any day of December 2024 is followed by any day of January 2025.
    const QDate next = QDate(d1.year(), d1.month(), 1).addMonths(1);
    return d2.year() == next.year() && d2.month() == next.month();
}

// 7 March 2025 gives "030725" with the month first and "070325" otherwise; years 2000 to 2099 give
// six characters.
QString DateToMMDDYY(bool monthFirst, const QDate& d) {
    const int yy = d.year() - 2000;
    return monthFirst ? pad2(d.month()) + pad2(d.day()) + pad2(yy) : pad2(d.day()) + pad2(d.month()) + pad2(yy);
}

// A text of the wrong length, an empty one included, means today, while eight characters that form
// no date, such as "20240230", throw.
QDate DateFromYYYYMMDD(const QString& text) {
    if (text.size() != 8)
        return Clock::today();
    // The digits are checked first because toInt would also accept a sign or blanks in a part.
    const QDate d =
        isDigits(text) ? QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt()) : QDate();
    if (!d.isValid())
        throw EConvertError(QStringLiteral("'%1' nie jest prawidłową datą").arg(text).toStdString());
    return d;
}

// Bool is not listed because it has its own test; the four type tests do not overlap, and a type
// named in none of them fails them all.
bool IsNumericField(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Byte arrays and UUIDs count as text here too.
bool IsStringField(QMetaType type) {
    return type.id() == QMetaType::QString || type.id() == QMetaType::QByteArray || type.id() == QMetaType::QChar ||
           type.id() == QMetaType::QUuid;
}

bool IsDateTimeField(QMetaType type) {
    return type.id() == QMetaType::QDate || type.id() == QMetaType::QTime || type.id() == QMetaType::QDateTime;
}

bool IsBooleanField(QMetaType type) {
    return type.id() == QMetaType::Bool;
}

// The field versions go by the field's type and not by its value, so a field holding NULL is still
// classified.
bool IsNumericField(const QSqlField& field) {
    return IsNumericField(field.metaType());
}
bool IsStringField(const QSqlField& field) {
    return IsStringField(field.metaType());
}
bool IsDateTimeField(const QSqlField& field) {
    return IsDateTimeField(field.metaType());
}
bool IsBooleanField(const QSqlField& field) {
    return IsBooleanField(field.metaType());
}

} // namespace kalvero
