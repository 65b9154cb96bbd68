/*
 * Keeps the checks of typed values in one table shared by the whole program and answers whether a
 * value may go into a field. SetFieldCheck stores a check under the dataset and the lower-case
 * field name; FieldRefusal finds it by the same key, runs it, and asks the column's rules when it
 * raises no objection. The factory functions build checks that return an empty text to accept a
 * value. The remaining functions refuse a row by exception or report bad text in a plain edit.
 */
#include "U_FieldChecks.h"

#include "U_DataSet.h"
#include "U_DateField.h"
#include "U_SysExceptions.h"

#include <QHash>
#include <QLineEdit>
#include <QObject>
#include <QPointer>

namespace kalvero {

namespace {

struct Check {
    QPointer<QObject> owner;
    TFieldCheck check;
};

// The checks by dataset and field name in lower case; an owner gone takes its checks with it.
QHash<const TDataSet*, QHash<QString, Check>>& Checks() {
    static QHash<const TDataSet*, QHash<QString, Check>> checks;
    return checks;
}

} // namespace

void SetFieldCheck(QObject* owner, TDataSet* ds, const QString& field, TFieldCheck check) {
    if (!owner || !ds)
        return;
    const QString key = field.toLower();
    // One check per field: a second call for the same dataset and field replaces the first,
    // whoever its owner was.
    Checks()[ds].insert(key, {owner, std::move(check)});
    // The dataset pointer serves here only as a key and is not dereferenced, so the dataset may be
    // gone before the owner.
    QObject::connect(owner, &QObject::destroyed, [ds, key, owner] {
        auto it = Checks().find(ds);
        if (it == Checks().end())
            return;
        auto c = it->find(key);
        // Another owner may have replaced the check since; its entry has a different, living owner
        // and must stay.
        if (c != it->end() && (!c->owner || c->owner == owner))
            it->erase(c);
        if (it->isEmpty())
            Checks().erase(it);
    });
}

QString FieldRefusal(const TDataSet* ds, const QString& field, const QVariant& value) {
    // A null value passes, so clearing a field is not refused here; RequireField deals with
    // emptiness.
    if (!ds || value.isNull())
        return {};
    const auto it = Checks().constFind(ds);
    if (it != Checks().constEnd())
        if (const auto c = it->constFind(field.toLower()); c != it->constEnd() && c->owner && c->check)
            if (const QString why = c->check(value); !why.isEmpty())
                return why;
    // Then the column's own rules, which the database would meet only when the row is saved.
    const TField* f = ds->active() ? ds->findField(field) : nullptr;
    return f ? ds->columnRefusal(*f, value) : QString();
}

TFieldCheck ExistingNumber(std::function<bool(int)> exists, const QString& why) {
    return [exists = std::move(exists), why](const QVariant& v) -> QString {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        if (!ok)
            return {};
        // Starts as true, so a look-up that throws inside RunOptional leaves the key accepted.
        bool jest = true;
        RunOptional(QStringLiteral("ExistingNumber"), [&] { jest = exists(n); });
        return jest ? QString() : why.arg(n);
    };
}

TFieldCheck ExistingText(std::function<bool(const QString&)> exists, const QString& why) {
    return [exists = std::move(exists), why](const QVariant& v) -> QString {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return {};
        bool jest = true;
        RunOptional(QStringLiteral("ExistingText"), [&] { jest = exists(t); });
        return jest ? QString() : why.arg(t);
    };
}

TFieldCheck DateInPeriod(bool weekBefore) {
    return [check = PeriodCheck(weekBefore)](const QVariant& v) -> QString {
        // A value that gives no valid date passes without a refusal.
        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        return d.isValid() ? check(d) : QString();
    };
}

ERowRefused::ERowRefused(const QString& text, const QString& field, QWidget* editor)
    : EDataSetError(text.toStdString()), m_field(field), m_editor(editor) {}

void RequireField(const TDataSet& ds, const QString& field, const QString& caption, QWidget* editor) {
    const TField* f = ds.findField(field);
    // Text of spaces alone counts as empty; a field the dataset does not have is let through.
    if (f && f->asString().trimmed().isEmpty())
        throw ERowRefused(QStringLiteral("Pole \"%1\" musi mieć wartość.").arg(caption), field, editor);
}

void TellRefused(QLineEdit* edit, const QString& caption, const QString& why) {
    HandleException(edit, std::make_exception_ptr(EFieldValueError(FieldRefusalText(caption, why).toStdString())));
    edit->setFocus();
}

bool ReadTypedWhole(QLineEdit* edit, const QString& caption, std::optional<int>& value) {
    // Cleared first, so the result tells the empty cases apart: "" gives true and no value, "12a"
    // false and no value, " 7 " true and 7.
    value.reset();
    const QString t = edit->text().trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) {
        TellRefused(edit, caption, QStringLiteral("\"%1\" nie jest liczbą całkowitą").arg(t));
        return false;
    }
    value = n;
    return true;
}

} // namespace kalvero
