#include "U_QMList.h"

namespace kalvero {

TQM_SQL_Item::TQM_SQL_Item(TQM_ListSQL* owner, const QString& name)
    : m_owner(owner), m_query(std::make_unique<TDataSet>(owner->Connection())),
      m_source(std::make_unique<TDataSource>(m_query.get())) {
    QueryName = name;
    // Named queries write nothing back themselves; every change they make is a statement of their own.
    m_query->setLockType(LockType::Optimistic);
}

QString TQM_SQL_Item::displayName() const {
    return QueryName.isEmpty() ? QStringLiteral("TQM_SQL_Item") : QueryName;
}

void TQM_SQL_Item::setSQL(const QStringList& lines) {
    m_lines = lines;
    applySQL();
}

void TQM_SQL_Item::applySQL() {
    m_query->setSQL(m_lines.join(QLatin1Char('\n')), Params);
}

void TQM_SQL_Item::ClearSQL() {
    if (m_query->active())
        m_query->close();
    m_lines.clear();
    Params.clear();
    m_query->setSQL(QString());
}

void TQM_SQL_Item::Refresh() {
    if (m_owner->OnBeforeRefresh)
        m_owner->OnBeforeRefresh(this);
    m_query->disableControls();
    m_query->close();
    applySQL();
    m_query->open();
    m_query->enableControls();
    if (m_owner->OnAfterRefresh)
        m_owner->OnAfterRefresh(this);
}

void TQM_SQL_Item::ExecSQL() {
    if (m_owner->OnBeforeRefresh)
        m_owner->OnBeforeRefresh(this);
    m_query->disableControls();
    m_query->close();
    if (!m_owner->Connection())
        throw EDataSetError("Brak połączenia z bazą danych");
    m_owner->Connection()->exec(m_lines.join(QLatin1Char('\n')), Params);
    m_query->enableControls();
    if (m_owner->OnAfterRefresh)
        m_owner->OnAfterRefresh(this);
}

void TQM_SQL_Item::Close() {
    m_query->close();
}

void TQM_ListSQL::setConnection(DbConnection* c) {
    m_conn = c;
    for (auto& it : m_items)
        it->Query()->setConnection(c);
}

TQM_SQL_Item* TQM_ListSQL::Add(const QString& name) {
    m_items.push_back(
        std::make_unique<TQM_SQL_Item>(this, name.isEmpty() ? QStringLiteral("Query%1").arg(m_items.size()) : name));
    m_items.back()->Query()->setConnection(m_conn);
    return m_items.back().get();
}

TQM_SQL_Item* TQM_ListSQL::ItemByName(const QString& name) const {
    TQM_SQL_Item* found = nullptr;
    int hits = 0;
    for (const auto& it : m_items) // every item is compared, so a duplicate is always noticed
        if (it->QueryName.compare(name, Qt::CaseInsensitive) == 0) {
            found = it.get();
            ++hits;
        }
    if (hits == 0)
        throw ExceptionNoItem(QStringLiteral("Podana pozycja Query nie znaleziona.(%1)").arg(name).toStdString());
    if (hits > 1)
        throw ExceptionNoItem(
            QStringLiteral("Podana pozycja Query występuje na liście więcej niż jeden raz").toStdString());
    found->Query()->setObjectName(found->displayName());
    return found;
}

} // namespace kalvero
