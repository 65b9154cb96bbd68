/*
 * Stores and restores window geometry, window state and remembered entry values through the prefs
 * functions, and fits windows to the space they stand in. Geometry calls first resolve the form to
 * its frame, so loading and saving measure the same widget. The loaders then pass the result
 * through the clamping helper, which reads the frame's current size and place. That makes order
 * matter: size is best loaded before position, because a place is clamped against whatever size
 * the frame has at that moment.
 */
#include "U_WinPrefs.h"

#include "U_UserPrefs.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

namespace kalvero {

namespace {

// The object name is part of the key, so it must be set before the first load and stay the same
// afterwards; two windows sharing a name and section share their stored values.
QString prefsSection(QWidget* form, const QString& section) {
    return section + QLatin1Char('\\') + form->objectName();
}

// What is positioned: the sub-window of a work window, or the window itself.
QWidget* frameOf(QWidget* form) {
    // A form without a parent gives a null cast here, so it is its own frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

// A sub-window kept inside its area: a size or place remembered on a larger screen, or a default larger than
// a small one, would leave the window's buttons where the user cannot reach them.
void keepInside(QWidget* f) {
    // For a widget that is not a sub-window the area stays null and nothing is changed.
    auto* sub = qobject_cast<QMdiSubWindow*>(f);
    QWidget* area = sub ? sub->parentWidget() : nullptr;
    // An area this small gives no useful bounds; clamping to it would shrink the window to almost
    // nothing.
    if (!area || area->width() < 100 || area->height() < 100)
        return;
    const QSize room = area->size();
    const QSize size(std::min(f->width(), room.width()), std::min(f->height(), room.height()));
    if (size != f->size())
        f->resize(size);
    // Width is read again because a minimum size can stop the resize short. The inner max then
    // keeps the upper bound at 0 or more, as std::clamp needs. In an area 800 wide, a window 300
    // wide at x 700 moves to 500.
    const int x = std::clamp(f->x(), 0, std::max(0, room.width() - f->width()));
    const int y = std::clamp(f->y(), 0, std::max(0, room.height() - f->height()));
    if (x != f->x() || y != f->y())
        f->move(x, y);
}

} // namespace

void KeepInsideArea(QWidget* form) {
    QWidget* f = frameOf(form);
    // A maximized or minimized frame takes its geometry from that state, so it is not clamped.
    if (!f->isMaximized() && !f->isMinimized())
        keepInside(f);
}

void GrowInsideArea(QWidget* form, const QSize& extra) {
    QWidget* f = frameOf(form);
    if (f->isMaximized() || f->isMinimized() || (extra.width() <= 0 && extra.height() <= 0))
        return;
    // Stays invalid (-1 by -1) when neither an area nor a screen is found, and the check below
    // then returns.
    QSize room;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f); sub && sub->parentWidget())
        room = sub->parentWidget()->size();
    else if (QScreen* screen = f->screen())
        room = screen->availableGeometry().size();
    if (room.width() < 100 || room.height() < 100)
        return;
    // Negative extra counts as 0, the sum is cut to the room, and the last step keeps the present
    // size as the floor. A 900x500 window with extra 300x-20 in a 1000x700 room becomes 1000x500;
    // one already wider than the room keeps its width.
    const QSize wanted = (f->size() + extra.expandedTo(QSize(0, 0))).boundedTo(room).expandedTo(f->size());
    if (wanted == f->size())
        return;
    f->resize(wanted);
    // Only a sub-window is moved, as these coordinates are relative to its area; another window
    // grows where it stands.
    if (qobject_cast<QMdiSubWindow*>(f)) {
        const int x = std::clamp(f->x(), 0, std::max(0, room.width() - f->width()));
        const int y = std::clamp(f->y(), 0, std::max(0, room.height() - f->height()));
        if (x != f->x() || y != f->y())
            f->move(x, y);
    }
}

void GrowToShowColumns(QWidget* form, QAbstractItemView* grid) {
    QHeaderView* header = nullptr;
    // Width the columns cannot use: the frame on both sides and a vertical scroll bar, counted
    // whether or not it is showing.
    int beside = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    if (auto* table = qobject_cast<QTableView*>(grid)) {
        header = table->horizontalHeader();
        if (!table->verticalHeader()->isHidden())
            beside += table->verticalHeader()->width();
    } else if (auto* tree = qobject_cast<QTreeView*>(grid)) {
        header = tree->header();
    }
    if (!header)
        return;
    int columns = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        // A column is no narrower than its title and its rows; one sized by its contents may not be sized yet.
        const int whole = std::max({header->sectionSize(c), header->sectionSizeHint(c), grid->sizeHintForColumn(c)});
        // Only user-resizable sections are widened here; for other modes the needed width still
        // counts in the total.
        if (header->sectionResizeMode(c) == QHeaderView::Interactive && whole > header->sectionSize(c))
            header->resizeSection(c, whole);
        columns += whole;
    }
    // Columns of 620 with 40 beside them in a grid 500 wide ask for 160 more. A negative result
    // means they already fit, and the window stays as it is.
    GrowInsideArea(form, QSize(columns + beside - grid->width(), 0));
}

void LoadFormPosition(QWidget* form, const QString& section, int defLeft, int defTop) {
    const QString sec = prefsSection(form, section);
    QWidget* f = frameOf(form);
    const int top = prefs::ReadInt(sec, QStringLiteral("Position.Top"), defTop);
    const int left = prefs::ReadInt(sec, QStringLiteral("Position.Left"), defLeft);
    f->move(left, top);
    // Uses the current size: in an area 1000 wide, a remembered left of 600 becomes 200 if the
    // window is still 800 wide, and loading a smaller size later does not bring 600 back.
    keepInside(f);
}

void SaveFormPosition(QWidget* form, const QString& section) {
    const QString sec = prefsSection(form, section);
    QWidget* f = frameOf(form);
    prefs::Write(sec, QStringLiteral("Position.Top"), QString::number(f->y()));
    prefs::Write(sec, QStringLiteral("Position.Left"), QString::number(f->x()));
}

void LoadFormSize(QWidget* form, const QString& section, int defWidth, int defHeight) {
    const QString sec = prefsSection(form, section);
    QWidget* f = frameOf(form);
    const int width = prefs::ReadInt(sec, QStringLiteral("Width"), -1);
    const int height = prefs::ReadInt(sec, QStringLiteral("Height"), -1);
    // Both values must be positive; if either is missing, the pair is dropped for the defaults. A
    // default of 600x400 with a size hint of 640x380 opens at 640x400, before the area's limit.
    const bool remembered = width > 0 && height > 0;
    QSize size = remembered ? QSize(width, height) : QSize(defWidth, defHeight);
    // A window opens large enough to read what it holds: a default size grows to what its layout asks for, and a
    // size the user chose is kept down to what the layout cannot do without. The area it stands in bounds both.
    size = size.expandedTo(remembered ? f->minimumSizeHint() : f->sizeHint());
    f->resize(size);
    keepInside(f);
}

void SaveFormSize(QWidget* form, const QString& section) {
    const QString sec = prefsSection(form, section);
    QWidget* f = frameOf(form);
    prefs::Write(sec, QStringLiteral("Width"), QString::number(f->width()));
    prefs::Write(sec, QStringLiteral("Height"), QString::number(f->height()));
}

// With no stored value, or an unknown one, the window is left untouched; otherwise the call also
// makes it visible.
void LoadWindowState(QWidget* form, const QString& section) {
    const QString s = prefs::Read(prefsSection(form, section), QStringLiteral("WindowState"));
    QWidget* f = frameOf(form);
    if (s == QLatin1String("MIN"))
        f->showMinimized();
    else if (s == QLatin1String("NORMAL"))
        f->showNormal();
    else if (s == QLatin1String("MAX"))
        f->showMaximized();
}

void SaveWindowState(QWidget* form, const QString& section) {
    QWidget* f = frameOf(form);
    // Minimized is tested first, because a window minimized from the maximized state can carry
    // both flags.
    const QString s = f->isMinimized()   ? QStringLiteral("MIN")
                      : f->isMaximized() ? QStringLiteral("MAX")
                                         : QStringLiteral("NORMAL");
    prefs::Write(prefsSection(form, section), QStringLiteral("WindowState"), s);
}

QVariant LoadFieldValue(const QString& section, const QString& name) {
    const QString v = prefs::Read(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOf_") + name);
    // An empty stored text comes back as an invalid QVariant, so a field saved empty cannot be
    // told from one never saved.
    return v.isEmpty() ? QVariant() : QVariant(v);
}

void SaveFieldValue(const QString& section, const QString& name, const QString& text) {
    prefs::Write(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOf_") + name, text);
}

// Returns the plain string, with no invalid value for empty. The different name prefix keeps a key
// apart from a field of the same name in one section.
QString LoadKeyValue(const QString& section, const QString& key) {
    return prefs::Read(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOfKey_") + key);
}

void SaveKeyValue(const QString& section, const QString& key, const QString& value) {
    prefs::Write(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOfKey_") + key, value);
}

} // namespace kalvero
