#include "U_FirmaWydruku.h"

#include "U_PrintingDb.h"

namespace kalvero {

TFirmaWydruku FirmaMagazynu(DbConnection& c, int nrMag) {
    TFirmaWydruku f;
    const DbRows rows = PrintWarehouse(c, nrMag);
    if (rows.isEmpty())
        return f;
    const DbRow& r = rows.first();
    f.jest = true;
    f.nazwa = r.str(QStringLiteral("NazwaFirmy")).trimmed();
    f.adres = AdresFirmy(r.str(QStringLiteral("Kod_Pocztowy")), r.str(QStringLiteral("Miasto")),
                         r.str(QStringLiteral("Ulica")));
    f.magazyn = QStringLiteral("Magazyn nr: %1. ").arg(r.integer(QStringLiteral("Nr_Mag")), 4, 10, QLatin1Char('0')) +
                r.str(QStringLiteral("Nazwa")).trimmed();
    f.nip = r.str(QStringLiteral("NIP")).trimmed();
    return f;
}

QString AdresFirmy(const QString& kod, const QString& miasto, const QString& ulica, bool ul) {
    return kod.trimmed() + QLatin1Char(' ') + miasto.trimmed() +
           (ul ? QStringLiteral(", ul. ") : QStringLiteral(", ")) + ulica.trimmed();
}

QString BankIKonto(const QString& bank, const QString& konto, const QString& separator) {
    if (bank.trimmed().isEmpty() && konto.trimmed().isEmpty())
        return QString();
    return QStringLiteral("Bank: ") + bank.trimmed() + separator + QStringLiteral("Konto: ") + konto.trimmed();
}

} // namespace kalvero
