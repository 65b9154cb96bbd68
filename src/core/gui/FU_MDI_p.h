#pragma once

// Helpers shared by the main window's units (FU_MDI*.cpp); not for other units.

#include "U_Languages.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace kalvero::mdi {

inline QString msg(const char* key) {
    return GetMsg(QString::fromLatin1(key));
}

// The bold face the desktop's figures and notices are painted in.
inline QFont desktopFont(int pointSize) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setBold(true);
    f.setPointSize(pointSize);
    return f;
}

// A round mark of that colour: the database state and the rights of menu items.
inline QIcon stateIcon(const QColor& c) {
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(c);
    painter.setPen(c.darker(160));
    painter.drawEllipse(1, 1, 12, 12);
    return QIcon(p);
}

} // namespace kalvero::mdi
