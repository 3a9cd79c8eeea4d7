#pragma once
#include "TestDb.h"
#include "dm1/Tdm_1.h"

#include <gtest/gtest.h>
#include <memory>

namespace qor::test {

// A data module connected to a fresh, empty hospital database on one engine.
class DataModuleOnEngine : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Inserts one row with bound values; returns the new ID (read back for identity tables,
    // else the ID given).
    qlonglong insert(const QString& table, const QVariantMap& values);

    std::unique_ptr<TestDb> testDb;
    std::unique_ptr<Tdm_1> dm;
};

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);

} // namespace qor::test
