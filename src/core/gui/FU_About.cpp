/*
 * Builds the about dialog in code: one tab with the program's name, two version rows and the
 * systems it runs on. The constructor leaves both version labels empty. They are filled by
 * refresh, which showEvent calls on every show, so the dialog can be created before the main
 * window exists.
 */
#include "FU_About.h"

#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MainFrame.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kalvero {

// The constructor does not set this pointer; it stays null until the code that creates the dialog
// assigns it.
TF_About* F_About = nullptr;

TF_About::TF_About(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_About"));
    setWindowTitle(QStringLiteral("O programie..."));
    auto* lay = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("tsAbout"));
    tabs->addTab(page, QStringLiteral("O programie..."));
    auto* grid = new QGridLayout(page);
    auto* name = new QLabel(QStringLiteral("Kalvero Magazynowy"), page);
    name->setObjectName(QStringLiteral("lblProgram"));
    QFont f = name->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    name->setFont(f);
    grid->addWidget(name, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Wersja programu"), page), 1, 0);
    m_version = new QLabel(page);
    m_version->setObjectName(QStringLiteral("lblWersjaProgramu"));
    grid->addWidget(m_version, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Wersja bazy"), page), 2, 0);
    m_dbVersion = new QLabel(page);
    m_dbVersion->setObjectName(QStringLiteral("lblWersjaBazy"));
    grid->addWidget(m_dbVersion, 2, 1);
    // The platform sentence is reworded for the platform the program runs on.
    auto* text = new QLabel(QStringLiteral("Program przeznaczony jest dla systemów:\r\nLinux z biblioteką Qt 6.\r\n"
                                           "Współpracuje z serwerem PostgreSQL od wersji 15."),
                            page);
    text->setObjectName(QStringLiteral("lblSystemy"));
    grid->addWidget(text, 3, 0, 1, 2);
    lay->addWidget(tabs);
    auto* close = new QPushButton(QStringLiteral("&Zamknij"), this);
    close->setObjectName(QStringLiteral("btnZamknij"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(close, 0, Qt::AlignRight);
    resize(420, 260);
}

// Asks the main window for both versions. Without one, the program version comes from
// ProgramVersion and the database version is blank, so the call needs neither a main window nor a
// connection.
void TF_About::refresh() {
    TMainFrame* frame = MainFrame();
    m_version->setText(frame ? frame->programVersion() : ProgramVersion());
    m_dbVersion->setText(frame ? frame->databaseVersion() : QString());
}

// Runs before the base class handles the event, so the labels already hold current texts when the
// dialog appears.
void TF_About::showEvent(QShowEvent* event) {
    refresh();
    Translate(this);
    QDialog::showEvent(event);
}

} // namespace kalvero
