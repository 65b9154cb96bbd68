#pragma once

#include <QString>

namespace kalvero {

// Registers the windows of the transfer to and from the accounting program over their menu items, and their
// report forms.
void InstallTranFKWindows();
// The sales document as a word-processor document, opened by the desktop; a failure is told in a message.
bool EksportujDokumentDoWorda(const QString& uid, int nrMag);

} // namespace kalvero
