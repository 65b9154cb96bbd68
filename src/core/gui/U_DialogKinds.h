#pragma once

#include <QString>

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
    dbPorzuc = 1 << 0,  // answers mrCancel
    dbZamknij = 1 << 1, // answers mrCancel when modal
    dbTak = 1 << 2,     // answers mrYes
    dbNie = 1 << 3,     // answers mrNo
    dbPowtorz = 1 << 4, // answers mrRetry
    dbZignoruj = 1 << 5 // answers mrIgnore
};

// The answers of a modal message; mrNone for a non-modal one.
enum ModalResult : int {
    mrNone = 0,
    mrCancel = 2, // Porzuć, and Zamknij when modal
    mrRetry = 4,  // Powtórz
    mrIgnore = 5, // Zignoruj
    mrYes = 6,    // Tak
    mrNo = 7,     // Nie
};

// The default-button code that gives the focus to the last shown button (Tak, Nie, Porzuć, Powtórz,
// Zignoruj, Zamknij). Codes 0..5 name a button by its mask bit's position.
constexpr int dbLastShown = 6;

// The caption of a message kind; empty for an unknown kind.
QString DialogCaption(int kind);

} // namespace kalvero
