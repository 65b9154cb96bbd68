#pragma once

#include "U_BoundSql.h"
#include "U_Currency.h"
#include "U_DataSetTypes.h"
#include "U_DbConnection.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
struct pg_result;

namespace kalvero {

class TDataSet;
struct FilterNode;

// One column of a dataset with its display attributes. The value is that of the dataset's current row
// (or of the row being edited).
class TField {
public:
    QString FieldName;
    FieldKind Kind = FieldKind::String;
    QString DisplayLabel; // the column title; the field name when empty
    QString EditCaption;  // the caption of the editor a window shows for it, when it has no column title
    int DisplayWidth = 0; // in characters; 0: chosen from the type
    QString DisplayFormat;
    QString EditMask;
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool Visible = true;
    bool ReadOnly = false;
    bool Currency = false;
    int Tag = 0;
    // Called after the value changed through this field (not when a row is read).
    std::function<void(TField&)> OnChange;
    // Gives the text shown for the value; the edit text stays the plain value.
    std::function<QString(const TField&)> OnGetText;

    TDataSet& dataSet() const { return *m_ds; }
    int index() const { return m_index; }
    // The field as the user knows it: its column title, else its editor's caption, else its name.
    QString label() const {
        return !DisplayLabel.isEmpty() ? DisplayLabel : !EditCaption.isEmpty() ? EditCaption : FieldName;
    }
    bool isNumeric() const {
        return Kind == FieldKind::Integer || Kind == FieldKind::Decimal || Kind == FieldKind::Float;
    }

    QVariant value() const;
    bool isNull() const;
    QString asString() const; // the plain value as text ("" for null); decimals with '.'
    qint64 asInteger() const;
    bool asBoolean() const;
    std::optional<kalvero::Currency> asCurrency() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    // The text a control shows: OnGetText, else the display format applied.
    QString displayText() const;

    // Writing needs the dataset in edit or insert state.
    void setValue(const QVariant& v);
    void setCurrency(kalvero::Currency c) { setValue(c.toString()); }
    void clear() { setValue(QVariant()); }

    // Which database column the field is written to; empty for a computed column.
    QString baseColumn() const;
    QString baseType() const;
    // Whether a row cannot be written without a value of it: its column takes no NULL and the server has no value
    // of its own for it.
    bool required() const;

private:
    friend class TDataSet;
    TDataSet* m_ds = nullptr;
    int m_index = 0;
    unsigned m_typeOid = 0;
    int m_typmod = -1;       // the type's modifier as the statement's reply described it
    unsigned m_tableOid = 0; // the table the column comes from, 0 for a computed column
    int m_tableColumn = 0;   // its column number there
    QString m_baseColumn;    // the column's name as the catalogue spells it
    QString m_baseType;      // that column's type without its modifier, used to cast bound values
    bool m_required = false; // see required()
    bool m_ruled = false;    // its column has rules of its own (TableFacts::Column::ruled)
};

// A value typed for a field that the field cannot hold; the text names the field as the window shows it.
class EFieldValueError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// A number typed by the user as the database takes it: the decimal comma or point, spaces grouping thousands
// dropped; refused (EFieldValueError naming `fieldLabel`) when it is no number or mixes commas and points.
QString NormalizedNumber(const QString& typed, const QString& fieldLabel);

// Options of Locate.
enum LocateOption { loCaseInsensitive = 1, loPartialKey = 2 };

// A batch-optimistic dataset over one statement or one table of the connection: rows come lazily in
// chunks into memory; inserts, edits and deletes are held until UpdateBatch writes them in one
// transaction. A row that changed on the server since it was read is never written over.
class TDataSet : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(TDataSet&)>;
    using Bookmark = quint64; // 0: none

    explicit TDataSet(DbConnection* connection = nullptr, QObject* parent = nullptr);
    ~TDataSet() override;

    // --- definition ---
    void setConnection(DbConnection* c);
    DbConnection* connection() const { return m_conn; }
    // A query: fixed SQL text with '?' placeholders bound to `params`.
    void setSQL(const QString& sql, const QVariantList& params = {});
    void setSQL(const TBoundSql& q) { setSQL(q.sql, q.params); }
    QString sql() const { return m_sql; }
    QVariantList params() const { return m_params; }
    // A table: every row of it. The name is resolved in the server's catalogue.
    void setTableName(const QString& table);
    QString tableName() const { return m_tableName; }
    bool isTable() const { return !m_tableName.isEmpty(); }
    // The statement the dataset sent when it was last opened (a table's with its sort order).
    QString statement() const { return m_statement; }
    // The table that edits are written to; by default the table of the key column found in the
    // catalogue. The key fields default to "UID" when the result has it, else the table's primary key.
    void setUpdateTable(const QString& table) { m_updateTableWanted = table; }
    void setKeyFields(const QStringList& fields) { m_keyWanted = fields; }
    QStringList keyFields() const;
    void setLockType(LockType t) { m_lockType = t; }
    LockType lockType() const { return m_lockType; }
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    int commandTimeout() const { return m_commandTimeout; }
    // Rows read per chunk.
    void setChunkSize(int rows) { m_chunk = qMax(1, rows); }
    // A long list read in pages: the statement is asked for a page at a time (the first of one chunk, each next one
    // as large as what was read, from the first row not read yet), so the server plans for the first rows and
    // another statement on the connection waits for one page at most, never for the whole list. For browse lists
    // whose statement has a fixed order; rows changed on the server in between may show twice or not at all until
    // a re-read.
    void setPagedReading(bool on) { m_paged = on; }

    uint32_t Tag = 0;

    // --- events (the dataset's own; controls follow the notification signals below) ---
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, OnNewRecord, BeforeEdit, AfterEdit,
        BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;

    // Steps that set up the fields (titles, widths, hidden columns, formats, field events). Fields are made
    // anew on every open and re-read, so the steps run each time, in the order added, before any control
    // sees the new fields. `addFieldSetup` returns the id that removes the step again.
    int addFieldSetup(Event step);
    void removeFieldSetup(int id);

    // --- opening ---
    void open();
    void close();
    void requery();
    bool active() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }

    // --- fields ---
    int fieldCount() const { return int(m_fields.size()); }
    TField& field(int i) const { return *m_fields.at(size_t(i)); }
    TField* findField(const QString& name) const;
    TField& fieldByName(const QString& name) const; // throws EDataSetError
    QVariant value(const QString& name) const { return fieldByName(name).value(); }
    // Why the database would refuse `value` for the field by a rule of its column alone (Fn_OdmowaWartosci), in the
    // words after the field's caption; empty when it takes it, for a field written nowhere, and when the question
    // fails (logged: the save meets the rule all the same).
    QString columnRefusal(const TField& f, const QVariant& value) const;

    // --- rows and cursor ---
    int recordCount() const { return int(m_view.size()); }
    int fetchedCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_view.empty(); }
    bool allFetched() const { return !m_stream && !m_resume; }
    // Reads up to `rows` more rows; returns how many arrived.
    int fetchMore(int rows);
    void fetchAll();
    int recNo() const; // 1-based; -1 when there is no current row (inserting or empty)
    void setRecNo(int n);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    // The value of a field in a row of the view without moving (row 0-based).
    QVariant valueAt(int row, int fieldIndex) const;
    QString displayTextAt(int row, int fieldIndex) const;

    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b); // throws EDataSetError when the row is gone
    bool locate(const QStringList& fields, const QVariantList& values, int options = 0);

    // --- editing ---
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Posts when editing (as any move of the cursor does).
    void checkBrowseMode();

    // --- the batch ---
    bool updatesPending() const;
    int pendingCount() const;
    // Writes every pending delete, update and insert in one transaction. On failure nothing is written,
    // every change stays pending, the cursor goes to the failing row and the error is raised. A save refused for a
    // deadlock or a serialization failure is tried again, up to four times in all, before that.
    void updateBatch();
    // Runs inside every save's transaction before its first write, with each value of `field` that the pending rows
    // hold (as read and as changed, deleted rows included; once each): a save whose rows make the database lock rows
    // of another table locks them first, in one fixed order, so concurrent saves queue instead of deadlocking.
    using WriteLock = std::function<void(DbConnection&, const QStringList& values)>;
    void setWriteLock(const QString& field, WriteLock lock);
    // Drops every pending change; rows return to what was read.
    void cancelBatch();
    // Whether the row of the view has a pending change.
    bool rowPending(int row) const;

    // --- client-side sort and filter ---
    // "Nazwa", "Aktywna DESC, VAT", "Typ ASC, WazneOd DESC"
    void setSort(const QString& sort);
    QString sort() const { return m_sort; }
    // "Nazwa LIKE 'A*' AND (Nr_mag = 3 OR Aktywny = 1)"; applied while Filtered is set.
    void setFilter(const QString& filter);
    QString filter() const { return m_filter; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // --- controls ---
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Called by the fields.
    void fieldChanged(TField& f);

signals:
    // Notifications for the controls, held back while the controls are disabled.
    // An activeChanged that leaves the dataset open is always followed by dataSetChanged. Closed and opened again
    // while the controls were disabled, a dataset whose fields stayed the same tells dataSetChanged only.
    void activeChanged();
    void dataSetChanged();
    void dataSetScrolled(int distance);
    void layoutChanged();
    void recordChanged(kalvero::TField* field); // null: the whole record
    void editingChanged();
    void checkBrowseModeRequested();
    // Before a post: editors write what they hold into their fields.
    void updateRecordRequested();
    // Rows were read and appended to the view at the end (old count, new count). Sent even while the
    // controls are disabled: views must know their row count.
    void rowsFetched(int oldCount, int newCount);

private:
    struct Row;
    struct Stream;
    friend class TField;

    void requireActive() const;
    void requireBrowse() const;
    QVariant currentValue(int fieldIndex) const;
    QVariant rowValue(const Row& r, int fieldIndex) const;
    QVariant originalValue(const Row& r, int fieldIndex) const;
    QString originalText(const Row& r, int fieldIndex, bool* isNull) const;
    Row* currentRow() const;
    void setState(DataSetState s);
    void startInsert(bool atEnd);
    void notifyDataSetChanged();
    void notifyScrolled(int distance);
    void moveTo(int pos, bool fireScroll = true);
    void ensureFetched(int viewPos);
    void startStream();
    // Sends the statement again from the first row not read yet (paged reading).
    void resumeStream();
    void watchConnection();
    void sendStatement(const QByteArray& pgSql, int paramCount);
    void finishStream(bool keepRows);
    void describeFields(DescribedStatementPtr described);
    // What can be written is taken from the catalogue facts of the update table, which the connection keeps: at open
    // for an update table named by the window, else the first time a write (or a question about it) needs them.
    void ensureTarget() const;
    bool applyTarget(const TableFacts* facts) const;
    QString serverOrderBy(const TableFacts& table) const;
    void rebuildView();
    void parseSortAndFilter();
    bool rowPasses(const Row& r) const;
    void sortView();
    int viewPosOf(Bookmark b) const;
    void writeRow(Row& r);                            // one row, immediately
    void writeNewRows(const std::vector<Row*>& rows); // new rows giving the same columns, in one statement
    std::vector<int> newRowShape(const Row& r) const;
    QString returningList() const;
    void takeStored(Row& r, const QHash<QString, int>& index, const std::vector<QByteArray>& stored,
                    const std::vector<bool>& storedNulls);
    void updateBatchOnce(); // one attempt of updateBatch()
    // Refuses, naming the field, a value of the row that its column cannot hold (U_ColumnFit.h).
    void refuseUnfitValues(const Row& r) const;
    // Names the column of a server's refusal that named none (a text too long, a number too large).
    void nameUnfitColumn(const Row& r, DbErrorItem& item) const;
    static QString lockedSql(int values);
    QStringList pendingValues(int fieldIndex) const;
    void lockRow(Row& r);
    void unlockRow();
    [[noreturn]] void raiseChanged(bool deleting) const;

    DbConnection* m_conn = nullptr;
    QString m_sql;
    QVariantList m_params;
    QString m_statement;
    QString m_tableName;
    QString m_updateTableWanted;
    QStringList m_keyWanted;
    LockType m_lockType = LockType::BatchOptimistic;
    int m_commandTimeout = 0;
    int m_chunk = 200;
    bool m_paged = false;
    bool m_resume = false; // paged reading stopped with rows left to read
    int m_readRows = 0;    // rows the statement has given so far

    DataSetState m_state = DataSetState::Inactive;
    std::vector<std::unique_ptr<TField>> m_fields;
    QHash<QString, int> m_fieldIndex; // lower-cased name -> index
    // The statement and columns the fields were made from: the same statement opened again keeps its fields while
    // the server describes the same columns.
    DescribedStatementPtr m_described;

    // The update target, from the catalogue.
    unsigned m_targetOid = 0;           // 0: nothing to write to
    QString m_targetWanted;             // the update table named by the window (or the table), resolved by name
    bool m_rereadNamedTarget = false;   // that table was made again since the connection read its facts
    mutable bool m_targetKnown = false; // the members below are filled
    mutable QString m_targetTable;      // quoted "schema"."table"; empty: read-only
    mutable QString m_targetName;       // for messages
    mutable unsigned m_targetRel = 0;   // the table's oid, for the claim on an edited row
    mutable QStringList m_keyFields;
    mutable int m_aktualizacja = -1; // field index of Aktualizacja in the target, -1 when the table has none
    mutable QHash<QString, QString> m_targetColumns; // lower name -> type, every column of the target

    std::deque<std::unique_ptr<Row>> m_rows;     // in the order read; inserted rows appended
    std::vector<Row*> m_view;                    // sorted and filtered
    std::vector<std::unique_ptr<Row>> m_deleted; // pending deletes
    QString m_writeLockField;
    WriteLock m_writeLock;
    QHash<Bookmark, Row*> m_byId;
    Bookmark m_nextId = 1;
    int m_pos = -1; // index into m_view
    // The row a field reads while it words another row than the current one for a grid (-1: the current row).
    mutable int m_textRow = -1;
    bool m_bof = true, m_eof = true;

    // The row being edited or inserted.
    QVariantList m_buffer;
    std::vector<bool> m_bufferChanged;
    int m_insertPos = -1; // view position the new row goes to
    Bookmark m_lockedRow = 0;
    unsigned m_lockedTable = 0;
    QStringList m_lockedKey; // the key's columns, then the values the row was read with

    std::unique_ptr<Stream> m_stream;

    QString m_sort;
    bool m_serverSorted = false; // the rows arrive in the order of m_sort (a table read with ORDER BY)
    QString m_filter;
    bool m_filtered = false;
    struct SortKey {
        int field;
        bool desc;
    };
    std::vector<SortKey> m_sortKeys;
    std::shared_ptr<FilterNode> m_filterTree;

    int m_disableCount = 0;
    bool m_activeChangedWhileDisabled = false;
    bool m_newRowsFailed = false;   // the statement refused held several new rows
    bool m_newRowsOneByOne = false; // an attempt that names the new row a refusal is about
    // Whether the dataset was open, and which description its fields had, when the controls were disabled: a
    // dataset closed and opened again meanwhile with the same fields has changed its rows only.
    bool m_activeWhenDisabled = false;
    quint64 m_fieldsVersion = 0;
    quint64 m_fieldsVersionWhenDisabled = 0;
    std::vector<std::pair<int, Event>> m_fieldSetups;
    int m_nextFieldSetup = 1;
};

// Connects controls to one dataset; controls follow its signals through the data source, so a window can
// swap the dataset under its controls.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(TDataSet* ds = nullptr, QObject* parent = nullptr);
    void setDataSet(TDataSet* ds);
    TDataSet* dataSet() const { return m_ds; }
    DataSetState state() const { return m_ds ? m_ds->state() : DataSetState::Inactive; }

signals:
    void dataSetReplaced();
    void activeChanged();
    void dataSetChanged();
    void dataSetScrolled(int distance);
    void layoutChanged();
    void recordChanged(kalvero::TField* field);
    void editingChanged();
    void checkBrowseModeRequested();

private:
    QPointer<TDataSet> m_ds;
    QList<QMetaObject::Connection> m_links;
};

// The component whose one event takes every navigator click: (Sender, button, form, dataset).
class TZorv_DBNavHandler : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QObject* sender, int button, QWidget* form, TDataSet* ds)>;
    explicit TZorv_DBNavHandler(QObject* parent = nullptr) : QObject(parent) {}
    Handler OnNavClick;
};

// Applies a display format ("0.00", "#,##0.00", "dd-mm-yyyy") the way the windows use them.
QString FormatFieldValue(const QVariant& value, FieldKind kind, const QString& format);

} // namespace kalvero
