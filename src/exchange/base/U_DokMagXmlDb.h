#pragma once

#include "U_DbConnection.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariantList>

namespace kalvero {

// The statements of the stock-document XML import that take many rows at once. Rows travel as one JSON array of
// objects keyed by the lower-case column names, read on the server into the table's own row type, so every value is
// checked by the column's own type as a bound value would be. Table and column names come from the importer's fixed
// list only.

// The columns a line of the file gives, in the order the batches carry them: its new key first.
const QStringList& XmlKolumnyLinii();
// The hash a line of the file is known by (its claim, tblZaimportowaneLinie): sha256, in hex, of its values but its
// key (in the order of XmlKolumnyLinii, without UID) as the server writes them as a jsonb object keyed by the
// lower-case names of their columns: the text the import has always hashed, so a file read in before is known.
QString XmlSkrotLinii(const QVariantList& values);
// A date and time as a line's values carry it, to the hash and to the server: yyyy-MM-ddTHH:mm:ss.
QByteArray XmlDataCzas(const QDateTime& value);
// Writes a null (as `null`, the text's own word for it), a whole number in digits or a Boolean as true or false, as
// every text the import writes them; false for any other value, which each text writes its own way.
bool XmlWartoscProsta(QByteArray& out, const QVariant& v, const char* null);

// The batch store of the lines read before the cards they need: empty, for this transaction only, its columns typed
// as the line table's.
void XmlBuforLinii(DbConnection& c);
// Adds a batch of lines to the store: COPY text rows of each line's place in the file, its hash and the values of
// XmlKolumnyLinii. Each value is read by its column's type as it arrives.
void XmlDodajPartieLinii(DbConnection& c, const QByteArray& rows);
// What XmlZapiszLinie did: the lines written, and the lines the document held already from the same file.
struct TXmlZapisaneLinie {
    int dodane = 0;
    int juzDodane = 0;
};
// Writes every stored line into document `docUid` in one statement, in file order, each line its own delivery. A
// line is known by its content (its hash) and which of the file's lines of that content it is; one the document
// holds already from an earlier reading of the file is not written again (tblZaimportowaneLinie), and a user reading
// the same file at the same moment waits for this transaction and then writes none of its lines.
TXmlZapisaneLinie XmlZapiszLinie(DbConnection& c, const QString& docUid);
// The first stored line, in file order, holding a value that a column of the line table refuses by a rule of that
// column alone (Fn_OdmowaWartosci: its own check, the guard of values): its place in the file, the column as the
// file names it and why. `nr` is 0 when no line holds one.
struct TXmlOdmowaLinii {
    int nr = 0;
    QString kolumna;
    QString powod;
};
TXmlOdmowaLinii XmlOdmowaLinii(DbConnection& c);

// Takes, for the transaction, the key of each item code (a JSON array of {"wk", "indeks"}) that no card of the
// database holds: the key the code's card takes when it is saved (sp_ZamekZapisu 'Indeks'), in the keys' own order,
// so that imports taking several never wait for each other in a ring. A card another user saves with such a code
// meanwhile is committed once its key is held, and is then found.
void XmlZajmijIndeksy(DbConnection& c, const QByteArray& json);

// Of a batch of rows given by their key columns only (a JSON array, in file order), the 1-based places of the rows
// the table lacks, each key once (its first place), in order.
QList<int> XmlBrakujaceWiersze(DbConnection& c, const QString& table, const QStringList& key, const QByteArray& json);
// Inserts a batch of rows that all carry `columns` (a JSON array, in file order). A row that another user added
// meanwhile (waited for until that user's transaction ended) is left out, as is one that repeats another unique value
// of the table. Returns the number inserted.
int XmlDodajWiersze(DbConnection& c, const QString& table, const QStringList& columns, const QByteArray& json);
// Why `table` refuses the value of its column `column` that the JSON object `json` gives (as XmlDodajWiersze takes
// it): by the column's type (a number too large for it, a text too long), in the program's words, or by a rule of
// the column alone (Fn_OdmowaWartosci); empty when the column takes it. Asked behind a savepoint of its own.
QString XmlOdmowaWartosci(DbConnection& c, const QString& table, const QString& column, const QByteArray& json);

} // namespace kalvero
