#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

// Every test binary gets an application object, so widgets, timers and the SQL drivers work; on the
// offscreen platform this needs no display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Hestrin"));
    QCoreApplication::setApplicationName(QStringLiteral("Kalvero Magazynowy Test"));
    return RUN_ALL_TESTS();
}
