/*
 * Builds the main window around a central MDI area, with a menu for quitting and a status label
 * that setStatusText and statusText write and read.
 */
#include "FU_MDI.h"

#include "FU_SPLASH.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

namespace kalvero {

TF_MDI* F_MDI = nullptr;

TF_MDI::TF_MDI(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("F_MDI"));
    setWindowTitle(QStringLiteral("Kalvero Magazynowy"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_mdi->setBackground(QColor(0x3a, 0x5f, 0x85));
    setCentralWidget(m_mdi);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Program"));
    file->setObjectName(QStringLiteral("miProgram"));
    QAction* quit = file->addAction(QStringLiteral("&Zakończ"));
    quit->setObjectName(QStringLiteral("miZakoncz"));
    // Each window gets a close event, so one that refuses it stays open.
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusText"));
    statusBar()->addWidget(m_status, 1);
    resize(1024, 700);
    // The frame takes no user input until code outside this constructor enables it.
    setEnabled(false);
    SplashIncProgress();
}

void TF_MDI::setStatusText(const QString& text) { m_status->setText(text); }
QString TF_MDI::statusText() const { return m_status->text(); }

} // namespace kalvero
