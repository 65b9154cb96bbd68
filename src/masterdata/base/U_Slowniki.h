#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kalvero {

// One editor of a one-table dictionary window.
struct TSlownikPole {
    enum Rodzaj { Tekst, Liczba, Kwota, Znacznik, Opcje };
    const char* pole;
    const char* etykieta;
    int szerokosc = 0; // characters (texts) or digits (numbers)
    Rodzaj rodzaj = Tekst;
    // Opcje: "1=Text|2=Text"; the stored value is the number.
    const char* opcje = nullptr;
    bool wielkaPierwsza = true; // the edit capitalises the first letter
    bool wielkieLitery = false; // the edit upper-cases everything typed
};

// How a dictionary's rows are narrowed.
enum class TSlownikFiltr {
    Brak,
    Klient,        // "UID_MainTab = '%s'" with the client's UID the client register hands over
    BiezacyMagazyn // "NrMag = %d" with the warehouse current when the window was created
};

// One of the one-table dictionary windows: everything that sets it apart from the common pattern.
struct TSlownikDef {
    const char* klasa;   // "TF_tsl_TypyKL"
    const char* tytul;   // the window's caption
    const char* tabela;  // the table it edits
    const char* dataSet; // the data module's dataset over that table
    std::vector<TSlownikPole> pola;
    // Default values of a new row: "Pole=wartość" (the text is stored as typed).
    QStringList domyslne = {};
    TSlownikFiltr filtr = TSlownikFiltr::Brak;
    bool bezUsuwania = false;       // the navigator offers no Delete
    bool siatkaWylaczona = false;   // the grid is disabled while a row is edited
    bool ramkaDialogu = false;      // a dialog border
    bool przecinekNaKropke = false; // leaving the first edit turns "," into "."
};

// The one-table dictionaries, in menu order.
const std::vector<TSlownikDef>& Slowniki();
const TSlownikDef* SlownikKlasy(const QString& klasa);
// The options of an Opcje editor as (value, text).
QList<QPair<int, QString>> OpcjeSlownika(const TSlownikPole& p);

} // namespace kalvero
