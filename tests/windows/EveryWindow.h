#pragma once

#include "U_WinManager.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kalvero::test {

// Opens every registered window the program builds, one after another, and hands each to `look`, which closes it.
// A window that asks something in a dialog of its own when it opens is answered by closing the dialog.
inline void OpenEveryRegisteredWindow(const std::function<void(const QString& cls, QWidget* w)>& look) {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    closer.start(50);
    for (const QString& cls : RegisteredFormClasses()) {
        if (!IsFormClassBuilt(cls))
            continue;
        SCOPED_TRACE(cls.toStdString());
        QWidget* w = ShowMyForm(cls);
        if (!w)
            continue;
        QApplication::processEvents();
        look(cls, w);
    }
}

} // namespace kalvero::test
