#pragma once

#include "TestDb.h"

namespace kalvero::test {

// A small copy of every register the search window serves, with texts that carry apostrophes, percent
// signs, underscores and Polish letters, two accounting periods and a withdrawn item and an inactive client.
class SearchFixture : public DbTest {
protected:
    void SetUp() override;
};

} // namespace kalvero::test
