#pragma once

#include "U_DbConnection.h"

#include <functional>

namespace kalvero {

// Runs a fixed SQL text with '?' placeholders bound to `args` and hands its rows to `row` one by one as they arrive,
// none kept: a result of any size is read in the memory of one row. Never tried again (rows were handed on); a
// failure after some rows throws the database's error like one before them.
void ForEachRow(DbConnection& c, const QString& sql, const QVariantList& args,
                const std::function<void(const DbRow&)>& row);

} // namespace kalvero
