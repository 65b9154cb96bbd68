#include "U_FirmaWydruku.h"

#include "U_PrintingDb.h"

#include <QRegularExpression>
#include <QStringList>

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
    // A part the firm has not filled in yet (a new firm's) leaves no separator behind.
    const QString miejsce = (kod.trimmed() + QLatin1Char(' ') + miasto.trimmed()).trimmed();
    if (ulica.trimmed().isEmpty())
        return miejsce;
    const QString u = ZUlica(ul ? QStringLiteral("ul. ") : QString(), ulica.trimmed());
    return miejsce.isEmpty() ? u : miejsce + QStringLiteral(", ") + u;
}

QString LiniaFirmy(const QString& nazwa, const QString& kod, const QString& miasto, const QString& ulica, bool ul) {
    QStringList czesci;
    for (const QString& c : {nazwa.trimmed(), AdresFirmy(kod, miasto, ulica, ul)})
        if (!c.isEmpty())
            czesci << c;
    return czesci.join(QStringLiteral(", "));
}

// A square or a boulevard ("Rynek 7", "Skwer Kościuszki 2") is no street either: it takes no "ul." of the printout.
bool UlicaMaPrzedrostek(const QString& ulica) {
    static const QRegularExpression przedrostek(
        QStringLiteral("^\\s*(?:(?:ul|al|pl|os)(?:\\.|\\s)|(?:aleja|aleje|plac|osiedle|rynek|skwer|bulwar)\\s)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return przedrostek.match(ulica).hasMatch();
}

QString ZUlica(const QString& przed, const QString& ulica) {
    static const QString ul = QStringLiteral("ul. ");
    // A street not filled in (a new firm's, a client's without one) leaves no lone "ul." on the page.
    if (ulica.trimmed().isEmpty())
        return przed.endsWith(ul, Qt::CaseInsensitive) ? przed.chopped(ul.size()) : przed;
    if (przed.endsWith(ul, Qt::CaseInsensitive) && UlicaMaPrzedrostek(ulica))
        return przed.chopped(ul.size()) + ulica.trimmed();
    return przed + ulica;
}

QString BankIKonto(const QString& bank, const QString& konto, const QString& separator) {
    if (bank.trimmed().isEmpty() && konto.trimmed().isEmpty())
        return QString();
    return QStringLiteral("Bank: ") + bank.trimmed() + separator + QStringLiteral("Konto: ") + konto.trimmed();
}

} // namespace kalvero
