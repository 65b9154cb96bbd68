#include "U_MainTabLoader.h"

#include "U_MasterDataDb.h"
#include "U_NavDispatch.h"

namespace kalvero {

bool TMainTabLoader::LoadMainTab(const QString& sql, bool allRows, const QVariantList& params) {
    if (!m_ds || IsEditing(m_ds))
        return false;
    const QString statement = !sql.isEmpty() ? sql : (allRows ? m_allRows : m_lastRow);
    ReopenQuery(m_ds, statement, sql.isEmpty() ? QVariantList() : params);
    return true;
}

TMainTabLoader TMainTabLoader::ForTable(const QString& table) {
    // The table name comes from the window's own code, never from input.
    return TMainTabLoader(TabelaGlownaSql(table, false), TabelaGlownaSql(table, true));
}

} // namespace kalvero
