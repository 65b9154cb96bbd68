#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kalvero {

// Message kinds and their captions.
enum DialogKind : int {
    dkUwaga = 0,       // "UWAGA !"
    dkBlad = 1,        // "BŁĄD !"
    dkInformacja = 2,  // "Informacja"
    dkDziekujemy = 3,  // "Dziękujemy"
    dkNotes = 5,       // "NOTES"
    dkBladLokalny = 6, // "Błąd lokalny !"
    dkBladSerwera = 7, // "Błąd z serwera !"
};

// Button mask bits.
enum DialogButton : int {
    dbPorzuc = 1 << 0,  // result 2
    dbZamknij = 1 << 1, // result 2 when modal
    dbTak = 1 << 2,     // result 6
    dbNie = 1 << 3,     // result 7
    dbPowtorz = 1 << 4, // result 4
    dbZignoruj = 1 << 5 // result 5
};

// Asks or tells the user through the one message dialog. Returns the pressed button's result when modal,
// 0 when non-modal. `dontShowFlag`, when given, is the caller's "do not show again" flag.
int ShowDialog(int kind, const QString& text, int buttons, bool* dontShowFlag, int defaultButton,
               const QString& soundCode, bool modal);

// Tests answer modal messages through this hook instead of a blocking dialog: when set, it is called with
// (kind, text, buttons) and its value is the dialog's result.
using DialogAnswerHook = std::function<int(int kind, const QString& text, int buttons)>;
void SetDialogAnswerHook(DialogAnswerHook hook);

// A plain warning box of the platform (an OK button), for the few "MSGBOX_" texts that are no message of the
// dialog: `caption` is its title, `text` its message. Tests see it through this hook instead of a blocking box.
void ShowWarningBox(QWidget* owner, const QString& caption, const QString& text);
using WarningBoxHook = std::function<void(const QString& caption, const QString& text)>;
void SetWarningBoxHook(WarningBoxHook hook);

// Results of the buttons.
constexpr int mrCancel = 2; // Porzuć, and Zamknij when modal
constexpr int mrRetry = 4;  // Powtórz
constexpr int mrIgnore = 5; // Zignoruj
constexpr int mrYes = 6;    // Tak
constexpr int mrNo = 7;     // Nie
// The default-button code that gives the focus to the last shown button (Tak, Nie, Porzuć, Powtórz,
// Zignoruj, Zamknij).
constexpr int dbLastShown = 6;

// The caption of a message kind; empty for an unknown kind.
QString DialogCaption(int kind);

class TF_Dialog;
// The dialog window itself (FU_DialogForm.h), created on first use when start-up has not made it yet.
TF_Dialog* DialogWindow();

} // namespace kalvero
