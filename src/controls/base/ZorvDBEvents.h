#pragma once

#include "U_DataSet.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace kalvero {

using TZorv_Data_Event = std::function<void(QObject* sender)>;
using TZorv_Edit_Event = std::function<void(QObject* sender, bool isEdit)>;

// The link between a data source and the ten events; the Sender of every event.
class TZorv_DataLink : public QObject {
    Q_OBJECT
public:
    explicit TZorv_DataLink(QObject* parent = nullptr) : QObject(parent) {}
    TDataSource* dataSource() const { return m_source; }
    void setDataSource(TDataSource* ds);
    bool active() const { return m_active; }
    bool editing() const { return m_editing; }

    TZorv_Data_Event OnAfterClose, OnAfterOpen, OnAfterScroll, OnAfterEdit, OnAfterInsert, OnAfterUpdate,
        OnBeforeAction, OnBeforeBrowse, OnLayoutSet;
    TZorv_Edit_Event OnStateChanged;

private:
    void activeChanged();
    void checkBrowseMode();
    void dataSetChanged();
    void layoutChanged();
    void recordChanged(TField* field);
    void editingChanged();
    TDataSet* ds() const { return m_source ? m_source->dataSet() : nullptr; }
    bool dsActive() const { return ds() && ds()->active(); }

    QPointer<TDataSource> m_source;
    QList<QMetaObject::Connection> m_links;
    bool m_active = false;
    bool m_editing = false;
};

// Receives a data source's notifications as ten plain events, so a window can follow a shared dataset
// without installing handlers on the dataset itself.
class TZorv_DBEvents : public QObject {
    Q_OBJECT
public:
    explicit TZorv_DBEvents(QObject* parent = nullptr) : QObject(parent), DataLink(new TZorv_DataLink(this)) {}
    TDataSource* DataSource() const { return DataLink->dataSource(); }
    void setDataSource(TDataSource* ds) { DataLink->setDataSource(ds); }
    TZorv_DataLink* const DataLink;
};

} // namespace kalvero
