#include "U_DbSavepoint.h"

#include "U_SysExceptions.h"

namespace kalvero {

void MakeSnapshot(DbConnection& c) {
    c.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
}

// One name serves every savepoint: one of the same name inside another hides it until released, as nesting needs.
DbSavepoint::DbSavepoint(DbConnection& c) : m_c(c) {
    m_c.exec(QStringLiteral("SAVEPOINT kalvero_czesc"));
}

void DbSavepoint::release() {
    m_c.exec(QStringLiteral("RELEASE SAVEPOINT kalvero_czesc"));
    m_done = true;
}

DbSavepoint::~DbSavepoint() {
    if (!m_done)
        RunOptional(QStringLiteral("DbSavepoint.Rollback"), [this] {
            m_c.exec(QStringLiteral("ROLLBACK TO SAVEPOINT kalvero_czesc"));
            m_c.exec(QStringLiteral("RELEASE SAVEPOINT kalvero_czesc"));
        });
}

} // namespace kalvero
