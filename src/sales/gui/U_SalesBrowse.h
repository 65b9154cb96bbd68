#pragma once

#include "U_DbConnection.h"

#include <QList>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace kalvero {

// How the read-only browsers of the sales tools show one column of a procedure's result.
struct TKolumna {
    enum Format { Text, Money, Date };
    QString field;
    QString label;  // empty: the field's name
    int width = 10; // characters; 0 hides the column
    Qt::Alignment align = Qt::AlignLeft;
    Format format = Text;
};

// Fills a grid with rows: the listed columns in their order, each row's fields kept as the first cell's data
// (a QVariantMap) so that windows read a row's key and values back by name.
void WypelnijSiatke(QTableWidget* grid, const DbRows& rows, const QList<TKolumna>& cols);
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
