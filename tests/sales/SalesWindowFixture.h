#pragma once

// The sales fixture with the program logged in at warehouse 1 for the sales windows: their form classes installed and
// the work date 20 March; the main window shown first when a test asks for it.
#include "ProgramHarness.h"
#include "SalesFixture.h"
#include "U_Globals.h"
#include "U_SalesWindows.h"

#include <QDate>
#include <memory>

namespace kalvero::test {

class SalesWindowTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        harness->ProgramHooks();
        if (withMainWindow)
            harness->MainWindow(true);
        InstallSalesWindows();
        G().DataPracy = QDate::fromString(day(3, 20), Qt::ISODate);
    }
    void TearDown() override {
        harness.reset();
        SalesTest::TearDown();
    }

    bool withMainWindow = false; // set before SetUp runs
    std::unique_ptr<ProgramHarness> harness;
};

} // namespace kalvero::test
