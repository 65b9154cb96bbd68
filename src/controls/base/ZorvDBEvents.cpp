/*
 * Turns the notifications of one TDataSource into calls of optional hooks. setDataSource swaps the
 * connections and then runs activeChanged, so a source that is already open is reported without
 * waiting for a signal. m_active and m_editing hold the last known state: m_active lets opening
 * and closing be reported only on a change, while m_editing picks the hook in checkBrowseMode and
 * holds back OnAfterUpdate during an edit.
 */
#include "ZorvDBEvents.h"

namespace kalvero {

void TZorv_DataLink::setDataSource(TDataSource* src) {
    for (auto& c : m_links)
        disconnect(c);
    m_links.clear();
    m_source = src;
    if (src) {
        m_links << connect(src, &TDataSource::activeChanged, this, &TZorv_DataLink::activeChanged)
                << connect(src, &TDataSource::dataSetReplaced, this, &TZorv_DataLink::activeChanged)
                << connect(src, &TDataSource::checkBrowseModeRequested, this, &TZorv_DataLink::checkBrowseMode)
                << connect(src, &TDataSource::dataSetChanged, this, &TZorv_DataLink::dataSetChanged)
                << connect(src, &TDataSource::dataSetScrolled, this, &TZorv_DataLink::dataSetChanged)
                << connect(src, &TDataSource::layoutChanged, this, &TZorv_DataLink::layoutChanged)
                << connect(src, &TDataSource::recordChanged, this, &TZorv_DataLink::recordChanged)
                << connect(src, &TDataSource::editingChanged, this, &TZorv_DataLink::editingChanged);
    }
    activeChanged();
}

void TZorv_DataLink::activeChanged() {
    const bool now = dsActive();
    m_editing = now && ds()->isEditing();
    // Going from one open source to another is no change here, so neither hook fires.
    if (now == m_active)
        return;
    m_active = now;
    if (now) {
        if (OnAfterOpen)
            OnAfterOpen(this);
    } else if (OnAfterClose) {
        OnAfterClose(this);
    }
}

void TZorv_DataLink::checkBrowseMode() {
    if (!m_source)
        return;
    if (m_editing) {
        if (OnBeforeBrowse)
            OnBeforeBrowse(this);
    } else if (OnBeforeAction) {
        OnBeforeAction(this);
    }
}

void TZorv_DataLink::dataSetChanged() {
    if (!m_source || !dsActive())
        return;
    // The null field stands for the whole row and passes the !field test in recordChanged, so
    // outside an edit OnAfterUpdate comes before OnAfterScroll.
    recordChanged(nullptr);
    if (ds()->state() == DataSetState::Insert) {
        if (OnAfterInsert)
            OnAfterInsert(this);
    } else if (ds()->state() == DataSetState::Browse) {
        if (OnAfterScroll)
            OnAfterScroll(this);
    }
}

void TZorv_DataLink::layoutChanged() {
    dataSetChanged();
    if (m_source && dsActive() && OnLayoutSet)
        OnLayoutSet(this);
}

void TZorv_DataLink::recordChanged(TField* field) {
    if (m_source && !m_editing && !field && OnAfterUpdate)
        OnAfterUpdate(this);
}

void TZorv_DataLink::editingChanged() {
    if (!m_source)
        return;
    m_editing = dsActive() && ds()->isEditing();
    if (dsActive() && ds()->state() == DataSetState::Edit && OnAfterEdit)
        OnAfterEdit(this);
    if (OnStateChanged)
        OnStateChanged(this, m_editing);
}

} // namespace kalvero
