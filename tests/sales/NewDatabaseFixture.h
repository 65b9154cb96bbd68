#pragma once

// A database made as --create-database makes it without --demo, the program logged in on it with the sales windows
// installed and the quick invoice printing nothing.
#include "FU_SzybkaFaktura.h"
#include "ProgramHarness.h"
#include "TestDb.h"
#include "U_SalesWindows.h"
#include "U_Schema.h"

#include <memory>

namespace kalvero::test {

class NewDatabaseSale : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Schema::loadStarterData(db());
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        harness->ProgramHooks();
        InstallSalesWindows();
    }
    void TearDown() override {
        harness.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<ProgramHarness> harness;
};

} // namespace kalvero::test
