#pragma once

#include "U_DateField.h"

#include <QDate>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <utility>

namespace kalvero::test {

// Types `text` into a date field as a user does: everything selected and deleted, the keys, then Enter.
inline void TypeIntoDate(TDateField* f, const QString& text) {
    f->edit()->setFocus();
    f->edit()->selectAll();
    QTest::keyClick(f->edit(), Qt::Key_Delete);
    QTest::keyClicks(f->edit(), text);
    QTest::keyClick(f->edit(), Qt::Key_Return);
}

// The forms of a date the program reads, each with the date it reads: its own with one-digit day and month, and
// the database's.
inline const std::pair<const char*, QDate> kReadDates[] = {
    {"15-12-2026", QDate(2026, 12, 15)},
    {"5-1-2027", QDate(2027, 1, 5)},
    {"2026-12-20", QDate(2026, 12, 20)},
};

// Texts that are no date in the program's forms: cut short, a day the month lacks, other separators, a two-digit
// year, a word.
inline const char* const kRefusedDates[] = {"16-12--", "31-02-2026", "15.12.2026", "15-12-26", "jutro"};

// The refusal of `typed` in the field captioned `label`, as the user reads it.
inline QString RefusedDateText(const QString& label, const QString& typed) {
    return QStringLiteral("Pole \"%1\": \"%2\" nie jest prawidłową datą (dd-mm-rrrr)").arg(label, typed);
}

} // namespace kalvero::test
