#pragma once

#include "U_DateField.h"

#include <QDate>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace kalvero::test {

// Types `text` into a date's edit as a user does: everything selected and deleted, the keys, then Enter.
inline void TypeIntoDate(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

inline void TypeIntoDate(TDateField* f, const QString& text) {
    TypeIntoDate(f->edit(), text);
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

// Types each accepted form and each refused text into `edit`, the date field captioned `label`. An accepted form
// is taken with nothing said and shown back in the program's form, and `read` checks what the window made of its
// date; a refused text is said once in the field's words and stays typed, and `refused` checks that the window
// kept what it had. `said` is where the test collects what the program tells the user.
inline void CheckTypedDates(QLineEdit* edit, const QString& label, QStringList& said,
                            const std::function<void(const char* typed, QDate read)>& read,
                            const std::function<void(const char* bad)>& refused) {
    for (const auto& [typed, date] : kReadDates) {
        said.clear();
        TypeIntoDate(edit, QString::fromLatin1(typed));
        EXPECT_TRUE(said.isEmpty()) << label.toStdString() << " " << typed << ": " << said.join(u'|').toStdString();
        EXPECT_EQ(edit->text(), date.toString(QStringLiteral("dd-MM-yyyy"))) << label.toStdString() << " " << typed;
        read(typed, date);
    }
    for (const char* bad : kRefusedDates) {
        said.clear();
        TypeIntoDate(edit, QString::fromLatin1(bad));
        ASSERT_EQ(said.size(), 1) << label.toStdString() << " " << bad;
        EXPECT_EQ(said.first(), RefusedDateText(label, QString::fromLatin1(bad)));
        EXPECT_EQ(edit->text(), QString::fromLatin1(bad)) << label.toStdString() << ": the typed text stays";
        refused(bad);
    }
}

} // namespace kalvero::test
