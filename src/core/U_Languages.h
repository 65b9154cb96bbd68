#pragma once

#include <QString>

class QWidget;

namespace kalvero {

// The program's message texts and window captions, read by key from the language file.
// The text of a message key ("MSGTXT_…", "MSGDLG_…", "MSGBOX_…"); empty when the key is absent.
QString GetMsg(const QString& key);
// The text of any entry by its full key (captions, hints, menu items).
QString GetText(const QString& key);
// Applies the file's captions and hints to a window by object name.
void Translate(QWidget* window);

} // namespace kalvero
