#pragma once

#include "U_DbConnection.h"
#include "U_MyDB.h"

#include <QList>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace kalvero {

// The formats of the browsers' money and date columns.
const QString kKwota = QStringLiteral("0.00");
const QString kData = QStringLiteral("dd-mm-yyyy");

// Fills a grid with rows: the listed columns in their order, each row's fields kept as the first cell's data
// (a QVariantMap) so that windows read a row's key and values back by name. Texts are shown trimmed.
void WypelnijSiatke(QTableWidget* grid, const DbRows& rows, const QList<FieldSetup>& cols);
// Shows the column `column` of a filled grid, which holds kinds of sales documents, by the names the sales windows
// give them ("Faktura Vat" for "FaVat"); the rows' kept data keep the codes.
void NazwijTypyDokSprz(QTableWidget* grid, int column);
// The value of a field in a grid's row (from the kept data); invalid for a row out of range.
QVariant WartoscWiersza(const QTableWidget* grid, int row, const QString& field);
// A read-only, row-selecting grid of the browsers.
QTableWidget* SiatkaPrzegladu(const QString& objectName);

// The client search by name of the sales windows: the clients whose name, town, street or NIP holds the text typed in
// `nazwa` fill `lista` (each shown as `opis` words it, its number as the item's data), which takes the edit's place
// and drops down; `idOdbiorcy` is cleared first. An empty text does nothing; no client found leaves the edit shown.
void KlienciZNazwy(DbConnection& c, QLineEdit* nazwa, QLineEdit* idOdbiorcy, QComboBox* lista,
                   const std::function<QString(const DbRow&)>& opis);

} // namespace kalvero
