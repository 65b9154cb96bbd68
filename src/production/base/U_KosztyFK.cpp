/*
 * Evaluates cost formulas over account turnovers and hands the results for one calculation to the
 * database. PrzeliczKosztyFK drives the path: it reads the formula lines, fixes the period with
 * OkresFK, and has LiczAlgorytmFK evaluate each line through a callback that asks TBazaFK::Obroty
 * for the turnovers of a mask. Two connections are involved: calculations and periods are read
 * from the main one, turnovers from the accounting one. Formula failures surface as EAlgorytmFK,
 * while database errors pass through Obroty and the evaluator unchanged. The rounding helpers at
 * the end work on raw integers, so no binary fraction enters an amount.
 */
#include "U_KosztyFK.h"
#include "U_Globals.h"
#include "U_SysExceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace kalvero {

namespace {

// A recursive-descent reader of one formula.
class TCzytnik {
public:
    TCzytnik(const QString& tekst, const TZrodloObrotowFK& zrodlo) : m_t(tekst), m_zrodlo(zrodlo) {}

    // Text left over after a complete expression is an error; without this check "2 3" would
    // quietly evaluate to 2.
    Currency calosc() {
        const Currency v = wyrazenie();
        pomin();
        if (m_i < m_t.size())
            blad(QStringLiteral("nieoczekiwany znak '%1'").arg(m_t.at(m_i)));
        return v;
    }

private:
    // The reported position is one-based and taken from m_i, so a caller that wants to point at
    // the start of a token must move m_i back first.
    [[noreturn]] void blad(const QString& co) const {
        throw EAlgorytmFK(QStringLiteral("Błędny algorytm (znak %1): %2").arg(m_i + 1).arg(co));
    }
    void pomin() {
        while (m_i < m_t.size() && m_t.at(m_i).isSpace())
            ++m_i;
    }
    // Skips spaces, then consumes the character only on a match, so callers can test several
    // alternatives in turn at the same place.
    bool jest(QChar c) {
        pomin();
        if (m_i < m_t.size() && m_t.at(m_i) == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    // Looping instead of recursing on the right keeps the operators left-associative: 10-4-3 is
    // (10-4)-3 = 3, not 9.
    Currency wyrazenie() {
        Currency v = skladnik();
        for (;;) {
            if (jest(QLatin1Char('+')))
                v = v + skladnik();
            else if (jest(QLatin1Char('-')))
                v = v - skladnik();
            else
                return v;
        }
    }
    // Works left to right and rounds to four decimals at each step, so order matters: 100/3*3
    // gives 33.3333*3 = 99.9999.
    Currency skladnik() {
        Currency v = czynnik();
        for (;;) {
            if (jest(QLatin1Char('*'))) {
                v = v * czynnik();
            } else if (jest(QLatin1Char('/'))) {
                const Currency d = czynnik();
                // Tests the divisor after its own rounding, so a non-zero product too small for
                // four decimals, such as (0.01*0.001), also counts as zero.
                if (d == Currency())
                    blad(QStringLiteral("dzielenie przez zero"));
                v = v / d;
            } else {
                return v;
            }
        }
    }
    Currency czynnik() {
        // Bounds the recursion and so the stack. Signs recurse through here as well, so a long run
        // of minuses counts towards the limit just like nested parentheses.
        if (++m_glebokosc > 200)
            blad(QStringLiteral("zbyt głęboko zagnieżdżone nawiasy"));
        // The destructor lowers the depth on each return path, so the counter measures nesting and
        // not the number of factors read so far.
        struct Wyjdz {
            int& g;
            ~Wyjdz() { --g; }
        } wyjdz{m_glebokosc};
        pomin();
        // A sign applies to the next factor only, which makes 2*-3 valid and reads -2*3 as (-2)*3.
        if (jest(QLatin1Char('-')))
            return -czynnik();
        if (jest(QLatin1Char('+')))
            return czynnik();
        if (jest(QLatin1Char('('))) {
            const Currency v = wyrazenie();
            if (!jest(QLatin1Char(')')))
                blad(QStringLiteral("brak nawiasu zamykającego"));
            return v;
        }
        if (m_i < m_t.size() && m_t.at(m_i).isDigit())
            return liczba();
        if (m_i < m_t.size() && m_t.at(m_i).isLetter())
            return funkcja();
        blad(m_i < m_t.size() ? QStringLiteral("nieoczekiwany znak '%1'").arg(m_t.at(m_i))
                              : QStringLiteral("niepełne wyrażenie"));
    }
    // Takes the whole run of digits, points and commas before judging it, so the error can quote
    // all of it. "1,5" becomes 1.5, while "1.2.3" and "5." are refused.
    Currency liczba() {
        const int start = m_i;
        while (m_i < m_t.size() &&
               (m_t.at(m_i).isDigit() || m_t.at(m_i) == QLatin1Char('.') || m_t.at(m_i) == QLatin1Char(',')))
            ++m_i;
        const QString s = m_t.mid(start, m_i - start).replace(QLatin1Char(','), QLatin1Char('.'));
        const std::optional<Currency> v =
            s.count(QLatin1Char('.')) <= 1 && !s.endsWith(QLatin1Char('.')) ? Currency::tryParse(s) : std::nullopt;
        if (!v)
            blad(QStringLiteral("błędna liczba '%1'").arg(s));
        return *v;
    }
    // Names are matched without regard to case. The mask is cut out as plain text up to the next
    // closing parenthesis, so the * and - inside it are never taken for operators.
    Currency funkcja() {
        const int start = m_i;
        while (m_i < m_t.size() && m_t.at(m_i).isLetter())
            ++m_i;
        const QString nazwa = m_t.mid(start, m_i - start).toLower();
        if (nazwa != QLatin1String("wn") && nazwa != QLatin1String("ma") && nazwa != QLatin1String("saldown") &&
            nazwa != QLatin1String("saldoma")) {
            // Moves back to the start of the name so that the error position points there; the
            // mid() below then takes exactly the name's length.
            m_i = start;
            blad(QStringLiteral("nieznana funkcja '%1'").arg(m_t.mid(start, m_i - start + nazwa.size())));
        }
        if (!jest(QLatin1Char('(')))
            blad(QStringLiteral("po funkcji brak nawiasu"));
        const int koniec = m_t.indexOf(QLatin1Char(')'), m_i);
        if (koniec < 0)
            blad(QStringLiteral("brak nawiasu zamykającego"));
        const QString maska = m_t.mid(m_i, koniec - m_i).trimmed();
        // Needs at least one character, so an empty mask stops here and never reaches the turnover
        // source.
        static const QRegularExpression dozwolone(QStringLiteral("^[0-9A-Za-z*?._\\-]+$"));
        if (!dozwolone.match(maska).hasMatch())
            blad(QStringLiteral("błędna maska konta '%1'").arg(maska));
        m_i = koniec + 1;
        // One lookup yields all four figures, so Wn(501)-Ma(501) asks the source once. An unknown
        // mask is not stored, since it ends the evaluation just below.
        auto it = m_cache.constFind(maska);
        std::optional<TObrotyFK> o;
        if (it != m_cache.constEnd()) {
            o = *it;
        } else {
            o = m_zrodlo(maska);
            if (o)
                m_cache.insert(maska, *o);
        }
        if (!o)
            throw EAlgorytmFK(QStringLiteral("Nieznane konto: %1").arg(maska));
        if (nazwa == QLatin1String("wn"))
            return o->wn;
        if (nazwa == QLatin1String("ma"))
            return o->ma;
        if (nazwa == QLatin1String("saldown"))
            return o->saldoWn;
        return o->saldoMa;
    }

    QString m_t;
    // Held by reference, so the source must outlive the reader; LiczAlgorytmFK uses the reader
    // within a single expression.
    const TZrodloObrotowFK& m_zrodlo;
    int m_i = 0;
    int m_glebokosc = 0;
    // Keyed by mask alone, which is enough because the source keeps unit and period fixed; it
    // lasts for one formula.
    QHash<QString, TObrotyFK> m_cache;
};

// A NULL amount counts as zero.
Currency money(const DbRow& r, const char* col) {
    return r.money(QLatin1String(col)).value_or(Currency());
}

} // namespace

Currency LiczAlgorytmFK(const QString& formula, const TZrodloObrotowFK& zrodlo) {
    if (formula.trimmed().isEmpty())
        throw EAlgorytmFK(QStringLiteral("Pusty algorytm"));
    if (formula.size() > 1000)
        throw EAlgorytmFK(QStringLiteral("Algorytm jest za długi"));
    try {
        return TCzytnik(formula, zrodlo).calosc();
    } catch (const ERangeError&) {
        // Turns arithmetic overflow into the formula error, so callers need to handle only one
        // exception type for a bad formula.
        throw EAlgorytmFK(QStringLiteral("Wynik algorytmu poza zakresem"));
    }
}

// "50*" gives the single pattern "50%"; "501" gives "501" and "501-%", so 5011 is not matched.
QStringList WzorceMaskiKonta(const QString& maska) {
    QString w;
    bool wieloznaczna = false;
    for (QChar ch : maska.trimmed()) {
        if (ch == QLatin1Char('*')) {
            w += QLatin1Char('%');
            wieloznaczna = true;
        } else if (ch == QLatin1Char('?')) {
            w += QLatin1Char('_');
            // LIKE's own wildcards and its default escape character get a backslash, otherwise an
            // underscore in a mask would match any character.
            wieloznaczna = true;
        } else if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\')) {
            w += QLatin1Char('\\');
            w += ch;
        } else {
            w += ch;
        }
    }
    if (wieloznaczna)
        return {w};
    return {w, w + QStringLiteral("-%")};
}

// Opens each candidate in turn with the main connection's parameters, changing only the database
// name, so the cost grows with the number of databases on the server.
QStringList TBazaFK::ListaBaz(DbConnection& glowna) {
    QStringList out;
    const DbRows bazy =
        glowna.exec(QStringLiteral("SELECT datname FROM pg_database WHERE datallowconn AND NOT datistemplate "
                                   "AND has_database_privilege(datname, 'CONNECT') ORDER BY datname"));
    for (const DbRow& b : bazy) {
        const QString nazwa = b.str(QStringLiteral("datname"));
        DbConnection c;
        ConnectParams p = glowna.params();
        p.database = nazwa;
        try {
            c.open(p);
            // to_regclass returns NULL for a missing table instead of raising an error. The name
            // is in lower case because PostgreSQL folds unquoted identifiers that way.
            if (c.scalar(QStringLiteral("SELECT to_regclass('public.fkobrotykont') IS NOT NULL")).toBool())
                out << nazwa;
        } catch (const EDatabaseError&) {
            LogCaughtError(QStringLiteral("KosztyFK.BazyFK"), std::current_exception());
            continue; // a database the login cannot open is simply not offered
        }
    }
    return out;
}

std::unique_ptr<TBazaFK> TBazaFK::Otworz(DbConnection& glowna, const QString& nazwa) {
    // The list is built afresh on each call, so a name is checked against what can be reached now
    // and must match exactly.
    if (!ListaBaz(glowna).contains(nazwa))
        throw EAlgorytmFK(QStringLiteral("Baza FK \"%1\" nie jest dostępna").arg(nazwa));
    auto b = std::unique_ptr<TBazaFK>(new TBazaFK);
    b->m_conn = std::make_unique<DbConnection>();
    ConnectParams p = glowna.params();
    p.database = nazwa;
    b->m_conn->open(p);
    return b;
}

// Existing tables are left as they are, so a repeated call does no harm. The key allows one row
// per unit, account and start date.
void TBazaFK::UtworzTabele(DbConnection& c) {
    c.execScript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS fkJednostki (JK integer PRIMARY KEY, Nazwa varchar(100) NOT NULL);"
        "CREATE TABLE IF NOT EXISTS fkObrotyKont (JK integer NOT NULL, Konto varchar(30) NOT NULL, "
        "DataOd date NOT NULL, DataDo date NOT NULL, Wn numeric(19, 2) NOT NULL DEFAULT 0, "
        "Ma numeric(19, 2) NOT NULL DEFAULT 0, PRIMARY KEY (JK, Konto, DataOd), CHECK (DataDo >= DataOd));"));
}

DbRows TBazaFK::Jednostki() {
    return m_conn->exec(QStringLiteral("SELECT JK, Nazwa FROM fkJednostki ORDER BY JK"));
}

// Returns nullopt only if the unit has no matching account in any period. An account known but
// idle in the given period yields zeros, so its formula still evaluates.
std::optional<TObrotyFK> TBazaFK::Obroty(int jk, const QDate& od, const QDate& doDnia, const QString& maska) {
    const QStringList w = WzorceMaskiKonta(maska);
    // A wildcard mask has one pattern, which is then repeated so that both queries can keep two
    // LIKE placeholders.
    const QString w2 = w.value(1, w.first());
    const DbRows istnieje = m_conn->exec(QStringLiteral("SELECT 1 FROM fkObrotyKont WHERE JK = ? AND "
                                                        "(Konto LIKE ? OR Konto LIKE ?) LIMIT 1"),
                                         {jk, w.first(), w2});
    if (istnieje.isEmpty())
        return std::nullopt;
    // Only rows lying wholly inside the period are summed. Balances are taken per account before
    // adding up: with 100/30 on one account and 20/50 on another, wn is 120 and ma 80, but swn is
    // 70 and sma 30, not a net 40.
    const DbRows r = m_conn->exec(
        QStringLiteral("SELECT coalesce(sum(wn), 0) AS wn, coalesce(sum(ma), 0) AS ma, "
                       "coalesce(sum(greatest(wn - ma, 0)), 0) AS swn, coalesce(sum(greatest(ma - wn, 0)), 0) AS sma "
                       "FROM (SELECT Konto, sum(Wn) AS wn, sum(Ma) AS ma FROM fkObrotyKont WHERE JK = ? "
                       "AND DataOd >= ? AND DataDo <= ? AND (Konto LIKE ? OR Konto LIKE ?) GROUP BY Konto) k"),
        {jk, od, doDnia, w.first(), w2});
    TObrotyFK o;
    if (!r.isEmpty()) {
        o.wn = money(r.first(), "wn");
        o.ma = money(r.first(), "ma");
        o.saldoWn = money(r.first(), "swn");
        o.saldoMa = money(r.first(), "sma");
    }
    return o;
}

TOkresFK OkresFK(DbConnection& glowna, int typFK, const QDate& dataK, const QDate& dataFK) {
    auto okresDnia = [&](const QDate& d) {
        return glowna.exec(QStringLiteral("SELECT DataOd, DataDo FROM tblOkresySpraw WHERE ? BETWEEN DataOd AND DataDo "
                                          "ORDER BY DataOd DESC LIMIT 1"),
                           {d});
    };
    if (typFK == 2) {
        if (!dataFK.isValid())
            throw EAlgorytmFK(QStringLiteral("Nie podano daty kosztów z FK"));
        const DbRows r = okresDnia(dataFK);
        // If no period covers the date, the range starts on 1 January of its year instead of
        // failing.
        return {r.isEmpty() ? QDate(dataFK.year(), 1, 1) : r.first().date(QStringLiteral("DataOd")), dataFK};
    }
    // A calculation without a date is treated as made today.
    const QDate d = dataK.isValid() ? dataK : Clock::today();
    DbRows r = okresDnia(d);
    // Steps back to the latest period that ended before the found one began, so with monthly
    // periods a date in March yields February. A date that no period covers fails below for either
    // type.
    if (!r.isEmpty() && typFK == 0)
        r = glowna.exec(QStringLiteral("SELECT DataOd, DataDo FROM tblOkresySpraw WHERE DataDo < ? "
                                       "ORDER BY DataDo DESC LIMIT 1"),
                        {r.first().date(QStringLiteral("DataOd"))});
    if (r.isEmpty())
        throw EAlgorytmFK(QStringLiteral("Brak okresu sprawozdawczego dla kosztów z FK"));
    return {r.first().date(QStringLiteral("DataOd")), r.first().date(QStringLiteral("DataDo"))};
}

// All lines are evaluated before the single write, so one failing formula stops the call before
// the procedure runs.
void PrzeliczKosztyFK(DbConnection& glowna, TBazaFK* fk, int nr, bool tylkoNowy, int jk, int typ) {
    const DbRows k = glowna.exec(
        QStringLiteral("SELECT NrKosztyFK, DataK, coalesce(TypFK, 0) AS TypFK, DataFK FROM tblKalkC WHERE Nr = ?"),
        {nr});
    if (k.isEmpty())
        throw EAlgorytmFK(QStringLiteral("Nie ma kalkulacji nr %1").arg(nr));
    // A calculation without a set gives no lines; the procedure is then still called, with an
    // empty array.
    const DbRows linie =
        k.first().isNull(QStringLiteral("NrKosztyFK"))
            ? DbRows()
            : glowna.exec(QStringLiteral("SELECT Nazwa, Algorytm FROM tblKalkC_aFK1 WHERE Nr = ? AND Typ = ? "
                                         "ORDER BY Lp, UID"),
                          {k.first().integer(QStringLiteral("NrKosztyFK")), typ});
    QJsonArray wynik;
    if (!linie.isEmpty()) {
        if (!fk)
            throw EAlgorytmFK(QStringLiteral("Nie wybrano bazy FK"));
        const TOkresFK okres =
            OkresFK(glowna, int(k.first().integer(QStringLiteral("TypFK"))), k.first().date(QStringLiteral("DataK")),
                    k.first().date(QStringLiteral("DataFK")));
        const TZrodloObrotowFK zrodlo = [&](const QString& maska) {
            return fk->Obroty(jk, okres.od, okres.doDnia, maska);
        };
        for (const DbRow& l : linie) {
            const QString nazwa = l.str(QStringLiteral("Nazwa"));
            Currency koszt;
            try {
                koszt = LiczAlgorytmFK(l.str(QStringLiteral("Algorytm")), zrodlo);
            } catch (const EAlgorytmFK& e) {
                // Prefixes the line's name so the user can tell which formula of the set failed.
                throw EAlgorytmFK(QStringLiteral("%1: %2").arg(nazwa, e.message()));
            }
            // The cost travels as decimal text, because a JSON number here would pass through a
            // double.
            wynik.append(QJsonObject{{QStringLiteral("Nazwa"), nazwa}, {QStringLiteral("Koszt"), koszt.toFixed(4)}});
        }
    }
    glowna.exec(QStringLiteral("SELECT sp_KalkC_przFK(?, ?, ?, ?::jsonb)"),
                {nr, tylkoNowy ? 1 : 0, typ, QString::fromUtf8(QJsonDocument(wynik).toJson(QJsonDocument::Compact))});
}

namespace {

// n / d rounded to a whole number with ties to even (d > 0).
__int128 dzielParzyscie(__int128 n, __int128 d) {
    __int128 q = n / d, r = n % d;
    // C++ division truncates towards zero, so a negative remainder is shifted to make q the floor.
    // For -250/100, q goes from -2 to -3 with r = 50, and the tie then returns the even -2.
    if (r < 0) {
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q % 2) != 0))
        ++q;
    return q;
}

} // namespace

Currency KosztLinii(int typ, Currency ilosc, Currency cena) {
    // The product is formed in 128 bits because two 64-bit raw values can overflow 64. Rounding
    // happens once, on the exact product: 3 x 1.235 is 370.5 grosze, which becomes 370, or 3.70.
    const __int128 iloczyn = __int128(ilosc.raw()) * __int128(cena.raw()); // in 10^-8
    // To hundredths: 10^-8 -> 10^-2 is / 10^6; the per-mille indicator divides by another 1000.
    const __int128 grosze = dzielParzyscie(iloczyn, typ == 1 ? __int128(1000000) : __int128(1000000000));
    // One grosz is 100 raw units of 10^-4.
    return Currency::fromRaw(int64_t(grosze * 100));
}

// 1.2350 is 12350 raw, or 123.5 grosze; 123 is odd, so the tie goes up to 1.24.
Currency ZaokrParzyste(Currency c) {
    return Currency::fromRaw(int64_t(dzielParzyscie(c.raw(), 100) * 100));
}

// "0" with "7" gives 7, since the first value must be above zero; the second has no such limit, so
// an empty first value with "-2" gives -2.
int JednostkaFK(const QString& bazaJednFK, const QString& jednFK) {
    bool ok = false;
    const int b = bazaJednFK.trimmed().toInt(&ok);
    if (ok && b > 0)
        return b;
    const int j = jednFK.trimmed().toInt(&ok);
    return ok ? j : 0;
}

} // namespace kalvero
