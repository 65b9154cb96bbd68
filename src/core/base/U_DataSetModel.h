#pragma once

#include "U_DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace kalvero {

// A table model over a data source, so Qt's item views show and edit a dataset. Columns are the visible
// fields, titles their display labels. Rows arrive lazily: a view asks for more as it scrolls.
// Editing a cell puts the dataset into edit state on that row and writes the field; the row is posted
// (into the batch) when the cursor leaves it, as with every other control.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(TDataSource* source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    TDataSource* source() const { return m_source; }
    TField* fieldOfColumn(int column) const;
    int columnOfField(const QString& name) const;
    bool readOnly() const { return m_readOnly; }
    // The fields listed come first, in this order; the other visible fields follow in the dataset's order.
    void setColumnOrder(const QStringList& fields);
    void setReadOnly(bool on) { m_readOnly = on; }
    // The background of a whole column (a QColor or QBrush held in the variant); an invalid variant clears it.
    void setColumnBackground(const QString& field, const QVariant& brush);

private:
    void reset();
    void onRowsFetched(int oldCount, int newCount);
    void onRecordChanged(TField* field);
    TDataSet* ds() const { return m_source ? m_source->dataSet() : nullptr; }

    QPointer<TDataSource> m_source;
    QList<int> m_columns; // field index per column
    QStringList m_order;
    QHash<QString, QVariant> m_backgrounds; // by field name in lower case
    int m_rows = 0;
    bool m_readOnly = false;
    bool m_inReset = false;
};

} // namespace kalvero
