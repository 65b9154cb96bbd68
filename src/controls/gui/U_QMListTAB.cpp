/*
 * Gives a window private copies of the data module's tables, each with its own cursor. Add creates
 * an item that knows only a table name; the first Open or Refresh finds the matching source table,
 * takes over its connection settings and then loads the rows. After each load the display settings
 * of the source fields are copied by field name. The list's OnBeforeRefresh and OnAfterRefresh
 * events surround the load, and setConnection has to come before opening, since without a module
 * no source is found.
 */
#include "U_QMListTAB.h"

#include "FU_Dialog.h"

namespace kalvero {

// m_source is built from m_table, so m_table must stay declared before it in the class.
TQM_TAB_Item::TQM_TAB_Item(TQM_ListTAB* owner, const QString& table)
    : m_owner(owner), m_table(std::make_unique<TDataSet>()), m_source(std::make_unique<TDataSource>(m_table.get())) {
    CopyTableName = table;
    m_table->setObjectName(table);
}

// The name is matched without case and only among tables, not queries. A missing module returns
// null silently, while a missing table also warns the user.
TDataSet* TQM_TAB_Item::FindSourceTable() const {
    if (!m_owner->Connection())
        return nullptr;
    for (TDataSet* ds : m_owner->Connection()->DataSets())
        if (ds->isTable() && ds->tableName().compare(CopyTableName, Qt::CaseInsensitive) == 0)
            return ds;
    ShowWarning(QStringLiteral("Nie znaleziono tabeli '%1' w kolekcji DataSet obiektu Connection").arg(CopyTableName));
    return nullptr;
}

// A source once found is kept for the item's lifetime; a failed search is repeated at the next
// load.
void TQM_TAB_Item::BindSource() {
    if (m_sourceTable)
        return;
    m_sourceTable = FindSourceTable();
    if (!m_sourceTable)
        return;
    m_table->close();
    m_table->setConnection(m_sourceTable->connection());
    m_table->setLockType(m_sourceTable->lockType());
    m_table->setCommandTimeout(m_sourceTable->commandTimeout());
    m_table->setTableName(m_sourceTable->tableName());
    // The copy starts unfiltered, whatever filter the shared table has.
    m_table->setFiltered(false);
    m_table->setFilter(QString());
}

void TQM_TAB_Item::Open() {
    Load(false);
}

void TQM_TAB_Item::Refresh() {
    Load(true);
}

void TQM_TAB_Item::Load(bool closeFirst) {
    BindSource();
    // A copy whose source is missing is not opened: the warning above has told the user.
    if (!m_sourceTable)
        return;
    if (m_owner->OnBeforeRefresh)
        m_owner->OnBeforeRefresh(this);
    m_table->disableControls();
    try {
        if (closeFirst)
            m_table->close();
        m_table->open();
        CopyFieldDisplay();
    } catch (...) {
        // Controls are enabled again on the error path too, otherwise they would stay disabled
        // after a failed open. OnAfterRefresh is not raised then.
        m_table->enableControls();
        throw;
    }
    m_table->enableControls();
    if (m_owner->OnAfterRefresh)
        m_owner->OnAfterRefresh(this);
}

void TQM_TAB_Item::CopyFieldDisplay() {
    if (!m_sourceTable || !m_sourceTable->active())
        return;
    for (int i = 0; i < m_table->fieldCount(); ++i) {
        TField& t = m_table->field(i);
        if (const TField* s = m_sourceTable->findField(t.FieldName)) {
            // The currency mark needs decimal fields on both sides and the number format needs
            // numeric ones; label, width and alignment are copied for any kind.
            if (s->Kind == FieldKind::Decimal && t.Kind == FieldKind::Decimal)
                t.Currency = s->Currency;
            if (s->isNumeric() && t.isNumeric())
                t.DisplayFormat = s->DisplayFormat;
            t.DisplayLabel = s->DisplayLabel;
            t.DisplayWidth = s->DisplayWidth;
            t.Alignment = s->Alignment;
        }
    }
}

TQM_TAB_Item* TQM_ListTAB::Add(const QString& table) {
    // An empty name is replaced using the count before the addition, so the first item becomes
    // Table0.
    m_items.push_back(
        std::make_unique<TQM_TAB_Item>(this, table.isEmpty() ? QStringLiteral("Table%1").arg(m_items.size()) : table));
    return m_items.back().get();
}

TQM_TAB_Item* TQM_ListTAB::ItemByName(const QString& name) const {
    TQM_TAB_Item* found = nullptr;
    // Hits are counted so that an ambiguous name throws instead of returning one of several
    // copies; names differing only in case count as the same.
    int hits = 0;
    for (const auto& it : m_items)
        if (it->CopyTableName.compare(name, Qt::CaseInsensitive) == 0) {
            found = it.get();
            ++hits;
        }
    if (hits == 0)
        throw ExceptionNoItem(QStringLiteral("Podana pozycja Table nie znaleziona. (%1)").arg(name).toStdString());
    if (hits > 1)
        throw ExceptionNoItem(
            QStringLiteral("Podana pozycja Table występuje na liście więcej niż jeden raz").toStdString());
    return found;
}

void TQM_ListTAB::OpenAll() {
    for (auto& it : m_items)
        it->Open();
}

} // namespace kalvero
