/*
 * Steps the focus through a list of widgets and work windows. SwitchNext asks Next for a member
 * that can take the focus and activates it; Next finds its place by the object name kept in
 * LastName, so members need distinct names.
 */
#include "U_FocusChg.h"

#include "U_Sounds.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

namespace kalvero {

namespace {
QString memberName(QWidget* w) {
    return w ? w->objectName() : QString();
}
bool isWindowMember(QWidget* w) {
    return w && SubWindowOf(w) != nullptr;
}
} // namespace

void TFocusChg::Add(QWidget* member) {
    if (member && !Items.contains(member))
        Items.append(member);
    GetCount();
}

void TFocusChg::Remove(QWidget* member) {
    Items.removeAll(member);
    GetCount();
}

int TFocusChg::GetCount() {
    // Destroyed members have become null pointers; they are dropped here, before the list is
    // counted or walked.
    Items.removeAll(nullptr);
    Count = int(Items.size());
    return Count;
}

bool TFocusChg::CanTake(QWidget* member) {
    if (!member)
        return false;
    if (isWindowMember(member)) {
        QMdiSubWindow* sub = SubWindowOf(member);
        // The active window qualifies even if hidden or disabled; others must be visible and
        // enabled.
        if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
            return true;
        return sub->isVisible() && sub->isEnabled();
    }
    return member->isVisible() && member->isEnabled() && member->focusPolicy() != Qt::NoFocus;
}

QWidget* TFocusChg::Next() {
    GetCount();
    int start = 0;
    for (int i = 0; i < Items.size(); ++i) {
        if (memberName(Items[i]) == LastName && !LastName.isEmpty()) {
            // With A, B, C and LastName B the search starts at C; with LastName C it starts again
            // at A.
            start = i + 1 < Items.size() ? i + 1 : 0;
            break;
        }
    }
    for (int i = start; i < Items.size(); ++i) {
        if (CanTake(Items[i])) {
            LastName = memberName(Items[i]);
            return Items[i];
        }
    }
    if (!Items.isEmpty())
        LastName = memberName(Items.first());
    return nullptr;
}

void TFocusChg::SwitchNext(QShortcut* hotKey) {
    PlaySoundCode(QStringLiteral("4"));
    QApplication::processEvents();
    if (hotKey)
        hotKey->setEnabled(false);
    if (QWidget* m = Next()) {
        if (QMdiSubWindow* sub = SubWindowOf(m)) {
            // Activated before setFocus below, since activation may itself move the focus inside
            // the window.
            if (sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
            sub->raise();
        }
        m->setFocus(Qt::OtherFocusReason);
    }
    if (hotKey)
        hotKey->setEnabled(true);
    QApplication::processEvents();
}

} // namespace kalvero
