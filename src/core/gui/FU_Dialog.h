#pragma once

#include "U_DialogKinds.h"

#include <QString>
#include <QStringList>
#include <functional>

class QUrl;
class QWidget;

namespace kalvero {

// Asks or tells the user through the one message dialog. Returns the pressed button's result when modal,
// 0 when non-modal. `dontShowFlag`, when given, is the caller's "do not show again" flag. `defaultButton` is
// a button's mask-bit position or dbLastShown. Prefer the typed helpers below for the common kinds.
int ShowDialog(int kind, const QString& text, int buttons, bool* dontShowFlag, int defaultButton,
               const QString& soundCode, bool modal);

// The common kinds, modal. `soundCode` is the sound module's cue ("0".."9"); empty plays nothing.
// One "Zamknij" button, under the caption of the kind.
void ShowInformation(const QString& text, const QString& soundCode = QString());
void ShowWarning(const QString& text, const QString& soundCode = QString());
void ShowError(const QString& text, const QString& soundCode = QString());
// Any kind with its caption ("Błąd lokalny !", "Błąd z serwera !").
void ShowMessage(DialogKind kind, const QString& text, const QString& soundCode = QString());
// A warning that asks "Tak" / "Nie"; `defaultAnswer` has the focus. Esc answers mrNo.
ModalResult AskYesNo(const QString& text, ModalResult defaultAnswer = mrYes, const QString& soundCode = QString());
// A warning that asks "Tak" / "Porzuć"; `defaultAnswer` has the focus. Esc answers mrCancel.
ModalResult AskYesCancel(const QString& text, ModalResult defaultAnswer = mrYes, const QString& soundCode = QString());
// A message that does not wait for its answer: shown at once, or after the open modal message.
void ShowNotice(DialogKind kind, const QString& text, const QString& soundCode = QString());

// Tests answer modal messages through this hook instead of a blocking dialog: when set, it is called with
// (kind, text, buttons) and its value is the dialog's result.
using DialogAnswerHook = std::function<int(int kind, const QString& text, int buttons)>;
void SetDialogAnswerHook(DialogAnswerHook hook);

// A plain warning box of the platform (an OK button), for the few "MSGBOX_" texts that are no message of the
// dialog: `caption` is its title, `text` its message. Tests see it through this hook instead of a blocking box.
void ShowWarningBox(QWidget* owner, const QString& caption, const QString& text);
using WarningBoxHook = std::function<void(const QString& caption, const QString& text)>;
void SetWarningBoxHook(WarningBoxHook hook);

// The desktop's own questions and actions: the files chosen to read, the file chosen to write, an address opened
// with the desktop's program. Tests answer them through DesktopAnswerHooks(), beside the messages' answers; a
// question without an answer there shows the desktop's dialog.
enum class TPytanieOPlik { Zapisz, Otworz, Folder };
// One file or folder to write, read or work in. `filter` in Qt's form ("Pliki xml (*.xml)", kinds joined by
// ";;"); `start` the folder or (to write) the file offered.
struct FileQuestion {
    TPytanieOPlik kind = TPytanieOPlik::Otworz;
    QString title;
    QString start;
    QString filter;
    QString defaultSuffix;
    // To write: the ending a kind of file gives a name typed without one.
    std::function<QString(const QString& kind)> suffixOfKind;
};
struct DesktopAnswers {
    std::function<QStringList(const QString& filter)> openFiles;
    // Given the path or name offered; an empty answer cancels.
    std::function<QString(const QString& suggested)> saveFile;
    std::function<bool(const QUrl& url)> openUrl;
    // Any other file or folder question; `kind`, when asked for, holds the kind offered and takes the kind chosen.
    std::function<QString(const FileQuestion& q, QString* kind)> chooseFile;
};
DesktopAnswers& DesktopAnswerHooks();
QStringList ChooseFilesToOpen(QWidget* parent, const QString& filter = QString());
QString ChooseFileToSave(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter = QString());
// The chosen path, empty when the user cancels.
QString ChooseFile(QWidget* parent, const FileQuestion& q, QString* kind = nullptr);
bool OpenWithDesktop(const QUrl& url);

class TF_Dialog;
// The dialog window itself (FU_DialogForm.h), created on first use when start-up has not made it yet.
TF_Dialog* DialogWindow();

} // namespace kalvero
