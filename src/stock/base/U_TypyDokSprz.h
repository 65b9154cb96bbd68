#pragma once

#include <QString>
#include <QStringList>

namespace kalvero {

// Which sales-document kinds a stock document may become, asked by the stock window's kind box and by the
// sales-document dialog alike.

// Whether a correction of kind `correction` may correct a document of kind `corrected`.
bool MozeKorygowac(const QString& correction, const QString& corrected);

// What the kind list of a stock document offers, from its code and correction state.
struct TDokMagDlaSprzedazy {
    bool rozchod = false; // the code is an issue code
    int fnDok = 0;        // the code's document function
    bool detal = false;   // a retail code
    bool korekta = false; // DokSprz_NrDok set or TypKorekty 2
    int typKorekty = 0;   // 2: a correction over a period
    QString dokSprzTyp;   // the corrected document's kind
};
// Whether a kind may be issued from that stock document (kind codes compared ignoring case).
bool DozwolonyTypDokSprz(const TDokMagDlaSprzedazy& dok, const QString& kind);
// The allowed kinds in the fixed order of TypyDokSprz.
QStringList DozwoloneTypyDokSprz(const TDokMagDlaSprzedazy& dok);
// Whether the lines of a sales document of that kind are shown net price first ("FaVat" and "FaKor", ignoring
// case); the other kinds lead with the gross price.
bool TypNettoNaPozycjach(const QString& kind);

} // namespace kalvero
