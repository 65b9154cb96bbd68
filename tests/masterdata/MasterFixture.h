#pragma once

#include "ProgramHarness.h"
#include "TestDb.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class QWidget;

namespace kalvero::test {

// A database with two warehouses, two card files, units, VAT rates and a small assortment tree; the data module
// on its connection with every master dataset declared (made by the program's test harness); message boxes
// answered by `answer` and recorded.
class MasterTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    int count(const QString& sql, const QVariantList& args = {});
    // Saves a picture of a window when KALVERO_SCREENSHOTS names a folder.
    static void Shot(QWidget* w, const QString& name);
    // A window of class W made and shown, waited for until it is on the screen.
    template <class W> static std::unique_ptr<W> open() {
        auto w = std::make_unique<W>();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    std::unique_ptr<ProgramHarness> harness;
    QStringList dialogs;
    int answer = 6;
};

} // namespace kalvero::test
