#pragma once

#include "U_DataSet.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kalvero {

class TQM_ListSQL;

// A failed lookup by name in a list of named queries or table copies.
class ExceptionNoItem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TQM_RefreshEvent = std::function<void(QObject* item)>;

// One named query of a window: its own dataset (read-only by default: windows write through their
// procedures) and a data source for grids and lookups.
class TQM_SQL_Item : public QObject {
    Q_OBJECT
public:
    TQM_SQL_Item(TQM_ListSQL* owner, const QString& name);
    TQM_ListSQL* Owner() const { return m_owner; }
    QString QueryName;
    TDataSet* Query() const { return m_query.get(); }
    TDataSource* DataSource() const { return m_source.get(); }
    QString displayName() const;

    // The SQL text, line by line; the values of its '?' placeholders are Params.
    QStringList SQL() const { return m_lines; }
    void setSQL(const QStringList& lines);
    void AddSQL(const QString& line) { m_lines << line; }
    QVariantList Params;

    void ClearSQL();
    void Refresh();
    void ExecSQL();
    void Close();
    bool IsDesigning() const { return false; }

private:
    void applySQL();
    TQM_ListSQL* m_owner;
    std::unique_ptr<TDataSet> m_query;
    std::unique_ptr<TDataSource> m_source;
    QStringList m_lines;
};

// A window's collection of named queries on one connection.
class TQM_ListSQL : public QObject {
    Q_OBJECT
public:
    explicit TQM_ListSQL(QObject* parent = nullptr) : QObject(parent) {}
    void setConnection(DbConnection* c);
    DbConnection* Connection() const { return m_conn; }
    TQM_SQL_Item* Add(const QString& name);
    int Count() const { return int(m_items.size()); }
    TQM_SQL_Item* Item(int i) const { return m_items.at(size_t(i)).get(); }
    // The one item of that name (case ignored); throws ExceptionNoItem when there is none or several.
    TQM_SQL_Item* ItemByName(const QString& name) const;

    TQM_RefreshEvent OnBeforeRefresh, OnAfterRefresh;

private:
    DbConnection* m_conn = nullptr;
    std::vector<std::unique_ptr<TQM_SQL_Item>> m_items;
};

} // namespace kalvero
