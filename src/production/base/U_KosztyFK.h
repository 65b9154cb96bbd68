#pragma once

#include "U_Currency.h"
#include "U_DbConnection.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kalvero {

// A formula of a cost-transfer algorithm that cannot be evaluated: malformed, or naming an account the accounting
// database does not know. The text is what the user reads.
class EAlgorytmFK : public std::runtime_error {
public:
    explicit EAlgorytmFK(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString message() const { return m_text; }

private:
    QString m_text;
};

// Turnovers of the accounts matching one account mask over one period: debit and credit turnovers and the debit and
// credit balances (summed per account: what is left on the debit or the credit side).
struct TObrotyFK {
    Currency wn, ma, saldoWn, saldoMa;
};

// The turnovers of a mask; nullopt when no account matches the mask at all.
using TZrodloObrotowFK = std::function<std::optional<TObrotyFK>(const QString& maska)>;

// Evaluates a formula: Wn(mask), Ma(mask), SaldoWn(mask), SaldoMa(mask), decimal numbers (point or comma), + - * /
// and parentheses. Exact decimal arithmetic (products and quotients to four decimals). Throws EAlgorytmFK.
Currency LiczAlgorytmFK(const QString& formula, const TZrodloObrotowFK& zrodlo);

// An account mask as a LIKE pattern: "*" any run, "?" one character, the rest literal; a mask without wildcards
// matches the account itself and its sub-accounts ("501" matches "501" and "501-01").
QStringList WzorceMaskiKonta(const QString& maska);

// The accounting database: a database of the same server holding the account-turnover table fkObrotyKont (JK unit,
// Konto, DataOd, DataDo, Wn, Ma) and the units table fkJednostki (JK, Nazwa).
class TBazaFK {
public:
    // The server's databases the login can reach that hold the turnover table, by name.
    static QStringList ListaBaz(DbConnection& glowna);
    // Opens a database from that list on the main connection's server and login; throws EAlgorytmFK for a name
    // that is not on it.
    static std::unique_ptr<TBazaFK> Otworz(DbConnection& glowna, const QString& nazwa);
    // Creates the two tables in an empty database (for a new accounting database and the tests).
    static void UtworzTabele(DbConnection& c);

    DbRows Jednostki(); // JK, Nazwa
    std::optional<TObrotyFK> Obroty(int jk, const QDate& od, const QDate& doDnia, const QString& maska);
    DbConnection& Conn() { return *m_conn; }

private:
    std::unique_ptr<DbConnection> m_conn;
};

// The period a calculation takes its FK costs from: TypFK 0 the accounting period before the one of the calculation
// date, 1 the one of the calculation date, 2 from the start of the period of DataFK up to DataFK.
struct TOkresFK {
    QDate od, doDnia;
};
TOkresFK OkresFK(DbConnection& glowna, int typFK, const QDate& dataK, const QDate& dataFK);

// Recalculates the lines of one overhead type (5, 7, 9) of a calculation: every algorithm line of the calculation's
// set and type evaluated for the FK unit and period, then written by the database with the type's indicator.
// `fk` may be null when the set has no lines of the type. Throws EAlgorytmFK or EDatabaseError.
void PrzeliczKosztyFK(DbConnection& glowna, TBazaFK* fk, int nr, bool tylkoNowy, int jk, int typ);

// The cost of a calculation line, to the grosz with a tie going to the even grosz: raw materials (type 1) quantity x
// price, overheads (5, 7, 9) the FK cost x the per-mille indicator / 1000.
Currency KosztLinii(int typ, Currency ilosc, Currency cena);
// A value rounded to the grosz with a tie going to the even grosz.
Currency ZaokrParzyste(Currency c);

// The per-user FK unit: "BazaJednFK" when it is a number above 0, else "JednFK" when it is a number, else 0.
int JednostkaFK(const QString& bazaJednFK, const QString& jednFK);

} // namespace kalvero
