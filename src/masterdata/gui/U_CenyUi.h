#pragma once

#include "U_DbConnection.h"
#include "U_MyDB.h"

#include <QPair>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QObject;
class QTableWidget;
class QWidget;

namespace kalvero {

class TDataSet;
class TDataSource;
class TDataWindow;

// Small pieces the price, recipe and promotion windows share.

// A window's own read-only list over a fixed statement (a look-up's rows), opened at once; owned by `owner`.
TDataSource* MakeListSource(QObject* owner, const QString& sql, const QVariantList& params = {});
// Fills a plain table with rows, its columns laid out from `columns` and sized to their contents.
void FillTable(QTableWidget* table, const DbRows& rows, const QList<FieldSetup>& columns);
// The home currency's code.
QString WalutaKrajowa();
// Changes made outside the navigator ask first: a read-only user gets "MSGBOX_2" and false.
bool CheckWriteAccess(const QWidget* window);
// The program's connection.
DbConnection& Conn();
// A price row's net and gross prices follow each other: a typed one sets the other at the rate `vat` gives (none:
// the other is cleared), then `after` runs. `recalc` keeps the two from calling each other; a failure goes to the
// window's exception handler.
void CoupleNetAndGross(TDataSet& ds, TDataWindow& window, bool& recalc, std::function<std::optional<QString>()> vat,
                       std::function<void()> after = {});

} // namespace kalvero
