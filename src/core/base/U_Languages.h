#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QWidget;
class QObject;

namespace kalvero {

// The program's message texts and window captions, read by key from the language file.
// The text of a message key ("MSGTXT_…", "MSGDLG_…", "MSGBOX_…"); empty when the key is absent.
QString GetMsg(const QString& key);
// The text of any entry by its full key (captions, hints, menu items).
QString GetText(const QString& key);
// Applies the file's captions and hints to a window by object name.
void Translate(QWidget* window);

// Fills "%s", "%d" (with optional width and zero padding, "%0.4d") and "%%" of a message text with the
// values in order; a missing value leaves its place empty.
QString FormatMsg(const QString& text, const QVariantList& values);

// One entry of a language file line: KEY=KIND;TEXT. A line is cut at every "=" and ";", so a text
// holds neither character.
struct LangEntry {
    QString key;
    QString kind;
    QString text;
};
LangEntry SplitLangLine(const QString& line);
// The file's "\n" pairs as line breaks, and back.
QString DecodeLangText(const QString& text);
QString EncodeLangText(const QString& text);

// The language file in use. Every message and caption of the program comes from it; in collection mode
// it gathers the captions and hints of the windows instead and writes them to "default.txt" at the end.
class TZorvLanguages {
public:
    TZorvLanguages();

    // The program's language folder "lang", made when missing (in the user's data folder when the program's
    // folder cannot be written).
    static QString LangDir();
    // Every folder that may hold language files, in the order they are searched: beside the program, the
    // source tree of a build, the user's and the installed data folders.
    static QStringList LangDirs();
    // Where "default.txt" is written in collection mode: beside the program when that folder can be
    // written, else in the user's data folder.
    static QString WritableLangDir();

    // Empties the lists and loads the file (a bare name is looked for in LangDirs(), a path is taken as it
    // is); false when no such file can be read.
    bool LoadLanguage(const QString& fileName);
    QString GetMsg(const QString& key) const;
    QString GetText(const QString& key) const;
    // Normal mode: applies the texts to the window. Collection mode: collects its captions and hints.
    void Translate(QWidget* form);
    void ApplyToForm(QWidget* form) const;
    void CaptureForm(QWidget* form);
    // The "*.txt" files of the language folders, without folder, each once.
    bool GetLanguageFiles(QStringList& files) const;
    // Stores the choice of file for the next start.
    bool SaveLanguage();
    // Writes the collected lines to "default.txt"; true when the file then exists.
    bool SaveCaptured();

    bool CaptureMode = false;
    bool CaptureFirst = true;
    QString FileName;
    QString LoadedPath; // the full path of the file loaded, empty when none
    QStringList Lines;

private:
    void rebuildIndexes();
    void appendCaptured(const QString& key, const QString& kind, const QString& text);

    QHash<QString, QString> m_messages; // lower-cased key -> text, entries of kind "msg"; first wins
    QHash<QString, QString> m_texts;    // lower-cased key -> text, every entry; first wins
};

// The one object of the program. Created and loaded on first use.
TZorvLanguages& Languages();
// Loads the chosen language file (default.txt when the choice cannot be loaded) and switches collection
// mode on when asked. Called once at start.
void InitLanguages(bool captureMode);
// At the end of the run: writes the collected file in collection mode.
void DoneLanguages();
// Translates every named window when it is shown (top-level windows and the windows inside MDI frames),
// so no window can forget to. Needs the application object. A window that sets this property to true
// translates itself instead.
void InstallAutoTranslate();
inline constexpr const char* NoAutoTranslateProperty = "kalveroNoAutoTranslate";

} // namespace kalvero
