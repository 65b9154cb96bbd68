#pragma once

#include "U_DbConnection.h"

#include <QString>
#include <optional>

namespace kalvero::statements {

// The name of an item of a card file (the code compared without case), bound; empty optional without the item.
std::optional<QString> ItemName(DbConnection& c, int wk, const QString& indeks);

} // namespace kalvero::statements
