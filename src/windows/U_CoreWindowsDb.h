#pragma once

#include "U_DbConnection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kalvero {

// The database calls of the core's work windows (templates, notes), each a fixed statement with bound values.
namespace CoreWindowsDb {

// The statement of the templates' list, of one type only when `typ` is not empty, by type and name.
struct TWzorceSql {
    QString sql;
    QVariantList params;
};
TWzorceSql Wzorce(const QString& typ);
// The template types in use and the e-mail actions a template may name, each in order.
QStringList TypyWzorcow(DbConnection& c);
QStringList AkcjeEMail(DbConnection& c);

// The program's logins: members of its user group that may log in, by name.
QStringList LoginyProgramu(DbConnection& c);

} // namespace CoreWindowsDb
} // namespace kalvero
