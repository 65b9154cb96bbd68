#pragma once

#include <QIcon>
#include <QString>

namespace kalvero {

// The pictures of the main window's command buttons, drawn here so each shows its command (a printer for
// printing, a magnifier over a page for the preview...) whatever icon theme the desktop has. An unknown name
// gives an empty icon.
QIcon CommandIcon(const QString& buttonName);

} // namespace kalvero
