#pragma once

#include "U_DateText.h"

#include "U_DbConnection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kalvero {

// The value forms and record layouts of the files sent to the accounting program: the ';' file of "D", "R", "Z",
// "K" and "W" records, the five fixed-width files of the previous layout and the two of the payment transfer.

// A decimal as "%.Nf" would print it, rounded half away from zero, with '.' as the point; null is 0. The value is
// read from its exact text, never through binary floating point. Empty when it is no number.
QString FkDecimal(const QVariant& value, int decimals);

// What the writer noticed while building lines: fields cut to their width, separators inside a ';' field.
class TFkRemarks {
public:
    void add(const QString& text) { m_lines << text; }
    void add(const TFkRemarks& other) { m_lines << other.m_lines; }
    const QStringList& lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    QStringList m_lines;
};

enum class TFkForm {
    Text,     // as returned; null empty
    Trimmed,  // trimmed text
    Money,    // 2 decimals
    Rate,     // 4 decimals
    Quantity, // 3 decimals
    Date,
    Bool,    // "1" / "0", null false
    Integer, // the integer's digits
    Today,   // the run's date (fixed-width postings only)
};

// One field of a record.
struct TFkField {
    QString column;
    TFkForm form = TFkForm::Text;
    int width = 0;       // fixed width; 0 in the ';' file
    bool right = false;  // fixed width: right-aligned text
    bool quoted = false; // ';' file: between '"'
};

// A record type of one file: its letter (';' file) or file label (fixed width) and its fields.
struct TFkLayout {
    QString name;
    QList<TFkField> fields;
};

// The ';' file's five record types, in section order.
const TFkLayout& FkLayoutD();
const TFkLayout& FkLayoutR();
const TFkLayout& FkLayoutZ();
const TFkLayout& FkLayoutK();
const TFkLayout& FkLayoutW();
// The previous layout's five fixed-width files, and the payment transfer's two.
const TFkLayout& FkFixedPostings();
const TFkLayout& FkFixedSalesRegister();
const TFkLayout& FkFixedPurchaseRegister();
const TFkLayout& FkFixedContractors();
const TFkLayout& FkFixedIntraCommunity();
const TFkLayout& FkFixedPaymentPostings();
const TFkLayout& FkFixedPaymentContractors();

// One ';' record: the letter, then the fields. A ';' or a line break inside a text field is kept (the format has
// no escape) and listed in the remarks. `lineNo` counts from 1 within the file.
QString FkSeparatedLine(const TFkLayout& layout, const DbRow& row, int lineNo, TFkRemarks& remarks);
// One fixed-width line: every field padded to its width; a value longer than its width is cut to it, so no later
// field moves, and the cut is listed in the remarks.
QString FkFixedLine(const TFkLayout& layout, const DbRow& row, int lineNo, const QDate& today, TFkRemarks& remarks);
// The lines of one result made row by row as its rows arrive, fixed-width or ';'-separated, numbered from 1.
class TFkLineMaker {
public:
    TFkLineMaker(const TFkLayout& layout, bool fixed, const QDate& today, TFkRemarks& remarks)
        : m_layout(layout), m_fixed(fixed), m_today(today), m_remarks(remarks) {}
    QString line(const DbRow& row);

private:
    const TFkLayout& m_layout;
    bool m_fixed;
    QDate m_today;
    TFkRemarks& m_remarks;
    QList<int> m_columns; // the fields' column positions, from the first row
    int m_lineNo = 0;
};
// The lines of a whole result, fixed-width or ';'-separated.
QStringList FkLines(const TFkLayout& layout, const DbRows& rows, bool fixed, const QDate& today, TFkRemarks& remarks);

} // namespace kalvero
