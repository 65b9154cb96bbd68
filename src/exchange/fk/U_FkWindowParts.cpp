/*
 * Adds a row with a stretching status label and two buttons to a window's layout. The widgets are
 * children of `owner`, which deletes them; the returned pointers only borrow them, and connecting
 * the buttons is left to the caller.
 */
#include "U_FkWindowParts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kalvero {

TFkBottomBar AddFkBottomBar(QBoxLayout* layout, QWidget* owner) {
    TFkBottomBar b;
    b.status = new QLabel(owner);
    b.status->setObjectName(QStringLiteral("P_Uwagi"));
    b.status->setFrameShape(QFrame::StyledPanel);
    b.run = new QPushButton(QStringLiteral("&Wykonaj"), owner);
    b.run->setObjectName(QStringLiteral("btnDo"));
    b.run->setEnabled(false);
    b.close = new QPushButton(QStringLiteral("&Zamknij"), owner);
    b.close->setObjectName(QStringLiteral("btnClose"));
    auto* row = new QHBoxLayout;
    row->addWidget(b.status, 1);
    row->addWidget(b.run);
    row->addWidget(b.close);
    layout->addLayout(row);
    return b;
}

} // namespace kalvero
