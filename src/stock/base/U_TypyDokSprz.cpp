/*
 * Decides which sales-document kinds a stock document may become, from its direction, function,
 * retail flag and correction state. DozwoloneTypyDokSprz runs each kind of the fixed list through
 * DozwolonyTypDokSprz, which asks MozeKorygowac about corrections, so the list and the single
 * check cannot disagree.
 */
#include "U_TypyDokSprz.h"

#include "U_Globals.h"

namespace kalvero {

namespace {
// The kind code as the fixed list spells it (codes are read ignoring case).
QString kanoniczny(const QString& kind) {
    for (const QString& k : TypyDokSprz())
        if (k.compare(kind.trimmed(), Qt::CaseInsensitive) == 0)
            return k;
    // An unknown code comes back unchanged and then matches no pair in MozeKorygowac.
    return kind;
}
} // namespace

// Compares with exact case, so callers pass codes through kanoniczny first. Kinds that are not
// corrections give false.
bool MozeKorygowac(const QString& correction, const QString& corrected) {
    if (correction == QLatin1String("FaKor"))
        return corrected == QLatin1String("FaVat") || corrected == QLatin1String("FaKor");
    if (correction == QLatin1String("FaKorPar"))
        return corrected == QLatin1String("FaVatPar") || corrected == QLatin1String("FaKorPar") ||
               corrected == QLatin1String("FaDoPar");
    if (correction == QLatin1String("KorPar"))
        return corrected == QLatin1String("Paragon") || corrected == QLatin1String("FaVatPar") ||
               corrected == QLatin1String("KorPar");
    return false;
}

bool DozwolonyTypDokSprz(const TDokMagDlaSprzedazy& dok, const QString& kind) {
    if (!dok.rozchod || (dok.fnDok != 2 && dok.fnDok != 13))
        return false;
    const QString k = kind.toUpper();
    if (dok.korekta) {
        const bool korygujacy =
            k == QLatin1String("FAKOR") || k == QLatin1String("FAKORPAR") || k == QLatin1String("KORPAR");
        // A period correction (2) takes all three correction kinds whatever dokSprzTyp holds.
        // Otherwise the pair decides: a corrected "FaVatPar" allows "FaKorPar" and "KorPar", but
        // not "FaKor".
        return korygujacy && (dok.typKorekty == 2 || MozeKorygowac(kanoniczny(kind), kanoniczny(dok.dokSprzTyp)));
    }
    // Retail codes lose only "FaVat" against the list below.
    if (dok.detal)
        return k == QLatin1String("PARAGON") || k == QLatin1String("FAVATPAR");
    return k == QLatin1String("FAVAT") || k == QLatin1String("FAVATPAR") || k == QLatin1String("PARAGON");
}

QStringList DozwoloneTypyDokSprz(const TDokMagDlaSprzedazy& dok) {
    QStringList out;
    for (const QString& k : TypyDokSprz())
        if (DozwolonyTypDokSprz(dok, k))
            out << k;
    return out;
}

bool TypNettoNaPozycjach(const QString& kind) {
    const QString k = kind.trimmed().toUpper();
    return k == QLatin1String("FAVAT") || k == QLatin1String("FAKOR");
}

} // namespace kalvero
