#pragma once

#include "U_Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kalvero {

// How a receipt line's values become the texts the printer takes: numbers with a point as the decimal separator.

// A quantity as the program writes the number, with a point: "2.500" and "2,5" both give "2.5".
QString FiscalQuantityText(const QString& quantity);
// An amount rounded half up to the grosz with exactly two decimals: 12.345 gives "12.35".
QString FiscalAmountText(Currency amount);
// The whole-percent VAT rate of a line's VAT text; 0 when it is no whole number ("zw").
int FiscalVatRate(const QString& vat);
// The name as the printer takes it: its first 38 characters.
QString FiscalLineName(const QString& name);
// "Dokument %s nr %d, mag nr %d".
QString FiscalDocumentDescription(const QString& typ, int nrDokumentu, int nrMag);
// The text inside apostrophes of a document key as callers pass it ("'{...}'" or "{...}"), trimmed.
QString FiscalDocumentKey(const QString& uid);

// The record of a failed print in the print log "dfprintlog.txt" of `folder`: the date and time and the login,
// a rule of 31 minus signs, the window's log lines, and an empty line. Nothing is written when the folder does
// not exist. False when nothing was written.
QString PrintLogFileName();
QString PrintLogRecord(const QDateTime& when, const QString& login, const QStringList& logLines);
bool AppendPrintLog(const QString& folder, const QDateTime& when, const QString& login, const QStringList& logLines);

} // namespace kalvero
