#include "U_NavDispatch.h"

#include "FU_Dialog.h"
#include "U_ControlsDb.h"
#include "U_DbError.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_NewRow.h"
#include "U_QMListTAB.h"
#include "U_SysExceptions.h"
#include "U_TypedDate.h"
#include "ZorvEditors.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

namespace kalvero {

namespace {
bool g_dictChanged = false;

void State(int s) {
    if (CurrentNavHooks().dbState)
        CurrentNavHooks().dbState(s);
}

QString Msg(const QString& key) {
    const QString t = GetMsg(key);
    return t.isEmpty() ? key : t;
}

const QString kNoUid = QStringLiteral("00000000-0000-0000-0000-000000000000");

// The control of `form` that edits the field `field` of `ds`: every house control follows its field through a link
// it owns. Null when the form has none.
QWidget* FieldEditor(QWidget* form, const TDataSet* ds, const QString& field) {
    if (!form || !ds || field.isEmpty())
        return nullptr;
    for (TFieldLink* link : form->findChildren<TFieldLink*>())
        if (link->dataSet() == ds && link->DataField.compare(field, Qt::CaseInsensitive) == 0)
            if (auto* w = qobject_cast<QWidget*>(link->parent()))
                return w;
    return nullptr;
}
} // namespace

NavHooks& CurrentNavHooks() {
    static NavHooks h;
    return h;
}
void SetNavHooks(NavHooks hooks) {
    CurrentNavHooks() = std::move(hooks);
}

bool DictChanged() {
    return g_dictChanged;
}
void SetDictChanged(bool on) {
    g_dictChanged = on;
}

bool IsEditing(const TDataSet* ds) {
    return ds && ds->active() && ds->isEditing();
}

void InstallNavDispatcher() {
    static bool done = false;
    if (done)
        return;
    done = true;
    TMyDB::RegisterNavDispatcher([](QObject* nav, int button, QWidget* form, TDataSet* ds) {
        NavDispatch(dynamic_cast<TNavStatus*>(nav), button, form, ds);
    });
}

void NavDispatch(TNavStatus* nav, int button, QWidget* form, TDataSet* ds) {
    auto setNavText = [nav](const QString& t) {
        if (nav)
            nav->setText(t);
    };
    if (button >= navbADD && button <= navbDELETE && form && CurrentNavHooks().formAccessLevel &&
        CurrentNavHooks().formAccessLevel(form) == 2) {
        setNavText(QStringLiteral("OK"));
        ShowInformation(Msg(QStringLiteral("MSGBOX_2")));
        return;
    }
    // Rows the user posted into the batch but did not save yet: they are never dropped without a word.
    const int pendingBefore = ds && ds->active() ? ds->pendingCount() : 0;
    const bool editingBefore = ds && ds->active() && ds->isEditing();
    try {
        switch (button) {
        case navbADD:
            ds->append();
            break;
        case navbUPDATE:
            State(1);
            PostNewRowBeforeSave(ds);
            ds->updateBatch();
            RequeryKeepRow(ds);
            break;
        case navbEDIT:
            if (ds->isEmpty())
                setNavText(QStringLiteral("OK"));
            else
                ds->edit();
            break;
        case navbCANCEL: {
            State(2);
            const bool poprawiany = ds->state() == DataSetState::Edit;
            // Typed data (or a row a save refused) is given up only when the user says so.
            const bool wpisane =
                RowModified(*ds) || (poprawiany && ds->recNo() >= 1 && ds->rowPending(ds->recNo() - 1));
            if (wpisane && ShowDialog(dkUwaga, QStringLiteral("\r\nCzy porzucić wprowadzone zmiany?"), dbTak | dbNie,
                                      nullptr, 3, QStringLiteral("NO BEEP"), true) != 6) {
                setNavText(QStringLiteral("OK"));
                break;
            }
            ds->cancel();
            // Cancel gives up the current row: its edit, and what was posted of it and not saved yet (a row a save
            // refused comes back in edit; Porzuć gives it up). Other rows posted earlier in the batch are dropped only
            // when the user says so, and the question counts those rows alone.
            const bool biezacyCzeka = poprawiany && ds->active() && ds->recNo() >= 1 && ds->rowPending(ds->recNo() - 1);
            const int inne = ds->active() ? ds->pendingCount() - (biezacyCzeka ? 1 : 0) : 0;
            if (inne > 0 &&
                ShowDialog(dkUwaga,
                           QStringLiteral("\r\nW tabeli są jeszcze niezapisane zmiany innych pozycji (%1).\r\n"
                                          "Czy porzucić również te zmiany?")
                               .arg(inne),
                           dbTak | dbNie, nullptr, 3, QStringLiteral("NO BEEP"), true) != 6)
                break; // they stay pending; Zapisz writes them
            if (ds->active() && ds->updatesPending())
                ds->cancelBatch();
            RequeryKeepRow(ds);
            break;
        }
        case navbDELETE: {
            if (ds->isEmpty()) {
                setNavText(QStringLiteral("OK"));
                break;
            }
            if (AskYesNo(QStringLiteral("\r\n") + Msg(QStringLiteral("MSGDLG_32")), mrNo) != mrYes) {
                setNavText(QStringLiteral("OK"));
                break;
            }
            if (ds->recNo() < 1) {
                ShowError(QStringLiteral("\r\n") + Msg(QStringLiteral("MSGDLG_33")));
                return;
            }
            State(3);
            ds->deleteRecord();
            ds->updateBatch();
            RequeryKeepRow(ds);
            break;
        }
        case navbEXIT:
            if (form) {
                while (CurrentNavHooks().closeTimerBusy && CurrentNavHooks().closeTimerBusy())
                    QCoreApplication::processEvents();
                if (CurrentNavHooks().queueClose)
                    CurrentNavHooks().queueClose(form);
                else
                    QMetaObject::invokeMethod(form, "close", Qt::QueuedConnection);
            }
            break;
        case navbFIRST:
            State(6);
            ds->first();
            break;
        case navbPREV:
            State(8);
            if (ds->bof())
                ds->first();
            else
                ds->prior();
            break;
        case navbNEXT:
            State(9);
            if (ds->eof())
                ds->last();
            else
                ds->next();
            break;
        case navbLAST:
            State(7);
            ds->last();
            break;
        default:
            break;
        }
    } catch (const EDatabaseError&) {
        // A failed save leaves the batch for the user to correct; re-reading now would throw it away.
        const bool keep = ds && ds->active() && ds->updatesPending() &&
                          (button == navbUPDATE || (button == navbDELETE && pendingBefore > 0));
        if (keep && editingBefore && button == navbUPDATE && ds->state() == DataSetState::Browse && ds->recNo() >= 1 &&
            ds->rowPending(ds->recNo() - 1)) {
            // The refused row was being edited: it is again before the message shows, so the navigator's buttons
            // stay where they were under the pointer (Zapisz, Porzuć) and the user corrects the row or gives it up.
            RunOptional(QStringLiteral("NavDispatch.EditRefused ") + ds->objectName(), [ds] { ds->edit(); });
        }
        HandleException(form, std::current_exception());
        if (!keep && ds) {
            // After a failed save or delete the dataset goes back to what the server holds.
            RunOptional(QStringLiteral("NavDispatch.Cancel ") + ds->objectName(), [ds, button] {
                if (button == navbDELETE)
                    ds->cancelBatch();
                else
                    ds->cancel();
            });
            RequeryKeepRow(ds);
        }
    } catch (const ERowRefused& e) {
        // The window's own check refused the row before it was written: told in its words, the row left in editing
        // with the focus on the field to correct.
        State(0);
        HandleException(form, std::current_exception());
        QWidget* editor = e.editor() ? e.editor() : FieldEditor(form, ds, e.field());
        if (editor && editor->isEnabled())
            editor->setFocus();
        return;
    } catch (const EDataSetError&) {
        // Any other refusal of the program's own (a row a dataset cannot take as it is, a value no field holds) is
        // told as the program's, not the server's; the row stays as the user left it.
        State(0);
        HandleException(form, std::current_exception());
        return;
    } catch (const EConvertError&) {
        State(0);
        HandleException(form, std::current_exception());
        return;
    } catch (...) {
        State(0);
        throw;
    }
    State(0);
}

bool ConfirmDropPendingRows(TDataSet* ds, const QString& question) {
    if (!ds || !ds->active() || !ds->updatesPending())
        return true;
    if (ShowDialog(dkUwaga, QString(question).arg(ds->pendingCount()), dbTak | dbNie, nullptr, 3,
                   QStringLiteral("NO BEEP"), true) != 6)
        return false;
    ds->cancelBatch();
    return true;
}

void RequeryKeepRow(TDataSet* ds) {
    if (!ds)
        return;
    State(5);
    QString uid;
    bool hasUid = false;
    QStringList keyFields;
    QVariantList keyValues;
    if (ds->active()) {
        if (TField* f = ds->findField(QStringLiteral("UID"))) {
            hasUid = true;
            uid = f->asString();
        } else {
            // A table without a UID comes back to the row of the same key.
            RunOptional(QStringLiteral("RequeryKeepRow.Key ") + ds->objectName(), [&] {
                if (ds->isEmpty() || ds->state() == DataSetState::Insert)
                    return;
                for (const QString& k : ds->keyFields())
                    if (TField* kf = ds->findField(k)) {
                        keyFields << k;
                        keyValues << kf->value();
                    }
            });
        }
    }
    ds->Tag = SetBit(ds->Tag, DataSetTag::Requerying);
    ds->disableControls();
    // Each step is tried on its own so that the dataset ends open wherever it can; what fails is logged.
    const QString step = QStringLiteral("RequeryKeepRow ") + ds->objectName();
    RunOptional(step, [ds] { ds->close(); });
    RunOptional(step, [ds] { ds->open(); });
    RunOptional(step, [ds] {
        if (ds->active())
            ds->last();
    });
    ds->enableControls();
    ds->Tag = ClearBit(ds->Tag, DataSetTag::Requerying);
    QCoreApplication::processEvents();
    if (hasUid && !uid.isEmpty() && ds->active()) {
        ds->disableControls();
        RunOptional(step, [ds, &uid] {
            if (!ds->locate({QStringLiteral("UID")}, {uid}, loCaseInsensitive))
                ds->last();
        });
        ds->enableControls();
    } else if (!keyFields.isEmpty() && ds->active()) {
        // Rows read again get new bookmarks: the key finds the row.
        ds->disableControls();
        RunOptional(step, [ds, &keyFields, &keyValues] {
            if (!ds->locate(keyFields, keyValues, loCaseInsensitive))
                ds->last();
        });
        ds->enableControls();
    }
    State(0);
}

void ReopenQuery(TDataSet* q, const QString& newSQL, const QVariantList& params) {
    if (!q)
        return;
    State(5);
    QString uid = kNoUid;
    try {
        if (q->active())
            if (TField* f = q->findField(QStringLiteral("UID")); f && !f->asString().isEmpty())
                uid = f->asString();
    } catch (...) {
        // Without the row's key the query is re-read from its first row.
        LogCaughtError(QStringLiteral("ReopenQuery ") + q->objectName(), std::current_exception());
        uid = kNoUid;
    }
    q->Tag = SetBit(q->Tag, DataSetTag::Requerying);
    q->disableControls();
    try {
        q->close();
        if (!newSQL.isEmpty())
            q->setSQL(newSQL, params);
        q->open();
        q->Tag = ClearBit(q->Tag, DataSetTag::Requerying);
        // The kept row is found before the controls are told, so they show the new list once, on that row. No
        // events are let through: nothing needs them, and a timer or a click handled here would run mid re-read.
        if (uid != kNoUid && q->active() && q->findField(QStringLiteral("UID")))
            q->locate({QStringLiteral("UID")}, {uid}, loCaseInsensitive);
    } catch (...) {
        q->enableControls();
        q->Tag = ClearBit(q->Tag, DataSetTag::Requerying);
        State(0);
        throw;
    }
    q->enableControls();
    State(0);
}

void ReopenQueryBegin(TDataSet* q, const QString& newSQL, QString& uid, const QVariantList& params) {
    State(5);
    uid.clear();
    if (q->active())
        if (TField* f = q->findField(QStringLiteral("UID")))
            uid = f->asString();
    q->close();
    q->Tag = SetBit(q->Tag, DataSetTag::Requerying);
    q->disableControls();
    if (!newSQL.isEmpty())
        q->setSQL(newSQL, params);
}

void ReopenQueryEnd(TDataSet* q, const QString& uid) {
    if (q->active())
        q->close();
    try {
        q->open();
        q->Tag = ClearBit(q->Tag, DataSetTag::Requerying);
        // As in ReopenQuery: the kept row is found before the controls are told, and no events run mid re-read.
        if (!uid.isEmpty() && q->findField(QStringLiteral("UID")))
            q->locate({QStringLiteral("UID")}, {uid}, loCaseInsensitive);
    } catch (...) {
        q->enableControls();
        q->Tag = ClearBit(q->Tag, DataSetTag::Requerying);
        State(0);
        throw;
    }
    q->enableControls();
    State(0);
}

static void RefreshCommon(TDataSet* ds, TQM_ListTAB* listTab, bool isQuery) {
    if (CurrentNavHooks().searchVisible && CurrentNavHooks().searchVisible() && CurrentNavHooks().closeSearch)
        CurrentNavHooks().closeSearch();
    RefreshListTABIfDictChanged(listTab);
    if (!ds || !ds->active() || ds->isEditing())
        return;
    if (IsBitSet(ds->Tag, DataSetTag::SkipRefresh)) {
        ds->Tag = ClearBit(ds->Tag, DataSetTag::SkipRefresh);
        return;
    }
    // Rows posted but not saved would be lost by a re-read; the window keeps them until the user decides.
    if (ds->updatesPending())
        return;
    if (isQuery)
        ReopenQuery(ds);
    else
        RequeryKeepRow(ds);
    if (!isQuery && IsBitSet(ds->Tag, DataSetTag::Dictionary))
        SetDictChanged(true);
}

void RefreshOnActivate(TDataSet* ds, TQM_ListTAB* listTab) {
    RefreshCommon(ds, listTab, false);
}
void RefreshQueryOnActivate(TDataSet* q, TQM_ListTAB* listTab) {
    RefreshCommon(q, listTab, true);
}

void RefreshListTABIfDictChanged(TQM_ListTAB* listTab) {
    if (!listTab || !DictChanged())
        return;
    try {
        for (int i = 0; i < listTab->Count(); ++i) {
            TQM_TAB_Item* it = listTab->Item(i);
            if (it->Table()->active() && !it->Table()->isEditing())
                it->Refresh();
        }
    } catch (...) {
        SetDictChanged(false);
        throw;
    }
    SetDictChanged(false);
}

bool OpenTable(TDataSet* table, bool closeFirst) {
    auto status = [](const QString& t) {
        if (CurrentNavHooks().status)
            CurrentNavHooks().status(t);
    };
    try {
        status(Msg(QStringLiteral("MSGTXT_36"))
                   .replace(QStringLiteral("%s"), table->tableName().isEmpty() ? table->sql() : table->tableName()));
        if (closeFirst)
            table->close();
        if (!table->active())
            table->open();
        status(Msg(QStringLiteral("MSGTXT_37")));
        return true;
    } catch (...) {
        // The caller reports the table that did not open; the status line says so at once.
        LogCaughtError(QStringLiteral("OpenTable ") + table->objectName(), std::current_exception());
        status(Msg(QStringLiteral("MSGTXT_38")));
        return false;
    }
}

bool OpenListTAB(TQM_ListTAB* listTab) {
    if (CurrentNavHooks().status)
        CurrentNavHooks().status(Msg(QStringLiteral("MSGBOX_39")));
    if (listTab)
        listTab->OpenAll();
    if (CurrentNavHooks().status)
        CurrentNavHooks().status(QStringLiteral("OK"));
    return true;
}

int CountRows(const QString& tableName, const QString& condition, const QVariantList& params) {
    if (!MyDB)
        return -1;
    return CountTableRows(MyDB->AdoConn1(), tableName, condition, params);
}

bool RowMatchesValues(TDataSet* ds, const QStringList& fieldNames, const QVariantList& values) {
    for (int i = 0; i < fieldNames.size(); ++i) {
        const TField& f = ds->fieldByName(fieldNames[i]);
        const QVariant v = f.value(), w = values.value(i);
        if (v.isNull() != w.isNull())
            return false;
        if (!v.isNull() && f.asString() != w.toString() && v != w)
            return false;
    }
    return true;
}

bool FindRowByValues(TDataSet* ds, const QStringList& fieldNames, const QVariantList& values) {
    const auto bm = ds->bookmark();
    ds->disableControls();
    try {
        for (ds->first(); !ds->eof(); ds->next()) {
            if (RowMatchesValues(ds, fieldNames, values)) {
                ds->enableControls();
                return true;
            }
            if (ds->recNo() == ds->recordCount() && ds->allFetched())
                break;
        }
    } catch (...) {
        ds->enableControls();
        throw;
    }
    ds->enableControls();
    if (bm && ds->bookmarkValid(bm))
        ds->gotoBookmark(bm);
    return false;
}

bool FindRowByValue(TDataSet* ds, const QString& fieldName, const QVariant& value) {
    return FindRowByValues(ds, {fieldName}, {value});
}

void RecordToVarItems(VarItems& items, TDataSet* ds) {
    items.clear();
    for (int i = 0; i < ds->fieldCount(); ++i)
        items.append({ds->field(i).FieldName, ds->field(i).value()});
}

void VarItemsToRecord(const VarItems& items, TDataSet* ds, const QStringList& fieldNames) {
    for (const QString& name : fieldNames) {
        QVariant v;
        for (const auto& it : items)
            if (it.first.compare(name, Qt::CaseInsensitive) == 0)
                v = it.second;
        ds->fieldByName(name).setValue(v);
    }
}

QString GetTableFieldLabel(TDataSet* table, const QString& fieldName) {
    if (!table)
        return fieldName;
    return table->fieldByName(fieldName).label().toUpper();
}

void CopyFieldDisplay(const TField* s, TField* t) {
    if (!s || !t)
        return;
    if (s->Kind == FieldKind::Decimal && t->Kind == FieldKind::Decimal)
        t->Currency = s->Currency;
    if (s->isNumeric() && t->isNumeric())
        t->DisplayFormat = s->DisplayFormat;
    if (s->Kind == FieldKind::Boolean && t->Kind == FieldKind::Boolean)
        t->DisplayFormat = s->DisplayFormat;
    t->EditMask = s->EditMask;
    t->DisplayLabel = s->DisplayLabel;
    t->DisplayWidth = s->DisplayWidth;
    t->Alignment = s->Alignment;
}

void CopyFieldsDisplayFromTable(TDataSet* source, TDataSet* target) {
    if (!source || !target)
        return;
    for (int i = 0; i < target->fieldCount(); ++i)
        if (TField* s = source->findField(target->field(i).FieldName))
            CopyFieldDisplay(s, &target->field(i));
}

void SetFieldDisplayFormat(TField* field, const QString& format) {
    if (field && field->isNumeric())
        field->DisplayFormat = format;
}

void NavCancelAndRefresh(TNavStatus* navigator, TDataSet* query) {
    if (IsEditing(query)) {
        NavDispatch(navigator, navbCANCEL, nullptr, query);
        RefreshOnActivate(query, nullptr);
    }
}

} // namespace kalvero
