#pragma once

#include "U_Currency.h"
#include "U_DbConnection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kalvero {

// The files the accounting program sends back: its receivables and the payments it booked. Both are lines of
// ';'-ended fields; both are imported all or nothing.

// The n-th field (1-based) of a line: the text between the (n-1)-th and the n-th ';'; empty when the line has
// fewer. Text after the last ';' is no field.
QString FkField(const QString& line, int n);
// A date written YYYYMMDD; nullopt for another length, an error for 8 characters that are no date.
std::optional<QDate> FkFileDate(const QString& text);
// An amount whose first ',' and first '.' both stand for the decimal point; an error when it still is no number.
Currency FkFileAmount(const QString& text);

// The longest file read: a bigger one is refused before it is read.
constexpr qint64 FkMaxFileSize = 64LL * 1024 * 1024;
// Reads a code-page-1250 file into lines; false when it cannot be read or is too big, or when it is UTF-8 rather
// than the code page: `utf8` then tells the user so (a leading byte-order mark alone is skipped).
bool ReadFkFile(const QString& path, QStringList& lines, QString* utf8 = nullptr);

// One receivable of the receivables file, read as the columns of tblNaleznosciFK.
struct TNalezFK {
    QString nip, platnikFK, konto, nrLaczacy, nrFaktury;
    std::optional<QDate> dataFakt;
    int dniDoZapl = 0;
    std::optional<QDate> dataZaplaty;
    Currency kwota;
    QString strona, nrDowodu, nrPaczki, typ, wska, nz;
};
// Reads one line; throws EConvertError when a field cannot be read (days, amount, an 8-character date).
TNalezFK ParseNalezFK(const QString& line);

using TFkImportStatus = std::function<void(const QString&)>;

// Replaces tblNaleznosciFK with the lines whose tax number is a client's NIP_BEZ, in one transaction. Returns the
// number of rows stored; throws (after the roll-back) on any error.
int ImportNaleznosciFK(DbConnection& c, const QStringList& lines, const TFkImportStatus& status);

// One payment line of the payments file.
struct TWplataFK {
    QString nrDow;        // field 2: the payment document
    QDate data;           // field 3
    QString nip;          // field 4
    QString nrFakt;       // field 6
    Currency kwota;       // field 7
    Currency kwotaWaluty; // field 8
    QString waluta;       // field 9
    Currency kurs;        // field 10
    QString sposob;       // field 11
};
// Reads one line; throws EConvertError when the date or an amount cannot be read (an empty amount is 0).
TWplataFK ParseWplataFK(const QString& line);

// What a payments file booked, and what it found booked by an earlier reading.
struct TWplatyFK {
    DbRows protokol;             // the protocol's rows (Lp, NrFakt, SPlatnika, NIP, Kwota) of the lines booked now
    QStringList juzZaksiegowane; // the lines booked before, each "wiersz N: faktura X, kwota Y, dokument Z z dnia D"
};
// Books the payments of the file whose invoices are found, in one transaction: a header (kind W, the bank) per
// run of lines with the same document number, a line per invoice paid. A line that a payment already booked stands
// for (same document, date, bank, invoice and amount; a file read again) is listed and not booked again: as many
// lines of one kind are taken for booked as are booked. Throws (after the roll-back) on any error.
TWplatyFK ImportWplatyFK(DbConnection& c, const QStringList& lines, int nrMag, int idBanku,
                         const TFkImportStatus& status);
// What the user is told of the lines found booked before; empty when there are none.
QString KomunikatJuzZaksiegowanych(const TWplatyFK& wynik);
// The banks of a warehouse a payment file can name: ID, NrMag, Nazwa, Konto.
DbRows BankiWlasneFK(DbConnection& c, int nrMag);

} // namespace kalvero
