/*
 * Answers yes/no questions about how a line handles deliveries from a fixed text table. Zbuduj
 * turns the document's numbers and the sign of the quantity into four key texts, and RegulaDostaw
 * compares them with the first four columns of each row, then reads the column that belongs to the
 * question. Matching is by text, so key and table must spell their values alike.
 */
#include "U_RegulaDostaw.h"

#include <QRegularExpression>

namespace kalvero {

namespace {

// Trims blanks and control characters at both ends: some rules are aligned with tabs.
QString trimRule(const QString& s) {
    auto skip = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && skip(s.at(b)))
        ++b;
    while (e > b && skip(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// Pairs a zero-based column of the split rule with the word that counts as yes there; any other
// word means no.
struct Answer {
    int column;
    const char* yes;
};

} // namespace

const QStringList& RegulyDostaw() {
    // No two rows share a key at present. A row added with an existing key would never be reached,
    // as the search stops at the first match.
    static const QStringList rules = {
        QStringLiteral("P,1,1,+,   Dowolny,  Pobierz,      N,  N"),
        QStringLiteral("P,1,1,-,   Lista,    Pobierz,      T,  T"),
        QStringLiteral("P,12,1,+,  Dowolny,  Pobierz,      N,  N"),
        QStringLiteral("P,12,1,-,  Lista,    Pobierz,      T,  T"),
        QStringLiteral("R,2,1,+,\tDowolny,\tNiePobieraj,\tN,\tN"),
        QStringLiteral("R,2,1,-,\tLista,\tPobierz,\tN,\tT"),
        QStringLiteral("R,2,2,+,\tDowolny,\tNiePobieraj,\tN,\tN"),
        QStringLiteral("R,2,2,-,\tLista,\tPobierz,\tN,\tT"),
        QStringLiteral("R,2,3,+,   Dowolny,  Pobierz,      T,  T"),
        QStringLiteral("R,2,3,-,   Lista,    Pobierz,      N,  T"),
        QStringLiteral("R,13,1,+,  Dowolny,  Pobierz,      N,  N"),
        QStringLiteral("R,13,1,-,  Dowolny,  Pobierz,      N,  T"),
        QStringLiteral("R,13,2,+,  Dowolny,  Pobierz,      N,  N"),
        QStringLiteral("R,13,2,-,  Dowolny,  Pobierz,      N,  T"),
        QStringLiteral("R,13,3,+,  Dowolny,  Pobierz,      T,  T"),
        QStringLiteral("R,13,3,-,  Dowolny,  Pobierz,      N,  T"),
        QStringLiteral("P,14,4,+,  Dowolny,  NiePobieraj,  N,  N"),
        QStringLiteral("P,1,4,+,   Dowolny,  Pobierz,      N,  N"),
        QStringLiteral("R,2,4,+,   Dowolny,  Pobierz,      N,  N"),
        QStringLiteral("P,1,3,-,   Lista,    Pobierz,      N,  T"),
    };
    return rules;
}

bool IloscUjemna(const QVariant& ilosc) {
    if (ilosc.isNull())
        return false;
    const QString text = ilosc.toString().trimmed();
    // Below 0 means a minus sign followed by some non-zero digit ("-0.000" is 0).
    static const QRegularExpression negative(QStringLiteral("^-\\d*[1-9]"));
    // Covers amounts whose whole part is zero, with a dot or a comma: "-0,05" matches here through
    // its 5, while "-10" already matches the pattern above.
    static const QRegularExpression negativeFraction(QStringLiteral("^-\\d*[.,]\\d*[1-9]"));
    return negative.match(text).hasMatch() || negativeFraction.match(text).hasMatch();
}

TRegulaDostawKlucz TRegulaDostawKlucz::Zbuduj(int rodzaj, int rdP, int rdR, int fnDok, int metodaRozchodu,
                                              const QVariant& iloscBrutto) {
    TRegulaDostawKlucz k;
    // A code that is neither direction leaves Rodzaj empty. Each rule starts with P or R, so such
    // a key matches none and every question is answered false.
    if (rodzaj == rdP)
        k.Rodzaj = QStringLiteral("P");
    else if (rodzaj == rdR)
        k.Rodzaj = QStringLiteral("R");
    k.FnDok = QString::number(fnDok);
    k.MetodaRozchodu = QString::number(metodaRozchodu);
    k.Znak = IloscUjemna(iloscBrutto) ? QStringLiteral("-") : QStringLiteral("+");
    return k;
}

bool RegulaDostaw(const TRegulaDostawKlucz& klucz, const QString& Option) {
    Answer answer;
    if (Option == QLatin1String("Wybor"))
        answer = {4, "Lista"};
    else if (Option == QLatin1String("Dostawy"))
        answer = {5, "Pobierz"};
    else if (Option == QLatin1String("SprawdzIlosc"))
        answer = {6, "T"};
    else if (Option == QLatin1String("ZapiszDostawe"))
        answer = {7, "T"};
    else
        return false;

    const QString key[4] = {klucz.Rodzaj, klucz.FnDok, klucz.MetodaRozchodu, klucz.Znak};
    for (const QString& rule : RegulyDostaw()) {
        const QStringList cols = rule.split(QLatin1Char(','));
        // The highest answer column is 7, so a shorter row could not be indexed below.
        if (cols.size() < 8)
            continue;
        bool match = true;
        for (int i = 0; i < 4 && match; ++i)
            match = trimRule(cols.at(i)) == key[i];
        // A matching row ends the search even when its answer is no. An issue with function 2,
        // method 1 and quantity -3 meets "R,2,1,-": Wybor, Dostawy and ZapiszDostawe are true,
        // SprawdzIlosc is false.
        if (match)
            return trimRule(cols.at(answer.column)) == QLatin1String(answer.yes);
    }
    return false;
}

} // namespace kalvero
