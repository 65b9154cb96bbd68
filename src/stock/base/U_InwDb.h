#pragma once

#include "U_DbConnection.h"
#include "U_StockDb.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kalvero {

struct DataSetDef;

// One counted line of a data-collector file.
struct TLiniaKolektora {
    int nr = 0;                // line of the file, from 1
    QString kod;               // item code or barcode
    QString ilosc;             // exact decimal text
    QString cena;              // exact decimal text, empty when none
    QString nazwa = QString(); // the item's name as the collector has it
    QString blad = QString();  // why the line was rejected; empty for a good line
};

// A data-collector file read: its good lines and, per bad line, what is wrong with it (also as the line's fields,
// for a protocol of rejected lines).
struct TPlikKolektora {
    QList<TLiniaKolektora> linie;
    QStringList bledy;
    QList<TLiniaKolektora> odrzucone;
    // What the file is known by once booked, whatever its name: the SHA-256 (lower-case hex) of what it books, its
    // lines as read (each without the blanks around it, blank lines left out, in order), so that the same lines
    // saved again by an editor with other line ends, without the last one or behind a byte-order mark are the same.
    QString skrot;
    // The SHA-256 of the file's bytes, which a booking's claim was once keyed on.
    QString skrotBajtow;
};

// The stocktaking window's calls to the database: each a fixed statement with bound values.
namespace InwDb {
// The stocktaking window's two datasets and the stock window's detail, opened by the windows on their own
// statements.
QList<DataSetDef> ZbioryDanych();
TBoundSql Wykaz(int nrMag, const QString& okres);
TBoundSql Spis(int id);
TBoundSql Rozliczenie(int nrMag, const QString& okres, int id);
// The list of the sheets of a stocktaking (ID, NrArkusza).
TBoundSql Arkusze(int id);
// The sheet lines of one item (NrArkusza, Lp, Ilosc_fakt, Cena).
TBoundSql ZnajdzIndeks(int id, int wk, const QString& indeks);
// Settlement document codes of a warehouse (KodDok, Nazwa) of direction 1 receipt or 2 issue.
TBoundSql KodyDokInw(int nrMag, int rodzaj);
// The same three read at once.
DbRows Arkusze(DbConnection& c, int id);
DbRows ZnajdzIndeks(DbConnection& c, int id, int wk, const QString& indeks);
DbRows KodyDokInw(DbConnection& c, int nrMag, int rodzaj);

// The number a new stocktaking of the warehouse and period gets: one past the highest, 1 for the first.
int NastepnyNrInw(DbConnection& c, int nrMag, const QString& okres);
int NastepnyLp(DbConnection& c, int id, const QString& nrArkusza);
// The full name of an assortment node, empty when none.
QString NazwaAsortymentu(DbConnection& c, const QVariant& asortyment);
bool IndeksIstnieje(DbConnection& c, int wk, const QString& indeks);
// The number proposed for a new document of the code in that year: one past the highest, 1 when none.
int ProponowanyNrDok(DbConnection& c, int nrMag, int kodDok, int rok);
bool NrDokZajety(DbConnection& c, int nrMag, int kodDok, int nr, int rok);

// Fills a sheet with the items to count; returns the number of lines made.
int Generuj(DbConnection& c, bool wgPartii, int id, const QString& nrArkusza, int lp, int uklad, const QVariant& wk,
            const QString& asortyment);
int KasujArkusz(DbConnection& c, int id, const QString& nrArkusza);
// The trial settlement: computes the differences again.
int Rozlicz(DbConnection& c, bool wgPartii, int id);
bool MaRozliczenie(DbConnection& c, int id);
// The final settlement with its documents, in one transaction: all of it or nothing.
void RozliczOstatecznie(DbConnection& c, int id, const QDate& data, int kodPrz, const QString& nrPrz, int kodRoz,
                        const QString& nrRoz);

// The file the collector's program leaves for a stocktaking: "InwNr<NrInw>Mag<NrMag>.txt".
QString NazwaPlikuKolektora(int nrInw, int nrMag);
// Loads the lines into a sheet, all or none; from `lp`, else after the sheet's last line.
int ImportujKolektor(DbConnection& c, int id, const QString& nrArkusza, std::optional<int> lp,
                     const QList<TLiniaKolektora>& linie);
} // namespace InwDb

// Reads a data-collector file (Windows-1250 text, one line a count: name, code, quantity, price separated by
// commas; the name may itself hold commas). The one reader of these files: the stocktaking and the document import
// both use it. Blank lines are skipped; a line without a code or with a quantity or
// price that is no plain non-negative decimal is reported, not guessed. A leading byte-order mark is skipped; a file
// that is no code-page text throws EPlikUtf8 (DecodeAnsiFile()), naming `plik`.
TPlikKolektora CzytajPlikKolektora(const QByteArray& data, const QString& plik = QString());

} // namespace kalvero
