/*
 * Turns typed decimal text into Currency values and back, and does the price, meter and month
 * arithmetic of the dialogs without touching a database. Text enters through LiczbaZPrzecinkiem
 * and leaves through TekstZPrzecinkiem, while percentages and prices go through IloczynIloraz2 so
 * that they are rounded once. The functions share no mutable state and can be called in any order.
 */
#include "U_StockOps.h"

#include <QRegularExpression>

namespace kalvero {

namespace {

// a × b ÷ c rounded to the grosz, half away from zero, without an intermediate rounding.
std::optional<Currency> IloczynIloraz2(Currency a, Currency b, Currency c) {
    if (c.isZero())
        return std::nullopt;
    // raw(a·b/c) = a.raw·b.raw / c.raw; in grosze that is a further ÷ 100.
    const __int128 num = static_cast<__int128>(a.raw()) * b.raw();
    const __int128 den = static_cast<__int128>(c.raw()) * 100;
    __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 absR = r < 0 ? -r : r, absDen = den < 0 ? -den : den;
    // The sign comes from the operands because q is already 0 for a result such as -0.5 grosz,
    // which must still become -1.
    if (absR * 2 >= absDen)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return Currency::fromRaw(static_cast<int64_t>(q * 100));
}

} // namespace

std::optional<Currency> LiczbaZPrzecinkiem(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Accepts "12," and ",5", but "1.234,5" has two points by now and gives nullopt.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!re.match(t).hasMatch())
        return std::nullopt;
    return Currency::tryParse(t);
}

QString TekstZPrzecinkiem(Currency value, int decimals) {
    return value.toFixed(decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// With 12,50 over an average of 10,00 the margin is 2,50 · 100 / 12,50 = 20 and the mark-up is 125
// - 100 = 25.
std::optional<Currency> MarzaCeny(Currency netto, Currency srednia, bool marze) {
    const Currency sto = Currency::fromUnits(100);
    if (marze)
        return IloczynIloraz2(netto - srednia, sto, netto);
    const auto r = IloczynIloraz2(netto, sto, srednia);
    if (!r)
        return std::nullopt;
    return *r - sto;
}

Currency CenaZMarzy(Currency procent, Currency srednia, bool marze) {
    const Currency sto = Currency::fromUnits(100);
    if (marze) {
        // The cap keeps the divisor sto - procent at 1 or more; 100 would divide by zero and more
        // would turn the price negative.
        if (procent > Currency::fromUnits(99))
            procent = Currency::fromUnits(99);
        return IloczynIloraz2(srednia, sto, sto - procent).value_or(Currency());
    }
    return IloczynIloraz2(srednia, sto + procent, sto).value_or(Currency());
}

bool ZnakKwotyDozwolony(const QString& text, QChar key) {
    if (key.isDigit())
        return true;
    if (key == QLatin1Char(','))
        return !text.contains(QLatin1Char(','));
    if (key == QLatin1Char('-'))
        return !text.contains(QLatin1Char('-'));
    return false;
}

QString ZuzycieLicznika(const QString& poprzedni, const QString& biezacy) {
    const auto a = LiczbaZPrzecinkiem(poprzedni), b = LiczbaZPrzecinkiem(biezacy);
    if (!a || !b || *b - *a < Currency())
        return QStringLiteral("0,00");
    return TekstZPrzecinkiem(RoundCurr(*b - *a));
}

QString IloscSciekow(const QString& glowny, const QString& cwu, const QString& pod1, const QString& pod2,
                     const QString& pod3) {
    auto v = [](const QString& t) { return LiczbaZPrzecinkiem(t).value_or(Currency()); };
    const Currency s = v(glowny) + v(cwu) - v(pod1) - v(pod2) - v(pod3);
    return TekstZPrzecinkiem(s < Currency() ? Currency() : RoundCurr(s));
}

int MiesiaceRozliczenia(const QDate& poprzednie, const QDate& dokument) {
    if (!poprzednie.isValid() || !dokument.isValid())
        return 0;
    int n = 0;
    QDate d = poprzednie;
    // Only year and month are compared, so 31 January to 1 March counts 2; addMonths shortens the
    // day where needed but still moves one month.
    while (d.year() * 12 + d.month() < dokument.year() * 12 + dokument.month()) {
        d = d.addMonths(1);
        ++n;
    }
    return n;
}

// Only the characters change; text that is no number passes through.
QString LiczbaDoBazy(const QString& text) {
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace kalvero
