#pragma once

#include "U_Currency.h"

#include <QString>

namespace kalvero {

// The definable sales-document printouts: a fixed body between an RTF header and footer that the firm edits
// ("<type>_H_<template>.rtf", "<type>_F_<template>.rtf" in the warehouse's template folder). One form configured
// per member: TR_FakturaD_1 (with VAT summary), TR_FakturaD_5 (EU buyers), TR_FakturaD_2 (compact columns),
// TR_FakturaD_4 (bill) and TR_FakturaD_3 (bill or decision, values only).
void RegisterDefinableInvoices();

// The amount-due memo: "<wording>: <|amount|> <currency> (<amount in words>)", the wording "Do zapłaty", or for a
// correction "Obciązamy Was" (amount >= 0) / "Uznajemy Was".
QString AmountDueText(bool correction, Currency amount, const QString& currency);

} // namespace kalvero
