#include "U_Languages.h"

namespace kalvero {

// Stand-ins until the language file is read.
QString GetMsg(const QString& key) { return key; }
QString GetText(const QString&) { return QString(); }
void Translate(QWidget*) {}

} // namespace kalvero
