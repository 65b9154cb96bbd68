#pragma once

#include "U_DbConnection.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kalvero {

class TZorv_ImportFromXML;

// One element of a partner's order file: a header value (line 0, read by its path from the root) or a line field
// (line 1, read by its last name inside each order line), with its label for the log.
struct TF_DocToImportItem {
    int line;
    QString path;
    QString label;
};
const QList<TF_DocToImportItem>& OrderImportPaths();

// A date of the file: "yyyy-MM-dd hh:mm" (any separators, 'T' too), "yyyy-MM-dd" or "yyyyMMdd"; an empty text is
// now. Anything else, or parts that make no date, give nothing.
std::optional<QDateTime> ParseEdiDate(const QString& text);

// The order read from a file: the twelve header values by path and the ten fields of each line.
struct TEdiOrder {
    QList<QPair<QString, QString>> header;
    QList<QList<QPair<QString, QString>>> lines;
    QString HeaderValue(const QString& path) const;
    QString LineValue(int line, const QString& field) const;
};
QString LabelOfPath(const QString& path);

// Reads the order from a loaded file, logging what it reads; false without an order number or without any line.
bool ParseOrder(const TZorv_ImportFromXML& xml, TEdiOrder& order, QStringList& log);

// What the import needs from the program: where the order goes, how to ask about a quantity that is no whole
// number of packs (the answer is the quantity to write) and how to tell a skipped line.
struct TOrderImportContext {
    int nrMag = 0;
    int kodDok = 0;
    std::function<QString(const QString& ilosc, const QString& up, const QString& down)> askRounding;
    std::function<void(const QString& text)> message;
};

// Result of writing one order.
struct TOrderSaveResult {
    enum Kind { Written = 0, Error = 1, Exists = 2 } kind = Error;
    QString uid;
    QString error;
};

// Writes the order in one transaction: refused when the client's order number is already stored for that delivery
// point; a line with a price or quantity that is no number is left out after its message; any database error leaves
// nothing written.
TOrderSaveResult SaveOrder(DbConnection& c, const TEdiOrder& order, const TOrderImportContext& ctx);

// Reads, checks and writes one file; the error text, empty when the order was written. `uid` gets the new order.
QString ImportOrderFile(DbConnection& c, const QString& path, const TOrderImportContext& ctx, QStringList& log,
                        QString* uid = nullptr);

// Moves the file into the "zrobione" folder beside it, replacing a file of that name there; false when it stays.
bool MoveToDone(const QString& path);

// A quantity or price of the file as an exact decimal with '.', or nothing when it is no number.
std::optional<QString> EdiNumber(const QString& text);

} // namespace kalvero
