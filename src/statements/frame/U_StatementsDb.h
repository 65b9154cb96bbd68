#pragma once

#include "U_DbConnection.h"
#include "U_ReportEngine.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <utility>
#include <vector>

namespace kalvero::statements {

// The look-ups of the statements' headers and memo lines, each bound; an empty optional when there is no row.
std::optional<QString> OwnFirmName(DbConnection& c);
struct TWarehouseRow {
    int nrMag = 0;
    QString nazwa, nazwaFirmy, ulica, kodPocztowy, miasto, nip;
};
std::optional<TWarehouseRow> Warehouse(DbConnection& c, int nrMag);
std::optional<QString> CardFileName(DbConnection& c, int wk);
std::optional<QString> ClientStatusText(DbConnection& c, const QString& symbol);
std::optional<QString> MarketSegmentName(DbConnection& c, const QString& symbol);
std::optional<QString> ClientName(DbConnection& c, int id);
std::optional<QString> RepresentativeName(DbConnection& c, const QString& id);
std::optional<QString> RouteName(DbConnection& c, int nr);
std::optional<QString> AssortmentPathName(DbConnection& c, int id);
// The item groups (bit, description) in the order of their bits.
std::vector<std::pair<int, QString>> ItemGroups(DbConnection& c);

// The own firm's name and its address "postal code town, street" (client 1).
std::optional<std::pair<QString, QString>> OwnFirmNameAndAddress(DbConnection& c);
// A client's name and town.
std::optional<std::pair<QString, QString>> ClientNameAndTown(DbConnection& c, int id);

// Runs a report routine by name with its typed arguments and returns its rows for the engine.
report::TReportTable RunRoutine(DbConnection& c, const QString& name, const QVariantList& args);

} // namespace kalvero::statements
