#pragma once

#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

namespace kalvero {

// Why a whole date cannot be a field's (outside the accounting period, say), in the words after the field's caption;
// empty when it can.
using TDateCheck = std::function<QString(const QDate&)>;
// The check of a document's date against the session's accounting period (from a week before its start when
// `weekBefore`): every date field a document is dated by takes it, whatever kind of field it is.
TDateCheck PeriodCheck(bool weekBefore = false);

// A date typed as the document windows take it: the program's form ("15-12-2026", "5-1-2027") or the database's
// ("2026-12-20"), read whole when the edit is left and shown again in the program's form; any other text is
// refused in the user's words and stays typed to be corrected, while the field keeps the last date it read. The
// button beside it opens a calendar. Where no date is a value too (`setAllowEmpty`), an empty edit holds none.
class TDateField : public QWidget {
    Q_OBJECT
public:
    explicit TDateField(const QDate& date = QDate(), QWidget* parent = nullptr);
    explicit TDateField(QWidget* parent) : TDateField(QDate(), parent) {}
    // A field that may stay empty (an open end of a period), named `objectName` and refusing as `label`.
    static TDateField* optional(const QString& objectName, const QString& label);

    // The last date read; invalid when the field holds none.
    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    // The caption the refusal names ("Na dzień").
    void setFieldLabel(const QString& label) { m_label = label; }
    QString fieldLabel() const { return m_label; }
    void setAllowEmpty(bool allow) { m_allowEmpty = allow; }
    // A whole date the check refuses is refused as text that is no date is, and the field keeps its last date.
    void setCheck(TDateCheck check) { m_check = std::move(check); }
    // The words refusing what the edit holds now; empty when it holds a date (or nothing, where that is allowed).
    QString refusal() const;
    // Shows the refusal of the typed text, if any, and keeps the focus on it; false when refused.
    bool confirm();
    QLineEdit* edit() const { return m_edit; }
    QToolButton* calendarButton() const { return m_button; }
    void setReadOnly(bool readOnly);

signals:
    // A whole date typed, set or picked; while one is typed over another it follows every whole date on the way.
    void dateChanged(const QDate& date);
    // The user is done: the edit left (or Enter pressed) holding a date, or a day picked in the calendar.
    void dateEntered(const QDate& date);

private:
    void typed();
    void finished();
    void showCalendar();
    void take(const QDate& date);

    QLineEdit* m_edit;
    QToolButton* m_button;
    QDate m_date;
    QString m_label;
    bool m_allowEmpty = false;
    TDateCheck m_check;
};

// The date a plain edit holds, read as the date field reads it (so the edit must carry no input mask, which would
// refuse "5-1-2027" and "2026-12-20"): an invalid date for an empty edit when `emptyAllowed`; nullopt for any other
// text, and for a date `check` refuses, after the refusal naming `label` is shown, the text kept and the focus put
// back on the edit.
std::optional<QDate> ReadTypedDate(QLineEdit* edit, const QString& label, bool emptyAllowed,
                                   const TDateCheck& check = {});

} // namespace kalvero
