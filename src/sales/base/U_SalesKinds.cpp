/*
 * Small stateless rules for the kinds, numbers, dates and currencies of sales documents. Kinds are
 * compared by exact, case-sensitive code, while status texts and currency codes are trimmed first
 * and currencies also ignore case. The dated number form is built on the slashed one; the note
 * form stands apart. An unknown kind or change mark falls through to a default answer instead of
 * an error.
 */
#include "U_SalesKinds.h"

#include "U_Globals.h"

namespace kalvero {

// Works by exclusion, so a kind not named here, even an empty one, counts as net-priced.
bool IsNetPricedType(const QString& kind) {
    return kind != QLatin1String("FaVatPar") && kind != QLatin1String("Paragon") && kind != QLatin1String("FaKorPar");
}

bool DataSprzedazyWOkresie(const QString& kind) {
    return kind == QLatin1String("FaVat") || kind == QLatin1String("FaVatPar") || kind == QLatin1String("Paragon") ||
           kind == QLatin1String("FaDoPar");
}

bool StatusUstawiony(const QString& text) {
    const QString t = text.trimmed();
    // The emptiness test has to come first, because at(0) needs at least one character.
    return !t.isEmpty() && QStringLiteral("TtYy").contains(t.at(0));
}

QString NumerZKreskami(const QString& prefix, int nr, const QString& suffix) {
    return prefix + QLatin1Char('/') + QString::number(nr) + QLatin1Char('/') + suffix;
}

QString NumerNoty(const QString& kind, const QString& prefix, int nr, const QString& suffix) {
    return kind + prefix + QString::number(nr) + suffix;
}

QString NumerZDniem(const QString& kind, const QString& prefix, int nr, const QString& suffix, const QDate& issued) {
    return kind + QLatin1Char(' ') + NumerZKreskami(prefix, nr, suffix) + QStringLiteral(" z dnia: ") +
           issued.toString(QStringLiteral("yyyy-MM-dd"));
}

QString ZnakZmiany(int wskaznik) {
    return wskaznik == 1 ? QStringLiteral("W") : wskaznik == -1 ? QStringLiteral("B") : QStringLiteral("?");
}

QDate DataPodpowiedziNumeru(const QDate& okresOd, const QDate& dataPracy) {
    const int year = okresOd.isValid() ? okresOd.year() : dataPracy.year();
    QDate d(year, dataPracy.month(), dataPracy.day());
    // With a period starting in 2023 and a work date of 2024-02-29, 2023-02-29 does not exist and
    // day 28 is taken.
    if (!d.isValid())
        d = QDate(year, dataPracy.month(), 28);
    return d;
}

const TKryteriumDokTrans* KryteriaDokTrans() {
    // Criterion n, counted from 1, is k[n - 1]. A row too many fails to compile, but a row too few
    // leaves an entry with a null text.
    static const TKryteriumDokTrans k[LiczbaKryteriowDokTrans] = {
        {"wg podanych numerów", true},
        {"bieżący w liście", false},
        {"z bieżącego kodu listy", false},
        {"nie wystawione dla podanego odbiorcy", true},
        {"do wystawienia w najbliższym terminie", true},
        {"do wystawienia w najbliższym terminie (pokaż wszystkich odbiorców)", false},
        {"dla płatnika", true},
        {"nie wystawione dla podanego odbiorcy - wszystkie magazyny", true},
    };
    return k;
}

QStringList ListaDni() {
    QStringList out = {QStringLiteral("- 365"), QStringLiteral("-7"), QStringLiteral("-6"),
                       QStringLiteral("-5"),    QStringLiteral("-4"), QStringLiteral("-3"),
                       QStringLiteral("-2"),    QStringLiteral("-1"), QStringLiteral("0")};
    for (int i = 1; i <= 31; ++i)
        out << QString::number(i);
    out << QStringLiteral("365");
    return out;
}

bool WalutaKrajowa(const QString& code, const QString& wal) {
    const QString c = code.trimmed();
    // An empty code counts as the home currency; an empty setting is skipped, leaving only "ZŁ" to
    // match.
    return c.isEmpty() || c.compare(QStringLiteral("ZŁ"), Qt::CaseInsensitive) == 0 ||
           (!wal.trimmed().isEmpty() && c.compare(wal.trimmed(), Qt::CaseInsensitive) == 0);
}

int DniTerminu(const QDate& wystawienia, const QDate& termin) {
    if (!wystawienia.isValid() || !termin.isValid())
        return 0;
    // Negative when the due date lies before the issue date.
    return int(wystawienia.daysTo(termin));
}

} // namespace kalvero
