/*
 * Shows the fiscal printer's messages in Qt boxes, or passes them to a hook set beforehand, which
 * then decides the answer and no box opens. The slot starts empty, so without SetFiscalBoxHook the
 * real box is used.
 */
#include "U_FiscalBoxes.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace kalvero {

namespace {
FiscalBoxHook& hookSlot() {
    static FiscalBoxHook hook;
    return hook;
}
} // namespace

void SetFiscalBoxHook(FiscalBoxHook hook) {
    hookSlot() = std::move(hook);
}

bool FiscalMessageBox(QWidget* owner, const QString& caption, const FiscalMessage& message, bool question) {
    if (hookSlot())
        return hookSlot()(caption, message.text, message.icon, question);
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (message.icon) {
    case FiscalIcon::Information:
        icon = QMessageBox::Information;
        break;
    case FiscalIcon::Warning:
        icon = QMessageBox::Warning;
        break;
    case FiscalIcon::Error:
        icon = QMessageBox::Critical;
        break;
    case FiscalIcon::Question:
        icon = QMessageBox::Question;
        break;
    }
    // Done only for the real box: the hook has already returned above and gets the text with its
    // line ends untouched.
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, caption, text, question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    if (question) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Tak"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nie"));
    }
    // Closing an OK box with Esc also counts as Ok, since Qt takes a single button as the escape
    // button.
    return box.exec() == (question ? QMessageBox::Yes : QMessageBox::Ok);
}

} // namespace kalvero
