/*
 * Gives the rest of the program plain functions for messages and file questions, and lets a hook
 * answer them in place of a window. Notices, warnings, errors and yes/no questions end in
 * ShowDialog(), which asks the answer hook if one is set and otherwise passes the request to the
 * one message window, made on demand. The file and address functions look first at the shared
 * answer set and go to the desktop only when the matching entry is empty.
 */
#include "FU_Dialog.h"

#include "FU_DialogForm.h"
#include "U_Sounds.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace kalvero {

namespace {

DialogAnswerHook g_hook;
WarningBoxHook g_warningHook;

// The default-button code of an answer: its button's mask-bit position.
int defaultCodeOf(ModalResult answer) {
    // The value is a bit position, not a mask: mrYes gives 2, and 1 << 2 is the bit of "Tak".
    // mrCancel gives 0, "Porzuć", although "Zamknij" also ends with mrCancel.
    switch (answer) {
    case mrYes:
        return 2;
    case mrNo:
        return 3;
    case mrCancel:
        return 0;
    case mrRetry:
        return 4;
    case mrIgnore:
        return 5;
    default:
        return dbLastShown;
    }
}

} // namespace

TF_Dialog* DialogWindow() {
    if (!F_Dialog) {
        F_Dialog = new TF_Dialog;
        // Clears the global when the window goes, so that the next call builds a new one instead
        // of using a dangling pointer.
        QObject::connect(F_Dialog, &QObject::destroyed, [] { F_Dialog = nullptr; });
    }
    return F_Dialog;
}

void SetWarningBoxHook(WarningBoxHook hook) {
    g_warningHook = std::move(hook);
}

void ShowWarningBox(QWidget* owner, const QString& caption, const QString& text) {
    if (g_warningHook) {
        g_warningHook(caption, text);
        return;
    }
    QMessageBox::warning(owner, caption, text);
}

void SetDialogAnswerHook(DialogAnswerHook hook) {
    g_hook = std::move(hook);
}

int ShowDialog(int kind, const QString& text, int buttons, bool* dontShowFlag, int defaultButton,
               const QString& soundCode, bool modal) {
    // With a hook the window is not used and dontShowFlag stays as it was, but the cue still
    // plays. The hook is called for a non-modal message too; its answer is then dropped and 0
    // returned, as the window itself would do.
    if (g_hook) {
        PlaySoundCode(soundCode);
        const int answer = g_hook(kind, text, buttons);
        return modal ? answer : 0;
    }
    return DialogWindow()->ShowMessage(kind, text, buttons, dontShowFlag, defaultButton, soundCode, modal);
}

void ShowMessage(DialogKind kind, const QString& text, const QString& soundCode) {
    ShowDialog(kind, text, dbZamknij, nullptr, dbLastShown, soundCode, true);
}

void ShowInformation(const QString& text, const QString& soundCode) {
    ShowMessage(dkInformacja, text, soundCode);
}

void ShowWarning(const QString& text, const QString& soundCode) {
    ShowMessage(dkUwaga, text, soundCode);
}

void ShowError(const QString& text, const QString& soundCode) {
    ShowMessage(dkBlad, text, soundCode);
}

ModalResult AskYesNo(const QString& text, ModalResult defaultAnswer, const QString& soundCode) {
    // A defaultAnswer of mrNo becomes code 3, so "Nie" takes the focus.
    return ModalResult(
        ShowDialog(dkUwaga, text, dbTak | dbNie, nullptr, defaultCodeOf(defaultAnswer), soundCode, true));
}

ModalResult AskYesCancel(const QString& text, ModalResult defaultAnswer, const QString& soundCode) {
    return ModalResult(
        ShowDialog(dkUwaga, text, dbTak | dbPorzuc, nullptr, defaultCodeOf(defaultAnswer), soundCode, true));
}

void ShowNotice(DialogKind kind, const QString& text, const QString& soundCode) {
    ShowDialog(kind, text, dbZamknij, nullptr, dbLastShown, soundCode, false);
}

DesktopAnswers& DesktopAnswerHooks() {
    static DesktopAnswers answers;
    return answers;
}

QStringList ChooseFilesToOpen(QWidget* parent, const QString& filter) {
    if (DesktopAnswerHooks().openFiles)
        return DesktopAnswerHooks().openFiles(filter);
    return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
}

QString ChooseFileToSave(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
    if (DesktopAnswerHooks().saveFile)
        return DesktopAnswerHooks().saveFile(suggested);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString ChooseFile(QWidget* parent, const FileQuestion& q, QString* kind) {
    if (DesktopAnswerHooks().chooseFile)
        return DesktopAnswerHooks().chooseFile(q, kind);
    QFileDialog d(parent, q.title, q.start, q.filter);
    switch (q.kind) {
    case TPytanieOPlik::Zapisz:
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        break;
    case TPytanieOPlik::Otworz:
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        break;
    case TPytanieOPlik::Folder:
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!q.defaultSuffix.isEmpty())
        d.setDefaultSuffix(q.defaultSuffix);
    if (kind && !kind->isEmpty())
        d.selectNameFilter(*kind);
    // Picking another kind in the dialog replaces the default ending set above. The handler may
    // hold references to the local dialog and to q because it is gone when this function returns.
    if (q.suffixOfKind)
        QObject::connect(&d, &QFileDialog::filterSelected, &d,
                         [&d, &q](const QString& f) { d.setDefaultSuffix(q.suffixOfKind(f)); });
    // A folder in start is already the dialog's directory through the constructor; only a file
    // path is offered as the name to write.
    if (q.kind == TPytanieOPlik::Zapisz && !QFileInfo(q.start).isDir())
        d.selectFile(q.start);
    // On cancel the path is empty and *kind keeps the value it came with.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    if (kind)
        *kind = d.selectedNameFilter();
    return d.selectedFiles().first();
}

bool OpenWithDesktop(const QUrl& url) {
    if (DesktopAnswerHooks().openUrl)
        return DesktopAnswerHooks().openUrl(url);
    return QDesktopServices::openUrl(url);
}

} // namespace kalvero
