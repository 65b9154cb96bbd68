#include "U_FieldChecks.h"

#include <QHash>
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
    Checks()[ds].insert(key, {owner, std::move(check)});
    QObject::connect(owner, &QObject::destroyed, [ds, key, owner] {
        auto it = Checks().find(ds);
        if (it == Checks().end())
            return;
        auto c = it->find(key);
        if (c != it->end() && (!c->owner || c->owner == owner))
            it->erase(c);
        if (it->isEmpty())
            Checks().erase(it);
    });
}

QString FieldRefusal(const TDataSet* ds, const QString& field, const QVariant& value) {
    const auto it = Checks().constFind(ds);
    if (it == Checks().constEnd())
        return {};
    const auto c = it->constFind(field.toLower());
    if (c == it->constEnd() || !c->owner || !c->check || value.isNull())
        return {};
    return c->check(value);
}

QString FieldRefusalText(const QString& caption, const QString& why) {
    return QStringLiteral("Pole \"%1\": %2").arg(caption, why);
}

} // namespace kalvero
