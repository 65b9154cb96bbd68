#pragma once

#include "U_Currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kalvero {

// One currency of a downloaded table: the average rate as published, for `Przelicznik` units.
struct TZorv_Waluta {
    QString Symbol; // trimmed and upper-cased
    QString Nazwa;
    int Przelicznik = 1;
    Currency Kurs;
};

// The last downloaded table of average rates.
struct TZorv_TabelaKursow {
    QByteArray Tabela; // the table's XML as downloaded
    QString NrTabeli;
    QDate Data;
    QVector<TZorv_Waluta> Waluty; // in document order
    bool pusta() const { return NrTabeli.isEmpty(); }
};

// The links of the bank's index page that may lead to a table: the targets of every "<a href" whose extension
// is "xml", in page order, without a leading "/". The page is read case-insensitively; an "<a href" without
// its closing ">" (a truncated page) ends the search. At most `limit` links are returned.
QStringList LinkiDoTabel(const QByteArray& page, int limit = 50);

// Whether a downloaded text holds a table of rates (its opening element, in any case).
bool ZawieraTabeleKursow(const QByteArray& text);

// Why a table could not be read.
enum class BladTabeli {
    Brak,        // read
    Pusta,       // no text
    Skladnia,    // not well-formed XML, or a number that cannot be read
    Niedozwolona // a document-type declaration or entity: the table is refused unread
};

// Reads a table of average rates: the number, the publication date (yyyy-mm-dd; any other form, or an invalid
// date, gives `dzisiaj`) and one entry per position in document order. The rate is a decimal with ',' or '.';
// an absent multiplier counts as 1, one that is present but no positive whole number refuses the table, as does
// a rate that is no positive number or a position without a currency code (a rate read wrong would be stored as if
// it were right). Nothing outside the text is ever read: a document-type declaration refuses the table. A text
// without the table element reads as an empty table (no number, no currencies).
BladTabeli CzytajTabeleKursow(const QByteArray& xml, const QDate& dzisiaj, TZorv_TabelaKursow& out,
                              QString* opisBledu = nullptr);

// The exact decimal text of a rate of one unit: `kurs` / `przelicznik`, up to ten decimal places (exact for the
// powers of ten the bank uses), with '.' as separator and no trailing zeros.
QString KursJednostkowy(Currency kurs, int przelicznik);

// An amount in the currency converted to the home currency at a rate for `przelicznik` units: exactly
// amount × kurs ÷ przelicznik, rounded half away from zero to four decimals.
Currency NaWaluteKrajowa(Currency kwota, Currency kurs, int przelicznik);
// An amount in the home currency converted to the currency: amount × przelicznik ÷ kurs, rounded the same way;
// 0 for a rate that is not positive.
Currency NaWaluteObca(Currency kwota, Currency kurs, int przelicznik);

// How the desktop and the lists show a rate: four decimals with ',' and '.' for thousands; " za N" follows a
// rate published for N > 1 units.
QString KursOpis(Currency kurs, int przelicznik);

// The chosen currency codes of the setting "wybrane": codes followed by ",", in any case.
QStringList WybraneZUstawienia(const QString& wybrane);
QString UstawienieZWybranych(const QStringList& kody);

} // namespace kalvero
