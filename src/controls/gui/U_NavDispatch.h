#pragma once

#include "U_DataSet.h"
#include "U_NavButtons.h"

#include <QStringList>
#include <functional>

class QWidget;

namespace kalvero {

class TQM_ListTAB;

// What the dispatcher needs of the main window and the window manager; they install it. Without it every
// window has full access, the activity indicator is not shown and Exit closes the window directly.
struct NavHooks {
    std::function<int(QWidget* form)> formAccessLevel; // 2: read-only
    std::function<void(int state)> dbState;            // the database-activity indicator
    std::function<bool()> closeTimerBusy;              // the close timer is handling a tick
    std::function<void(QWidget* form)> queueClose;     // add the window to the close queue
    std::function<bool()> searchVisible;               // the search window is shown
    std::function<void()> closeSearch;
    std::function<void(const QString& text)> status; // the main window's status text
};
void SetNavHooks(NavHooks hooks);
NavHooks& CurrentNavHooks();

// The main window's mark that a dictionary was re-read, so windows refresh their table copies.
bool DictChanged();
void SetDictChanged(bool on);

// Performs a navigator button on a dataset for a window: append, save the batch and re-read on the same
// row, edit, cancel, delete after a question, queue the window for closing, or move.
void NavDispatch(TNavStatus* navigator, int button, QWidget* form, TDataSet* ds);
// Makes NavDispatch the data module's handler of navigator buttons (once; every navigator calls it).
void InstallNavDispatcher();

// Before something that would re-read a dataset: rows posted into its batch but not saved are dropped only when
// the user answers Tak to `question` (which gets their number for %1). True when nothing is pending or the
// user agreed (the batch is then dropped); false leaves them pending.
bool ConfirmDropPendingRows(TDataSet* ds, const QString& question);

// Re-reads a dataset and returns to the row with the same UID (compared without case).
void RequeryKeepRow(TDataSet* ds);
void ReopenQuery(TDataSet* query, const QString& newSQL = QString(), const QVariantList& params = {});
void ReopenQueryBegin(TDataSet* query, const QString& newSQL, QString& uid, const QVariantList& params = {});
void ReopenQueryEnd(TDataSet* query, const QString& uid);
bool IsEditing(const TDataSet* ds);
inline bool IsInEditState(const TDataSet* ds) {
    return IsEditing(ds);
}
void RefreshOnActivate(TDataSet* ds, TQM_ListTAB* listTab);
void RefreshQueryOnActivate(TDataSet* query, TQM_ListTAB* listTab);
void RefreshListTABIfDictChanged(TQM_ListTAB* listTab);
bool OpenTable(TDataSet* table, bool closeFirst);
bool OpenListTAB(TQM_ListTAB* listTab);
// Rows of a table of the catalogue matching a fixed condition with '?' values; -1 when no row came back.
int CountRows(const QString& tableName, const QString& condition = QString(), const QVariantList& params = {});
bool FindRowByValue(TDataSet* ds, const QString& fieldName, const QVariant& value);
bool FindRowByValues(TDataSet* ds, const QStringList& fieldNames, const QVariantList& values);
bool RowMatchesValues(TDataSet* ds, const QStringList& fieldNames, const QVariantList& values);
// Name and value pairs of the current row, and back.
using VarItems = QList<QPair<QString, QVariant>>;
void RecordToVarItems(VarItems& items, TDataSet* ds);
void VarItemsToRecord(const VarItems& items, TDataSet* ds, const QStringList& fieldNames);
QString GetTableFieldLabel(TDataSet* table, const QString& fieldName);
inline QString GetQueryFieldLabel(TDataSet* q, const QString& fieldName) {
    return GetTableFieldLabel(q, fieldName);
}
void CopyFieldsDisplayFromTable(TDataSet* source, TDataSet* target);
inline void CopyFieldsDisplayFromQuery(TDataSet* s, TDataSet* t) {
    CopyFieldsDisplayFromTable(s, t);
}
void CopyFieldDisplay(const TField* source, TField* target);
void SetFieldDisplayFormat(TField* field, const QString& format);
void NavCancelAndRefresh(TNavStatus* navigator, TDataSet* query);

} // namespace kalvero
