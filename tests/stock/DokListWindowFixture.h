#pragma once

// The stock-document window on the real server as a clerk drives it: the program's globals logged in at a fixed
// day in March, the window opened at a warehouse, a direction and code chosen, the navigator pressed.
#include "DokListSteps.h"
#include "FU_DBNav.h"
#include "FU_DokList.h"
#include "ProgramHarness.h"
#include "StockFixture.h"
#include "U_Globals.h"
#include "U_SysVars.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace kalvero::test {

class DokListWindowTest : public StockTest {
protected:
    // The program logged in at warehouse 1 on `dzis()`; call after the fixture rows are written.
    void startProgram() {
        Clock::setFixedNow(QDateTime(dzis(), QTime(12, 0)));
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        harness->ProgramHooks();
        G().DataPracy = dzis();
    }
    void TearDown() override {
        delete w;
        w = nullptr;
        harness.reset();
        Clock::setFixedNow({});
        StockTest::TearDown();
    }

    QDate dzis() const { return QDate(m_year, 3, 10); }
    QString dzien(int m, int d) const { return QDate(m_year, m, d).toString(Qt::ISODate); }

    void otworz(int mag, int width = 1200, int height = 760) {
        delete w;
        G().CurrentMag = mag;
        w = new TF_DokList;
        w->resize(width, height);
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        ASSERT_EQ(w->GetListLevel(), 1);
    }
    // Chooses a direction and a code, then opens the code's documents.
    void kod(bool rozchod, int kodDok) {
        OpenDocumentsOfCode(w, rozchod, kodDok);
        ASSERT_EQ(w->CurrKodDok(), kodDok);
        ASSERT_EQ(w->GetListLevel(), 2);
    }
    void nav(int button) {
        QPushButton* b = w->Navigator()->Frame()->button(button);
        ASSERT_TRUE(b->isEnabled()) << "navigator button " << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Types into the window's line edit `name` and leaves it with Enter.
    void wpiszDo(const QString& name, const QString& text) {
        auto* e = w->findChild<QLineEdit*>(name);
        ASSERT_TRUE(e) << name.toStdString();
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // A header saved for the client under the chosen code, then its lines level.
    void naglowek(int klient = 5) {
        nav(navbADD);
        wpiszDo(QStringLiteral("edIDOdbiorcy"), QString::number(klient));
        nav(navbUPDATE);
        ASSERT_FALSE(w->DokDataSet()->isEditing());
        QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
        ASSERT_EQ(w->GetListLevel(), 3);
    }
    // Saved under KALVERO_SCREENSHOTS when that is set, to look at; nothing otherwise.
    static void Shot(QWidget* widget, const QString& name) { SaveScreenshot(widget, name); }

    std::unique_ptr<ProgramHarness> harness;
    TF_DokList* w = nullptr;
    int m_year = QDate::currentDate().year();
};

} // namespace kalvero::test
