#pragma once

#include "U_FiscalState.h"

#include <QString>
#include <functional>

class QWidget;

namespace kalvero {

// The plain message boxes of the fiscal printer (caption, icon, OK or Yes/No), owned by `owner` or by none.
// A question answers true for Yes; a message always answers true.
bool FiscalMessageBox(QWidget* owner, const QString& caption, const FiscalMessage& message, bool question = false);

// Tests answer the boxes through this hook instead of a blocking box; it gets what would be shown.
using FiscalBoxHook = std::function<bool(const QString& caption, const QString& text, FiscalIcon icon, bool question)>;
void SetFiscalBoxHook(FiscalBoxHook hook);

} // namespace kalvero
