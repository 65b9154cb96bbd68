/*
 * Presents a dataset to Qt's item views as a table, holding its own list of visible field indexes
 * and the row count last announced to the views. Structural signals from the source rebuild both
 * in reset(), while further rows are announced as an insertion by onRowsFetched(). Reads and edits
 * translate a column to a field index and then go to the dataset. m_inReset is raised during
 * resets and insertions, so that a view calling fetchMore() in the middle of one does not start
 * another read.
 */
#include "U_DataSetModel.h"
#include "U_DecimalText.h"

#include <algorithm>

namespace kalvero {

TDataSetModel::TDataSetModel(TDataSource* source, QObject* parent) : QAbstractTableModel(parent), m_source(source) {
    connect(source, &TDataSource::dataSetReplaced, this, &TDataSetModel::reset);
    connect(source, &TDataSource::activeChanged, this, &TDataSetModel::reset);
    connect(source, &TDataSource::dataSetChanged, this, &TDataSetModel::reset);
    connect(source, &TDataSource::layoutChanged, this, &TDataSetModel::reset);
    connect(source, &TDataSource::recordChanged, this, &TDataSetModel::onRecordChanged);
    connect(source, &TDataSource::dataSetReplaced, this, [this] {
        // A replaced dataset needs its own connection. UniqueConnection keeps the same dataset,
        // announced again, from being connected twice and its rows handled twice.
        if (TDataSet* d = ds())
            connect(d, &TDataSet::rowsFetched, this, &TDataSetModel::onRowsFetched, Qt::UniqueConnection);
    });
    if (TDataSet* d = ds())
        connect(d, &TDataSet::rowsFetched, this, &TDataSetModel::onRowsFetched, Qt::UniqueConnection);
    // A dataset that is already open sends no signal for it, so its state is taken over here.
    reset();
}

void TDataSetModel::reset() {
    m_inReset = true;
    beginResetModel();
    m_columns.clear();
    m_rows = 0;
    if (TDataSet* d = ds(); d && d->active()) {
        for (int i = 0; i < d->fieldCount(); ++i)
            if (d->field(i).Visible)
                m_columns << i;
        if (!m_order.isEmpty()) {
            auto rank = [&](int i) {
                for (int k = 0; k < m_order.size(); ++k)
                    if (m_order[k].compare(d->field(i).FieldName, Qt::CaseInsensitive) == 0)
                        return k;
                // Unlisted fields share the last rank and the stable sort keeps their order: with
                // "B" listed, fields A, B, C are shown as B, A, C.
                return int(m_order.size());
            };
            std::stable_sort(m_columns.begin(), m_columns.end(), [&](int a, int b) { return rank(a) < rank(b); });
        }
        m_rows = d->recordCount();
    }
    endResetModel();
    m_inReset = false;
}

void TDataSetModel::setColumnOrder(const QStringList& fields) {
    m_order = fields;
    reset();
}

void TDataSetModel::onRowsFetched(int oldCount, int newCount) {
    TDataSet* d = ds();
    if (!d || d->controlsDisabled())
        return; // the re-enable resets the model
    if (m_inReset)
        return; // fetchMore refuses to read while a reset is announced; nothing else reads then
    // An insertion is valid only if it continues from the count the views know. Otherwise the
    // model is rebuilt.
    if (oldCount != m_rows || newCount < oldCount) {
        reset();
        return;
    }
    if (newCount == oldCount)
        return;
    m_inReset = true; // no nested reading while views take the new rows in
    // The last row is inclusive: growing from 256 to 512 announces rows 256 to 511. m_rows must
    // change between the begin and end calls, as Qt expects rowCount() to do.
    beginInsertRows({}, oldCount, newCount - 1);
    m_rows = newCount;
    endInsertRows();
    m_inReset = false;
}

void TDataSetModel::onRecordChanged(TField* field) {
    TDataSet* d = ds();
    // recNo() counts from 1 and model rows from 0. A record outside the announced rows has nothing
    // to repaint.
    if (!d || d->recNo() < 1 || d->recNo() > m_rows)
        return;
    const int row = d->recNo() - 1;
    const int col = field ? m_columns.indexOf(field->index()) : -1;
    if (field && col < 0)
        return;
    // Without a field the whole row is reported as changed, from the first column to the last.
    emit dataChanged(index(row, field ? col : 0), index(row, field ? col : int(m_columns.size()) - 1));
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}
int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

TField* TDataSetModel::fieldOfColumn(int column) const {
    TDataSet* d = ds();
    // The column list dates from the last reset, so its index is also checked against the
    // dataset's present field count. The pointer returned refers to the dataset's own field.
    if (!d || !d->active() || column < 0 || column >= m_columns.size() || m_columns[column] >= d->fieldCount())
        return nullptr;
    return &d->field(m_columns[column]);
}

int TDataSetModel::columnOfField(const QString& name) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (TField* f = fieldOfColumn(c); f && f->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    TDataSet* d = ds();
    TField* f = fieldOfColumn(index.column());
    // The row is checked against both the announced count and the dataset's present one, as the
    // two can differ until the next reset.
    if (!d || !f || !index.isValid() || index.row() >= m_rows || index.row() >= d->recordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return d->displayTextAt(index.row(), f->index());
    case Qt::EditRole: {
        // A number is edited with the decimal comma it is shown and typed with.
        const QVariant v = d->valueAt(index.row(), f->index());
        if ((f->Kind == FieldKind::Decimal || f->Kind == FieldKind::Float) && !v.isNull())
            return DecimalComma(v.toString());
        return v;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(f->Alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // A field without an entry gives an invalid variant, which leaves the view its default
        // background.
        return m_backgrounds.value(f->FieldName.toLower());
    default:
        return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        TField* f = fieldOfColumn(section);
        if (!f)
            return {};
        if (role == Qt::DisplayRole)
            return f->label();
        return {};
    }
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    TField* f = fieldOfColumn(index.column());
    // Both the model and the field must permit editing; setData() checks the same conditions
    // again.
    if (!m_readOnly && f && !f->ReadOnly)
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TDataSet* d = ds();
    TField* f = fieldOfColumn(index.column());
    if (role != Qt::EditRole || !d || !f || m_readOnly || f->ReadOnly || index.row() >= d->recordCount())
        return false;
    // setValue() takes no row and writes to the current record, so the cursor must be on the
    // edited row first. If that row is already being edited, neither the move nor edit() is
    // repeated.
    if (d->recNo() != index.row() + 1 || !d->isEditing()) {
        if (d->recNo() != index.row() + 1)
            d->setRecNo(index.row() + 1);
        d->edit();
    }
    f->setValue(value);
    emit dataChanged(index, index);
    return true;
}

bool TDataSetModel::canFetchMore(const QModelIndex& parent) const {
    TDataSet* d = ds();
    return !parent.isValid() && d && d->active() && !d->allFetched();
}

void TDataSetModel::fetchMore(const QModelIndex& parent) {
    // Views ask for more rows while they take in a reset; the rows are read on their next request.
    if (TDataSet* d = ds(); d && !parent.isValid() && !m_inReset)
        d->fetchMore(256);
}

void TDataSetModel::setColumnBackground(const QString& field, const QVariant& brush) {
    const QString key = field.toLower();
    if (brush.isValid())
        m_backgrounds.insert(key, brush);
    else if (!m_backgrounds.remove(key))
        return;
    // A background for a field that has no column now stays stored and is used once the field is
    // shown.
    const int c = columnOfField(field);
    if (c >= 0 && m_rows > 0)
        emit dataChanged(index(0, c), index(m_rows - 1, c), {Qt::BackgroundRole});
}

} // namespace kalvero
