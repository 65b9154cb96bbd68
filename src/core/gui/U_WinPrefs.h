#pragma once

#include <QString>
#include <QVariant>

class QAbstractItemView;
class QSize;
class QWidget;

namespace kalvero {

// A login's window preferences, kept in the user's settings.

// Position, size and state of a window under section + "\" + the window's object name. A work window's
// sub-window is what is placed; any other window is placed itself.
void LoadFormPosition(QWidget* form, const QString& section, int defLeft, int defTop);
void SaveFormPosition(QWidget* form, const QString& section);
void LoadFormSize(QWidget* form, const QString& section, int defWidth, int defHeight);
void SaveFormSize(QWidget* form, const QString& section);
void LoadWindowState(QWidget* form, const QString& section);
void SaveWindowState(QWidget* form, const QString& section);

// A work window kept inside the main window's area: no larger than the area, and moved back from beyond its edge.
void KeepInsideArea(QWidget* form);
// A work window made larger by `extra` as far as the area (the screen for a window of its own) allows, moved left
// or up where it would pass the area's edge; it never becomes smaller.
void GrowInsideArea(QWidget* form, const QSize& extra);
// Each column of `grid` widened to its title and its rows, and the window grown, as far as GrowInsideArea allows,
// until the grid shows them all without scrolling sideways.
void GrowToShowColumns(QWidget* form, QAbstractItemView* grid);

// Remembered entry values under "WinPrefs\" + section.
QVariant LoadFieldValue(const QString& section, const QString& name);
void SaveFieldValue(const QString& section, const QString& name, const QString& text);
QString LoadKeyValue(const QString& section, const QString& key);
void SaveKeyValue(const QString& section, const QString& key, const QString& value);

} // namespace kalvero
