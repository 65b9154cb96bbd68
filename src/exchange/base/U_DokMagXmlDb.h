#pragma once

#include "U_DbConnection.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace kalvero {

// The statements of the stock-document XML import that take many rows at once. Rows travel as one JSON array of
// objects keyed by the lower-case column names, read on the server into the table's own row type, so every value is
// checked by the column's own type as a bound value would be. Table and column names come from the importer's fixed
// list only.

// The batch store of the lines read before the cards they need: empty, for this transaction only.
void XmlBuforLinii(DbConnection& c);
// Adds batch `partia` (a JSON array of lines, in file order) to the store.
void XmlDodajPartieLinii(DbConnection& c, int partia, const QByteArray& json);
// What XmlZapiszLinie did: the lines written, and the lines the document held already from the same file.
struct TXmlZapisaneLinie {
    int dodane = 0;
    int juzDodane = 0;
};
// Writes every stored line into document `docUid` in one statement, in file order, each line its own delivery. A
// line is known by its content (its values but its new key) and which of the file's lines of that content it is; one
// the document holds already from an earlier reading of the file is not written again (tblZaimportowaneLinie), and a
// user reading the same file at the same moment waits for this transaction and then writes none of its lines.
TXmlZapisaneLinie XmlZapiszLinie(DbConnection& c, const QString& docUid);

// Of a batch of rows given by their key columns only (a JSON array, in file order), the 1-based places of the rows
// the table lacks, each key once (its first place), in order.
QList<int> XmlBrakujaceWiersze(DbConnection& c, const QString& table, const QStringList& key, const QByteArray& json);
// Inserts a batch of rows that all carry `columns` (a JSON array, in file order). A row that another user added
// meanwhile (waited for until that user's transaction ended) is left out, as is one that repeats another unique value
// of the table. Returns the number inserted.
int XmlDodajWiersze(DbConnection& c, const QString& table, const QStringList& columns, const QByteArray& json);

} // namespace kalvero
