/*
 * Reads, builds and describes 64-bit group masks, and finds the table behind a group name shown to
 * the user.
 */
#include "U_GrupyMask.h"

namespace kalvero {

namespace GrupyMask {

bool Bit(qint64 mask, int nrBitu) {
    if (nrBitu < 0 || nrBitu > 63)
        return false;
    // The shift is done unsigned, so bit 63 of a negative mask reads like the others.
    return (quint64(mask) >> nrBitu) & 1u;
}

qint64 Waga(int nrBitu) {
    if (nrBitu < 0 || nrBitu > 63)
        return 0;
    // Weights 1 and 4 are bits 0 and 2, which together make mask 5.
    return qint64(quint64(1) << nrBitu);
}

qint64 Suma(const QList<qint64>& wagi) {
    // Unsigned addition wraps the way the 64-bit column does, without undefined overflow.
    quint64 s = 0;
    for (qint64 w : wagi)
        s += quint64(w);
    return qint64(s);
}

qint64 ZTekstu(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

QString Tekst(qint64 mask) {
    return QString::number(mask);
}

QString Opis(qint64 mask) {
    return mask != 0 ? QStringLiteral("Wybrane") : QStringLiteral("Nie wybrane");
}

} // namespace GrupyMask

const TPozycjaGrupy PozycjeGrup[2] = {{"tblKartOp", "Indeksy własne"}, {"tblKlienci", "Kontrahenci"}};

QString TabelaGrupyDlaNazwy(const QString& shown) {
    const QString t = shown.trimmed();
    // The shown names hold Polish letters, hence UTF-8 here and Latin-1 for table names.
    for (const TPozycjaGrupy& p : PozycjeGrup)
        if (t.compare(QString::fromUtf8(p.nazwa), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(p.tabela);
    return QString();
}

} // namespace kalvero
