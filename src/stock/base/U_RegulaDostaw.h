#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kalvero {

// The key of the delivery rules for the line being edited, as the stock-document window builds it.
struct TRegulaDostawKlucz {
    QString Rodzaj;         // "P" receipt, "R" issue, empty for a code that is neither
    QString FnDok;          // document function as a decimal number
    QString MetodaRozchodu; // warehouse issue method as a decimal number
    QString Znak;           // "-" for a quantity below 0, "+" otherwise

    // `rodzaj` is the code's direction, compared with the settings RD/P and RD/R; an empty (null) quantity reads
    // as 0.
    static TRegulaDostawKlucz Zbuduj(int rodzaj, int rdP, int rdR, int fnDok, int metodaRozchodu,
                                     const QVariant& iloscBrutto);
};

// The 20 delivery rules, each a text of eight comma-separated columns (Rodzaj, FnDok, MetodaRozchodu, Znak, Wybor,
// Dostawy, SprawdzIlosc, ZapiszDostawe), in table order: the first rule whose four key columns match wins.
const QStringList& RegulyDostaw();

// Answers one question of the rules for a key: "Wybor" (price only from the delivery list), "Dostawy" (load the
// delivery list), "SprawdzIlosc" (cut the quantity to the delivery's stock) or "ZapiszDostawe" (store the chosen
// delivery on the line). False when no rule matches or the option is not one of the four.
bool RegulaDostaw(const TRegulaDostawKlucz& klucz, const QString& Option);

// True when a quantity as a field holds it (exact decimal text, integer or null) is below 0.
bool IloscUjemna(const QVariant& ilosc);

} // namespace kalvero
