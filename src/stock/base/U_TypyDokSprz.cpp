#include "U_TypyDokSprz.h"

#include "U_Globals.h"

namespace kalvero {

bool DozwolonyTypDokSprz(const TDokMagDlaSprzedazy& dok, const QString& kind) {
    if (!dok.rozchod || (dok.fnDok != 2 && dok.fnDok != 13))
        return false;
    const QString k = kind.toUpper();
    const QString kor = dok.dokSprzTyp.toUpper();
    if (dok.korekta) {
        if (dok.typKorekty == 2 &&
            (k == QLatin1String("FAKOR") || k == QLatin1String("FAKORPAR") || k == QLatin1String("KORPAR")))
            return true;
        if (k == QLatin1String("FAKOR"))
            return kor == QLatin1String("FAVAT") || kor == QLatin1String("FAKOR");
        if (k == QLatin1String("FAKORPAR"))
            return kor == QLatin1String("FAKORPAR") || kor == QLatin1String("FAVATPAR") ||
                   kor == QLatin1String("FADOPAR");
        if (k == QLatin1String("KORPAR"))
            return kor == QLatin1String("KORPAR") || kor == QLatin1String("FAVATPAR") ||
                   kor == QLatin1String("PARAGON");
        return false;
    }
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
