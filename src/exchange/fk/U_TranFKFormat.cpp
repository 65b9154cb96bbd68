/*
 * Turns database rows into the lines of the export files, guided by tables of fields.
 * FkSeparatedLine writes a record name and ';'-separated values, FkFixedLine pads each value to a
 * set width, and TFkLineMaker and FkLines do either for a whole result. Each value is fetched,
 * brought into the form its field asks for, then quoted or padded. A text that does not suit the
 * format is noted in TFkRemarks with its line number and does not stop the export. The order of
 * fields in a layout is their order in the file, so moving an entry changes the format.
 */
#include "U_TranFKFormat.h"

#include "U_DateText.h"
#include "U_TextLines.h"

#include <QDateTime>
#include <algorithm>

namespace kalvero {

namespace {

// Adds one unit in the last place of a digit string ("0999" -> "1000"); the string may grow by one digit.
QString incrementDigits(QString digits) {
    // Carries from the right: "1299" turns both nines into zeros, raises the 2 and stops at
    // "1300". When all digits are nines the loop runs out and a 1 is put in front.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            continue;
        }
        digits[i] = QChar(digits[i].unicode() + 1);
        return digits;
    }
    return QLatin1Char('1') + digits;
}

// Booleans are handled apart because QVariant would write them as "true" and "false"; a null
// becomes an empty text.
QString textOf(const QVariant& v) {
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

// These two forms carry free text, and the line builders look for separators and line breaks in
// them alone.
bool isText(TFkForm form) {
    return form == TFkForm::Text || form == TFkForm::Trimmed;
}

// The value of a field in its form, before any padding.
QString formatted(const TFkField& f, const QVariant& v, const QDate& today) {
    // There is no default branch, so a compiler with that warning on reports a TFkForm value added
    // without a case here.
    switch (f.form) {
    case TFkForm::Text:
        return textOf(v);
    case TFkForm::Trimmed:
        return textOf(v).trimmed();
    case TFkForm::Money:
        return FkDecimal(v, 2);
    case TFkForm::Rate:
        return FkDecimal(v, 4);
    case TFkForm::Quantity:
        return FkDecimal(v, 3);
    case TFkForm::Date:
        return DateText(v);
    case TFkForm::Bool:
        // A null counts as false and is written "0", not left empty.
        return !v.isNull() && v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case TFkForm::Integer:
        return textOf(v).trimmed();
    case TFkForm::Today:
        return DateText(today);
    }
    return QString();
}

// The last two values of each initializer are the right-alignment and quoting flags. Width 0 is
// for the separated layouts, which do not use it.
TFkField text(const char* column, int width = 0) {
    return {QString::fromLatin1(column), TFkForm::Text, width, false, false};
}
TFkField quoted(const char* column, TFkForm form = TFkForm::Text) {
    return {QString::fromLatin1(column), form, 0, false, true};
}
TFkField right(const char* column, int width) {
    return {QString::fromLatin1(column), TFkForm::Text, width, true, false};
}
// Numbers are aligned right; flags, dates and trimmed texts are aligned left.
TFkField of(const char* column, TFkForm form, int width = 0) {
    const bool numeric = form == TFkForm::Money || form == TFkForm::Rate || form == TFkForm::Quantity;
    return {QString::fromLatin1(column), form, numeric && width == 0 ? 0 : width, numeric || form == TFkForm::Integer,
            false};
}
// In a fixed layout 1234.5 becomes "1234.50" with 11 blanks before it, filling the 18 characters.
TFkField money(const char* column, bool fixed = false) {
    return of(column, TFkForm::Money, fixed ? 18 : 0);
}
TFkField date(const char* column, bool fixed = false) {
    return of(column, TFkForm::Date, fixed ? 10 : 0);
}

} // namespace

// Rounds on the decimal digits themselves, so no binary fraction can shift the result; halves go
// away from zero. "-0.005" with 2 decimals has the digits "000", the dropped 5 raises them to
// "001", and the result is "-0.01". A text that is no plain decimal, such as "1e5", gives an empty
// string.
QString FkDecimal(const QVariant& value, int decimals) {
    // A null is written as zero, "0.00" with two decimals.
    QString s = value.isNull() ? QStringLiteral("0") : value.toString().trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s = s.mid(1);
    }
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? s : s.left(point);
    QString fraction = point < 0 ? QString() : s.mid(point + 1);
    // Covers ".5", which becomes "0.50", and an empty text, which becomes zero.
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    for (const QString& part : {whole, fraction})
        for (QChar c : part)
            if (!c.isDigit())
                return QString();
    // The size test comes first so that fraction[decimals] exists. The first dropped digit alone
    // decides: "2.3449" with 2 decimals looks at the 4 and stays 2.34.
    const bool roundUp = fraction.size() > decimals && fraction[decimals] >= QLatin1Char('5');
    fraction = fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    // Joined without the point so that a carry can run from the decimals into the whole part.
    // "9.996" gives "999", then "1000".
    QString digits = whole + fraction;
    if (roundUp)
        digits = incrementDigits(digits);
    // Counted from the right, because the carry may have added a digit: "1000" with 2 decimals
    // splits into "10" and "00".
    whole = digits.left(digits.size() - decimals);
    fraction = digits.right(decimals);
    // Leading zeros go, but one digit stays: "007.5" becomes "7.50" and "0.5" keeps its zero.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    QString out = decimals > 0 ? whole + QLatin1Char('.') + fraction : whole;
    // A value that rounds to zero is written without a sign: zero has no side.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    // The test uses the rounded digits, so "-0.004" with 2 decimals is written "0.00".
    if (negative && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

namespace {

// The row's value of every field of a layout: by the column positions bound once per file, or by name.
QVariant fieldValue(const TFkField& f, const DbRow& row, const QList<int>* columns, qsizetype i) {
    // A Today field has no column, so it has to return before either lookup.
    if (f.form == TFkForm::Today)
        return QVariant();
    if (columns)
        return row.record().value((*columns)[i]);
    return row.value(f.column);
}

// The layout's name is the first value of the record, and ';' stands between values, with none
// after the last.
QString separatedLine(const TFkLayout& layout, const DbRow& row, const QList<int>* columns, int lineNo,
                      TFkRemarks& remarks) {
    QStringList parts{layout.name};
    for (qsizetype i = 0; i < layout.fields.size(); ++i) {
        const TFkField& f = layout.fields[i];
        // No date is passed for Today because the separated layouts have no such field; one that
        // gets it would need the date handed in here.
        QString v = formatted(f, fieldValue(f, row, columns, i), QDate());
        // The value is written unchanged and only noted, so the remark is the user's sign that the
        // record will not split as expected.
        if (isText(f.form) &&
            (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n'))))
            remarks.add(QStringLiteral("Rekord %1 nr %2: pole %3 zawiera znak ';' lub koniec wiersza")
                            .arg(layout.name)
                            .arg(lineNo)
                            .arg(f.column));
        if (f.quoted)
            v = QLatin1Char('"') + v + QLatin1Char('"');
        parts << v;
    }
    return parts.join(QLatin1Char(';'));
}

// Every field fills exactly its width, so all lines of a layout have the same length and a reader
// can cut them by position.
QString fixedLine(const TFkLayout& layout, const DbRow& row, const QList<int>* columns, int lineNo, const QDate& today,
                  TFkRemarks& remarks) {
    QString line;
    for (qsizetype i = 0; i < layout.fields.size(); ++i) {
        const TFkField& f = layout.fields[i];
        QString v = formatted(f, fieldValue(f, row, columns, i), today);
        // A line break inside a field would split the record in two: it becomes a blank, and is listed.
        if (isText(f.form) && (v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n')))) {
            // Done before the width check, which has to measure the text as it will be written.
            v = SplitTextLines(v).join(QLatin1Char(' '));
            remarks.add(QStringLiteral("Plik %1, wiersz %2: koniec wiersza w polu %3 zastąpiony spacją")
                            .arg(layout.name)
                            .arg(lineNo)
                            .arg(f.column));
        }
        // The check applies to all forms, amounts included. The remark is made before the cut so
        // that it shows the whole value, and the value goes in last so that a '%' in it is not
        // taken for a placeholder.
        if (v.size() > f.width) {
            remarks.add(QStringLiteral("Plik %1, wiersz %2: pole %3 obcięte do %4 znaków (\"%5\")")
                            .arg(layout.name)
                            .arg(lineNo)
                            .arg(f.column)
                            .arg(f.width)
                            .arg(v));
            v = v.left(f.width);
        }
        line += f.right ? v.rightJustified(f.width, QLatin1Char(' ')) : v.leftJustified(f.width, QLatin1Char(' '));
    }
    return line;
}

} // namespace

// For a single line: columns are looked up by name, and the caller supplies the line number used
// in remarks.
QString FkSeparatedLine(const TFkLayout& layout, const DbRow& row, int lineNo, TFkRemarks& remarks) {
    return separatedLine(layout, row, nullptr, lineNo, remarks);
}

QString FkFixedLine(const TFkLayout& layout, const DbRow& row, int lineNo, const QDate& today, TFkRemarks& remarks) {
    return fixedLine(layout, row, nullptr, lineNo, today, remarks);
}

// One maker serves one result. The positions found at the first row are used for all later rows,
// so rows with another column order would be read from the wrong places.
QString TFkLineMaker::line(const DbRow& row) {
    // Every row of a result has the same columns: their positions are looked up at the first.
    if (m_lineNo == 0) {
        for (const TFkField& f : m_layout.fields) {
            // Today gets -1 as a placeholder, so that m_columns keeps the same indexes as the
            // layout's fields.
            const int i = f.form == TFkForm::Today ? -1 : row.record().indexOf(f.column);
            if (i < 0 && f.form != TFkForm::Today)
                row.value(f.column); // names the missing column in its error
            m_columns << i;
        }
    }
    // Raised before the line is built: remarks count from 1, and the column lookup above does not
    // run again.
    ++m_lineNo;
    return m_fixed ? fixedLine(m_layout, row, &m_columns, m_lineNo, m_today, m_remarks)
                   : separatedLine(m_layout, row, &m_columns, m_lineNo, m_remarks);
}

// Makes its own maker, so line numbers start at 1 for each call; remarks are added to the caller's
// collection.
QStringList FkLines(const TFkLayout& layout, const DbRows& rows, bool fixed, const QDate& today, TFkRemarks& remarks) {
    TFkLineMaker maker(layout, fixed, today, remarks);
    QStringList lines;
    lines.reserve(rows.size());
    for (const DbRow& row : rows)
        lines << maker.line(row);
    return lines;
}

// Built at the first call and kept for the whole run, so the reference stays valid and a line
// maker can use it for any number of rows. Each name must be a column of the rows passed in; a
// missing one raises an error at the first row.
const TFkLayout& FkLayoutD() {
    static const TFkLayout l{QStringLiteral("D"),
                             {text("Konto"),
                              of("Strona", TFkForm::Bool),
                              quoted("Opis"),
                              money("Kwota"),
                              money("KwotaDewiz"),
                              text("NrDokumentu"),
                              text("NrFaktury"),
                              text("Typ"),
                              date("DataWystawienia"),
                              date("DataSprzedazy"),
                              date("TerminZaplaty"),
                              text("NrFakturyK"),
                              date("DataWystawieniaK"),
                              date("DataSprzedazyK"),
                              of("Kurs", TFkForm::Rate),
                              text("Waluta"),
                              text("NrTabeli"),
                              date("DzienTabeli"),
                              text("SOdbiorcy"),
                              text("SPlatnika"),
                              text("SposobZaplaty"),
                              text("IDKontrahenta")}};
    return l;
}

// Ends with NrRej, which the fixed-width sales register does not have.
const TFkLayout& FkLayoutR() {
    static const TFkLayout l{QStringLiteral("R"),
                             {text("NrFaktury"), text("Typ"), date("DataWystawienia"), date("DataSprzedazy"),
                              date("TerminZaplaty"), text("NrFakturyK"), date("DataWystawieniaK"),
                              date("DataSprzedazyK"), text("VAT"), money("KwotaNetto"), money("KwotaVat"),
                              text("Waluta"), text("SOdbiorcy"), text("SPlatnika"), text("SposobZaplaty"),
                              text("NrRej")}};
    return l;
}

// Has the same columns in the same order as FkFixedPurchaseRegister; a change to one layout
// usually concerns the other.
const TFkLayout& FkLayoutZ() {
    static const TFkLayout l{QStringLiteral("Z"),
                             {text("NrFaktury"), date("DataWystawienia"), date("DataWplywu"), text("SposobZaplaty"),
                              date("TerminZaplaty"), money("KwotaZapl"), money("Kwota"), text("StawkaVAT"),
                              money("Vat"), text("GrupaVAT"), text("SOdbiorcy"), text("SPlatnika"), text("PZ"),
                              text("Miesiac"), text("Typ")}};
    return l;
}

// All but the two leading numbers are trimmed, and the name, town and street are put in quotes.
const TFkLayout& FkLayoutK() {
    static const TFkLayout l{QStringLiteral("K"),
                             {text("SOdbiorcy"), text("SPlatnika"), of("NIPPl", TFkForm::Trimmed),
                              of("REGONPl", TFkForm::Trimmed), quoted("NazwaPl", TFkForm::Trimmed),
                              of("KodPocztowyPl", TFkForm::Trimmed), quoted("MiastoPl", TFkForm::Trimmed),
                              quoted("UlicaPl", TFkForm::Trimmed)}};
    return l;
}

// Quantities have three decimals and the value two; the triangular-transaction flag is written as
// 1 or 0.
const TFkLayout& FkLayoutW() {
    static const TFkLayout l{QStringLiteral("W"),
                             {of("WP", TFkForm::Integer), of("TransakcjaTrojstronna", TFkForm::Bool), text("NrFaktury"),
                              date("DataWystawienia"), text("KodWarunkowDostaw"), text("KodTransakcjiWewn"),
                              text("KodRodzajuTransportu"), text("IDKontrahenta"), text("IDKraju"), text("KodPCN"),
                              quoted("Opis"), text("IDKrajuPochTowaru"), text("JM"), of("IloscKg", TFkForm::Quantity),
                              of("IloscJm", TFkForm::Quantity), money("Wartosc")}};
    return l;
}

namespace {

// Works on a copy and changes the width alone, so the form and the right alignment set by of()
// remain.
TFkField fixed(TFkField f, int width) {
    f.width = width;
    return f;
}

} // namespace

// The columns of FkLayoutD plus the day of the export after DzienTabeli. In the fixed layouts the
// name is not written to the file; it appears in remarks only.
const TFkLayout& FkFixedPostings() {
    static const TFkLayout l{QStringLiteral("księgowań"),
                             {text("Konto", 18),
                              of("Strona", TFkForm::Bool, 1),
                              text("Opis", 100),
                              money("Kwota", true),
                              money("KwotaDewiz", true),
                              text("NrDokumentu", 30),
                              text("NrFaktury", 30),
                              text("Typ", 10),
                              date("DataWystawienia", true),
                              date("DataSprzedazy", true),
                              date("TerminZaplaty", true),
                              text("NrFakturyK", 30),
                              date("DataWystawieniaK", true),
                              date("DataSprzedazyK", true),
                              fixed(of("Kurs", TFkForm::Rate), 18),
                              text("Waluta", 3),
                              text("NrTabeli", 10),
                              date("DzienTabeli", true),
                              of("", TFkForm::Today, 10),
                              right("SOdbiorcy", 6),
                              right("SPlatnika", 6),
                              text("SposobZaplaty", 30),
                              text("IDKontrahenta", 6)}};
    return l;
}

// Texts longer than their width are cut by fixedLine, so these numbers are part of the file
// format: VAT keeps 2 characters and Waluta 3.
const TFkLayout& FkFixedSalesRegister() {
    static const TFkLayout l{QStringLiteral("rejestru sprzedaży"),
                             {text("NrFaktury", 30), text("Typ", 10), date("DataWystawienia", true),
                              date("DataSprzedazy", true), date("TerminZaplaty", true), text("NrFakturyK", 30),
                              date("DataWystawieniaK", true), date("DataSprzedazyK", true), text("VAT", 2),
                              money("KwotaNetto", true), money("KwotaVat", true), text("Waluta", 3),
                              right("SOdbiorcy", 6), right("SPlatnika", 6), text("SposobZaplaty", 30)}};
    return l;
}

// GrupaVAT is one character wide; a longer code loses the rest and is listed in the remarks.
const TFkLayout& FkFixedPurchaseRegister() {
    static const TFkLayout l{QStringLiteral("rejestru zakupu"),
                             {text("NrFaktury", 30), date("DataWystawienia", true), date("DataWplywu", true),
                              text("SposobZaplaty", 30), date("TerminZaplaty", true), money("KwotaZapl", true),
                              money("Kwota", true), text("StawkaVAT", 2), money("Vat", true), text("GrupaVAT", 1),
                              right("SOdbiorcy", 6), right("SPlatnika", 6), text("PZ", 20), text("Miesiac", 2),
                              text("Typ", 10)}};
    return l;
}

// The texts are not trimmed here, unlike in FkLayoutK, so blanks around a value count towards its
// width.
const TFkLayout& FkFixedContractors() {
    static const TFkLayout l{QStringLiteral("kontrahentów"),
                             {right("SOdbiorcy", 6), right("SPlatnika", 6), text("NIPPl", 30), text("REGONPl", 30),
                              text("NazwaPl", 255), text("KodPocztowyPl", 10), text("MiastoPl", 40),
                              text("UlicaPl", 50)}};
    return l;
}

// The same columns as FkLayoutW, with both quantities widened to 18 like the amounts.
const TFkLayout& FkFixedIntraCommunity() {
    static const TFkLayout l{QStringLiteral("obrotów wewnątrzwspólnotowych"),
                             {of("WP", TFkForm::Integer, 1), of("TransakcjaTrojstronna", TFkForm::Bool, 1),
                              text("NrFaktury", 30), date("DataWystawienia", true), text("KodWarunkowDostaw", 3),
                              text("KodTransakcjiWewn", 2), text("KodRodzajuTransportu", 2), right("IDKontrahenta", 6),
                              text("IDKraju", 3), text("KodPCN", 8), text("Opis", 100), text("IDKrajuPochTowaru", 3),
                              text("JM", 4), fixed(of("IloscKg", TFkForm::Quantity), 18),
                              fixed(of("IloscJm", TFkForm::Quantity), 18), money("Wartosc", true)}};
    return l;
}

// Widths add up to 139 characters: Konto takes positions 1 to 18, Strona 19, NrWyciagu 20 to 49,
// and so on.
const TFkLayout& FkFixedPaymentPostings() {
    static const TFkLayout l{QStringLiteral("księgowań zapłat"),
                             {text("Konto", 18), of("Strona", TFkForm::Bool, 1), text("NrWyciagu", 30),
                              date("DataWyciagu", true), text("NrFaktury", 20), text("Typ", 10),
                              date("DataWystawienia", true), date("TerminZaplaty", true), money("KwotaZaplaty", true),
                              right("SOdbiorcy", 6), right("SPlatnika", 6)}};
    return l;
}

// Same columns as FkFixedContractors but other widths, for example 80 instead of 255 for the name
// and 30 instead of 10 for the postal code, so the two cannot be swapped.
const TFkLayout& FkFixedPaymentContractors() {
    static const TFkLayout l{QStringLiteral("kontrahentów zapłat"),
                             {right("SOdbiorcy", 6), right("SPlatnika", 6), text("NIPPl", 30), text("REGONPl", 30),
                              text("NazwaPl", 80), text("KodPocztowyPl", 30), text("MiastoPl", 30),
                              text("UlicaPl", 30)}};
    return l;
}

} // namespace kalvero
