/*
 * Loads the program's texts from a language file and looks them up by key. Languages() creates the
 * single object on first use and loads the chosen file, or default.txt when that fails. Each line
 * is split into key, kind and text and indexed twice, once for messages and once for every kind;
 * texts stay encoded in the indexes and are decoded at lookup. In capture mode, DoneLanguages
 * writes the lines, with those added by appendCaptured, to default.txt.
 */
#include "U_Languages.h"

#include "U_AnsiText.h"
#include "U_Common.h"
#include "U_RegPrefs.h"
#include "U_Trace.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <memory>

namespace kalvero {

namespace {

const QString DefaultFile = QStringLiteral("default.txt");
const QString LanguageValue = QStringLiteral("language");

std::unique_ptr<TZorvLanguages> g_languages;

} // namespace

// "Save=msg;Write the file" gives key "Save", kind "msg" and text "Write the file". Missing parts
// come out empty, and the text is not trimmed, so its outer spaces count.
LangEntry SplitLangLine(const QString& line) {
    static const QRegularExpression separators(QStringLiteral("[=;]"));
    const QStringList parts = line.split(separators);
    LangEntry e;
    e.key = parts.value(0).trimmed();
    e.kind = parts.value(1).trimmed();
    e.text = parts.value(2);
    return e;
}

QString DecodeLangText(const QString& text) {
    // The texts were written for CR LF line ends (message boxes, the log, files).
    QString t = text;
    t.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    return t;
}

// Keeps an entry on one line and in one piece. The CR LF pair is replaced first, or it would
// become two breaks; a semicolon turns into a comma because SplitLangLine would end the text
// there.
QString EncodeLangText(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    t.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    t.replace(QLatin1Char(';'), QLatin1Char(','));
    return t;
}

namespace {
// A language file is outside input: a width or precision beyond any line of a message is cut to this (an
// absurd one, such as %999999999s, would otherwise ask for gigabytes).
constexpr int MaxFormatWidth = 1024;
} // namespace

// The text is walked once and values are only appended to the result, so a "%" inside a value is
// never read as a placeholder. A missing value gives an empty piece, padded to the width.
QString FormatMsg(const QString& text, const QVariantList& values) {
    // The subset of Pascal's Format the message texts use: %s, %d, %u, %x with optional "-", width and ".precision"
    // (digits, zero-padded), and "%%".
    static const QRegularExpression placeholder(QStringLiteral("%(?:(%)|(-?)(\\d*)(?:\\.(\\d+))?([sdxu]))"));
    QString out;
    qsizetype from = 0;
    int next = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        if (!m.captured(1).isEmpty()) {
            out += QLatin1Char('%');
            continue;
        }
        // "%%" has already been handled above, so it uses up no value.
        const QVariant v = values.value(next++);
        const QChar kind = m.captured(5).at(0);
        QString piece;
        if (kind == QLatin1Char('s')) {
            piece = v.toString();
        } else {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            // A value that is no number is shown as its text rather than as 0.
            if (!ok) {
                piece = v.toString();
            } else {
                // Zeros are added to the digits before the minus sign, and spaces after it:
                // "%5.3d" with -7 goes from "7" through "007" and "-007" to " -007".
                const int prec = m.captured(4).isEmpty() ? 0 : qMin(m.captured(4).toInt(), MaxFormatWidth);
                piece = kind == QLatin1Char('x') ? QString::number(qAbs(n), 16).toUpper() : QString::number(qAbs(n));
                if (piece.size() < prec)
                    piece = QString(prec - piece.size(), QLatin1Char('0')) + piece;
                if (n < 0)
                    piece.prepend(QLatin1Char('-'));
            }
        }
        const int width = m.captured(3).isEmpty() ? 0 : qMin(m.captured(3).toInt(), MaxFormatWidth);
        if (piece.size() < width)
            piece = m.captured(2).isEmpty() ? QString(width - piece.size(), QLatin1Char(' ')) + piece
                                            : piece + QString(width - piece.size(), QLatin1Char(' '));
        out += piece;
    }
    out += text.mid(from);
    return out;
}

// Only picks the file name; the loading is left to Languages().
TZorvLanguages::TZorvLanguages() {
    const QString chosen = ReadOrgValue(LanguageValue);
    FileName = chosen == PrefsOperationError ? DefaultFile : chosen.trimmed();
    if (FileName.isEmpty())
        FileName = DefaultFile;
}

// The order is the search order, since LoadLanguage takes the first folder that holds the file.
// Paths are cleaned before duplicates are removed, so that two spellings of one folder count as
// one.
QStringList TZorvLanguages::LangDirs() {
    QStringList dirs;
    dirs << QDir(ProgramDir()).filePath(QStringLiteral("lang"));
#ifdef KALVERO_SOURCE_DIR
    dirs << QDir(QStringLiteral(KALVERO_SOURCE_DIR)).filePath(QStringLiteral("lang"));
#endif
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
        dirs << QDir(d).filePath(QStringLiteral("lang"));
    for (QString& d : dirs)
        d = QDir::cleanPath(d);
    dirs.removeDuplicates();
    return dirs;
}

QString TZorvLanguages::LangDir() {
    const QString d = WritableLangDir();
    QDir().mkpath(d);
    return d;
}

QString TZorvLanguages::WritableLangDir() {
    return WritableProgramSubDir(QStringLiteral("lang"));
}

bool TZorvLanguages::LoadLanguage(const QString& fileName) {
    // The old language goes first, so after a failed load both indexes and LoadedPath are empty;
    // InitLanguages relies on the empty path to see that nothing was loaded.
    Lines.clear();
    m_messages.clear();
    m_texts.clear();
    LoadedPath.clear();
    QString path;
    if (QFileInfo(fileName).isAbsolute()) {
        path = fileName;
    } else {
        for (const QString& d : LangDirs()) {
            const QString candidate = QDir(d).filePath(fileName);
            if (QFileInfo(candidate).isFile()) {
                path = candidate;
                break;
            }
        }
    }
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        LangDir(); // the folder is made for the translators when it is missing
        Trace(QStringLiteral("TZorvLanguages.LoadLanguage: brak pliku %1").arg(fileName));
        return false;
    }
    QString error;
    if (!ReadAnsiLines(path, Lines, &error)) {
        Trace(QStringLiteral("TZorvLanguages.LoadLanguage: %1: %2").arg(path, error));
        return false;
    }
    LoadedPath = path;
    rebuildIndexes();
    return true;
}

// Keys are lower-cased and the first entry of a key wins. Entries of kind "msg" go into both
// indexes, so GetText finds them too, while GetMsg finds no other kind.
void TZorvLanguages::rebuildIndexes() {
    m_messages.clear();
    m_texts.clear();
    for (const QString& line : Lines) {
        const LangEntry e = SplitLangLine(line);
        if (e.key.isEmpty())
            continue;
        const QString k = e.key.toLower();
        if (!m_texts.contains(k))
            m_texts.insert(k, e.text);
        if (e.kind.toLower() == QLatin1String("msg") && !m_messages.contains(k))
            m_messages.insert(k, e.text);
    }
}

QString TZorvLanguages::GetMsg(const QString& key) const {
    return DecodeLangText(m_messages.value(key.trimmed().toLower()));
}

QString TZorvLanguages::GetText(const QString& key) const {
    return DecodeLangText(m_texts.value(key.trimmed().toLower()));
}

// Adds a text only when its key is not yet known, so existing translations are kept. The trimmed
// copy only tests for emptiness; the text itself keeps its outer spaces and is stored encoded, as
// GetText decodes it.
void TZorvLanguages::appendCaptured(const QString& key, const QString& kind, const QString& text) {
    const QString trimmed = text.trimmed();
    if (key.isEmpty() || trimmed.isEmpty())
        return;
    const QString k = key.toLower();
    if (m_texts.contains(k))
        return;
    const QString encoded = EncodeLangText(text);
    Lines << key + QLatin1Char('=') + kind + QLatin1Char(';') + encoded;
    m_texts.insert(k, encoded);
}

bool TZorvLanguages::GetLanguageFiles(QStringList& files) const {
    files.clear();
    for (const QString& d : LangDirs()) {
        const QFileInfoList found =
            QDir(d).entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& fi : found) {
            // A name found in several folders is listed once, as loading by name reaches only the
            // first of them.
            if (!files.contains(fi.fileName(), Qt::CaseInsensitive))
                files << fi.fileName();
        }
    }
    return false;
}

bool TZorvLanguages::SaveLanguage() {
    return WriteOrgValue(LanguageValue, FileName);
}

// Writes the whole of Lines, the loaded entries as well as the captured ones, to default.txt in
// the writable folder, whichever file was loaded.
bool TZorvLanguages::SaveCaptured() {
    const QString dir = WritableLangDir();
    if (!QDir().mkpath(dir))
        return false;
    const QString path = QDir(dir).filePath(DefaultFile);
    QString error;
    if (!WriteAnsiLines(path, Lines, &error)) {
        Trace(QStringLiteral("TZorvLanguages.SaveCaptured: %1: %2").arg(path, error));
        return false;
    }
    return QFileInfo(path).isFile();
}

// When both files fail the object stays, without texts, and later calls do not try again.
TZorvLanguages& Languages() {
    if (!g_languages) {
        g_languages = std::make_unique<TZorvLanguages>();
        if (!g_languages->LoadLanguage(g_languages->FileName))
            g_languages->LoadLanguage(DefaultFile);
    }
    return *g_languages;
}

void InitLanguages(bool captureMode) {
    TZorvLanguages& l = Languages();
    // A second attempt for a language that could not be loaded at first use; capture mode goes on
    // with what there is.
    if (!captureMode && l.LoadedPath.isEmpty() && !l.LoadLanguage(l.FileName))
        l.LoadLanguage(DefaultFile);
    l.CaptureMode = captureMode;
    l.CaptureFirst = true;
}

void DoneLanguages() {
    // Tests the pointer instead of calling Languages(), which would create and load the object
    // just to close it.
    if (g_languages && g_languages->CaptureMode)
        g_languages->SaveCaptured();
}

QString GetMsg(const QString& key) {
    return Languages().GetMsg(key);
}
QString GetText(const QString& key) {
    return Languages().GetText(key);
}

} // namespace kalvero
