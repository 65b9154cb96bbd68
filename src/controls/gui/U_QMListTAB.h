#pragma once

#include "U_MyDB.h"
#include "U_QMList.h"

namespace kalvero {

class TQM_ListTAB;

// A window's own copy of a dictionary table of the data module: browsed and looked up without moving
// the shared table's cursor.
class TQM_TAB_Item : public QObject {
    Q_OBJECT
public:
    TQM_TAB_Item(TQM_ListTAB* owner, const QString& table);
    TQM_ListTAB* Owner() const { return m_owner; }
    QString CopyTableName;
    TDataSet* Table() const { return m_table.get(); }
    TDataSource* DataSource() const { return m_source.get(); }
    TDataSet* SourceTable() const { return m_sourceTable; }

    void BindSource();
    void Open();
    void Refresh();
    void CopyFieldDisplay();

private:
    void Load(bool closeFirst);
    TDataSet* FindSourceTable() const;
    TQM_ListTAB* m_owner;
    std::unique_ptr<TDataSet> m_table;
    std::unique_ptr<TDataSource> m_source;
    TDataSet* m_sourceTable = nullptr;
};

// A window's collection of table copies; Connection is the data module whose tables are copied.
class TQM_ListTAB : public QObject {
    Q_OBJECT
public:
    explicit TQM_ListTAB(QObject* parent = nullptr) : QObject(parent) {}
    void setConnection(TMyDB* module) { m_module = module; }
    TMyDB* Connection() const { return m_module; }
    TQM_TAB_Item* Add(const QString& table);
    int Count() const { return int(m_items.size()); }
    TQM_TAB_Item* Item(int i) const { return m_items.at(size_t(i)).get(); }
    TQM_TAB_Item* ItemByName(const QString& name) const;
    void OpenAll();

    TQM_RefreshEvent OnBeforeRefresh, OnAfterRefresh;

private:
    TMyDB* m_module = nullptr;
    std::vector<std::unique_ptr<TQM_TAB_Item>> m_items;
};

} // namespace kalvero
