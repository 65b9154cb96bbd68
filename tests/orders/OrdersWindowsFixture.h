#pragma once

#include "FU_SelectPozDoDok.h"
#include "OrdersFixture.h"
#include "ProgramHarness.h"
#include "U_Globals.h"
#include "U_OrdersWindows.h"

#include <QApplication>
#include <memory>

namespace kalvero::test {

// The orders fixture with the program's session for windows: logged in on warehouse 1 (issue method 1) on a fixed
// day, the order windows installed, and the picker's document shown as "uid/code" for an issue, "uid+code" for a
// receipt.
class OrdersWindowsTest : public OrdersTest {
protected:
    void start() { start(params()); }
    void start(const ConnectParams& login) {
        Clock::setFixedNow(QDateTime(day(3, 10), QTime(12, 0)));
        harness = std::make_unique<ProgramHarness>();
        harness->Login(login, 1);
        harness->ProgramHooks();
        InstallOrdersWindows();
        G().DataPracy = day(3, 10);
        G().CurrentMag = 1;
        G().MetodaRozchodu = 1;
        m_pokaz = TF_SelectPozDoDok::PokazDokument();
        TF_SelectPozDoDok::PokazDokument() = [this](const QString& uid, bool rozchod, int kod) {
            pokazany = uid + (rozchod ? QLatin1Char('/') : QLatin1Char('+')) + QString::number(kod);
        };
    }
    void TearDown() override {
        if (m_pokaz)
            TF_SelectPozDoDok::PokazDokument() = m_pokaz;
        harness.reset();
        Clock::setFixedNow({});
        OrdersTest::TearDown();
    }
    static void show(QWidget* w, int width = 1000, int height = 640) {
        w->resize(width, height);
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    std::unique_ptr<ProgramHarness> harness;
    QString pokazany;
    std::function<void(const QString&, bool, int)> m_pokaz;
};

} // namespace kalvero::test
