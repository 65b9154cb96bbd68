/*
 * Joins a line edit and a calendar button into one date field. Typing goes through typed, which
 * quietly takes acceptable dates; leaving the edit or picking a day goes through finished, which
 * either shows the refusal or rewrites the text and emits dateEntered. Changes of the held date
 * pass through take, so dateChanged fires only when the date differs. ReadTypedDate applies
 * similar rules to a plain edit that holds no date of its own.
 */
#include "U_DateField.h"

#include "U_DataSet.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_SysExceptions.h"
#include "U_TypedDate.h"
#include "U_WinManager.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace kalvero {

TDateCheck PeriodCheck(bool weekBefore) {
    // The period is consulted each time a date is checked, not when the check is made.
    return [weekBefore](const QDate& d) { return PeriodRefusal(weekBefore, d); };
}

TDateField::TDateField(const QDate& date, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)), m_date(date) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_edit->setObjectName(QStringLiteral("Edit"));
    m_edit->setText(DateText(m_date));
    // Wide enough for "15-12-2026" in any font the desktop gives.
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    m_button->setObjectName(QStringLiteral("Calendar"));
    m_button->setArrowType(Qt::DownArrow);
    // Clicking the button leaves the focus in the edit, so the click alone does not count as
    // leaving it.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolTip(QStringLiteral("Kalendarz"));
    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // textEdited fires for the user's typing only, so the setText calls in this class do not come
    // back through typed.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { typed(); });
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { finished(); });
    connect(m_button, &QToolButton::clicked, this, [this] { showCalendar(); });
}

// Sets the date without asking the check and without dateEntered. The text is written first, so a
// slot of dateChanged already sees both in step.
void TDateField::setDate(const QDate& date) {
    m_edit->setText(DateText(date));
    take(date);
}

void TDateField::setReadOnly(bool readOnly) {
    m_edit->setReadOnly(readOnly);
    // A read-only edit still accepts setText, so the calendar has to be shut off as well.
    m_button->setEnabled(!readOnly);
}

void TDateField::take(const QDate& date) {
    if (date == m_date)
        return;
    m_date = date;
    emit dateChanged(m_date);
}

// A whole date is the field's as soon as it is typed; a date still being typed, or one the check refuses, keeps the
// last one.
void TDateField::typed() {
    // Unacceptable text is passed over silently here, since the user may be halfway through;
    // finished does the refusing.
    const QString t = m_edit->text().trimmed();
    if (t.isEmpty() && m_allowEmpty)
        take(QDate());
    else if (const QDate d = TypedDate(t); d.isValid() && (!m_check || m_check(d).isEmpty()))
        take(d);
}

QString TDateField::refusal() const {
    const QString t = m_edit->text().trimmed();
    if (t.isEmpty())
        return m_allowEmpty ? QString() : NoDateText(m_label, t);
    const QDate d = TypedDate(t);
    if (!d.isValid())
        return NoDateText(m_label, t);
    const QString why = m_check ? m_check(d) : QString();
    return why.isEmpty() ? QString() : FieldRefusalText(m_label, why);
}

void TDateField::finished() {
    if (!refusal().isEmpty()) {
        confirm();
        return;
    }
    // Needed for a day picked in the calendar, whose text was set by code and so has not reached
    // typed. After typing, it usually finds the date already taken.
    typed();
    m_edit->setText(DateText(m_date));
    emit dateEntered(m_date);
}

bool TDateField::confirm() {
    const QString why = refusal();
    if (why.isEmpty())
        return true;
    // The exception is never thrown; it is only wrapped to be shown by the common handler.
    HandleException(this, std::make_exception_ptr(EFieldValueError(why.toStdString())));
    m_edit->setFocus();
    return false;
}

void TDateField::showCalendar() {
    auto* popup = new QCalendarWidget(this);
    popup->setWindowFlags(Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("CalendarPopup"));
    popup->setFirstDayOfWeek(Qt::Monday);
    popup->setSelectedDate(m_date.isValid() ? m_date : Clock::today());
    // A day picked is taken as a typed one: the check may refuse it.
    const auto pick = [this, popup](const QDate& d) {
        m_edit->setText(DateText(d));
        // Closed before finished runs, so a refusal does not appear while the popup is open. The
        // popup deletes itself on closing.
        popup->close();
        finished();
    };
    // clicked serves the mouse, activated also the Enter key.
    connect(popup, &QCalendarWidget::clicked, this, pick);
    connect(popup, &QCalendarWidget::activated, this, pick);
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    popup->setFocus();
}

std::optional<QDate> ReadTypedDate(QLineEdit* edit, const QString& label, bool emptyAllowed, const TDateCheck& check) {
    const QString t = edit->text().trimmed();
    // An optional holding an invalid date means "empty and allowed", while nullopt means
    // "refused"; callers must tell the two apart.
    if (t.isEmpty() && emptyAllowed)
        return QDate();
    const QDate d = TypedDate(t);
    QString why;
    if (!d.isValid())
        why = NoDateText(label, t);
    else if (const QString refused = check ? check(d) : QString(); !refused.isEmpty())
        why = FieldRefusalText(label, refused);
    if (why.isEmpty())
        return d;
    HandleException(edit, std::make_exception_ptr(EFieldValueError(why.toStdString())));
    edit->setFocus();
    return std::nullopt;
}

TDateField* TDateField::optional(const QString& objectName, const QString& label) {
    // Created without a parent, so the caller must place it in a layout or give it an owner.
    auto* f = new TDateField;
    f->setObjectName(objectName);
    f->setFieldLabel(label);
    f->setAllowEmpty(true);
    return f;
}

} // namespace kalvero
