/*
 * Shows a text in a message box and returns the answer as a number, unless a hook set beforehand
 * answers instead; without a hook, a non-modal call shows nothing and returns 0.
 */
#include "FU_Dialog.h"

#include <QMessageBox>

namespace kalvero {

namespace {
DialogAnswerHook g_hook;
} // namespace

void SetDialogAnswerHook(DialogAnswerHook hook) { g_hook = std::move(hook); }

// A plain stand-in until the program's own dialog window exists.
int ShowDialog(int kind, const QString& text, int buttons, bool*, int, const QString&, bool modal) {
    if (g_hook)
        return g_hook(kind, text, buttons);
    if (!modal)
        return 0;
    QMessageBox box;
    box.setText(text);
    if (buttons & dbTak)
        box.addButton(QStringLiteral("&Tak"), QMessageBox::YesRole);
    if (buttons & dbNie)
        box.addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
    if (buttons & (dbZamknij | dbPorzuc) || buttons == 0)
        box.addButton(QStringLiteral("&Zamknij"), QMessageBox::RejectRole);
    box.exec();
    const auto role = box.buttonRole(box.clickedButton());
    // Tak gives 6, Nie gives 7, and any other way out gives 2.
    return role == QMessageBox::YesRole ? 6 : role == QMessageBox::NoRole ? 7 : 2;
}

} // namespace kalvero
