#include "DbError.h"
#include "MemTable.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {
FieldList drugFields()
{
    return {fInt(QStringLiteral("ID")), fStr(QStringLiteral("NAME"), 30), fFloat(QStringLiteral("QTY")),
            fCalc(fStr(QStringLiteral("LABEL"), 50))};
}
} // namespace

TEST(Dataset, EditOnEmptyStartsANewRowThatCountsOnlyOncePosted)
{
    MemTable t(QStringLiteral("tb_T"), drugFields(), true);
    t.edit();
    EXPECT_EQ(t.state(), Dataset::State::Insert);
    EXPECT_EQ(t.recordCount(), 0);
    t.setValue(QStringLiteral("NAME"), QStringLiteral("Paracetamol"));
    t.post();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.text(QStringLiteral("NAME")), QStringLiteral("Paracetamol"));
}

TEST(Dataset, CancelDropsTheEditAndWritingOutsideEditIsRefused)
{
    MemTable t(QStringLiteral("tb_T"), drugFields(), true);
    t.appendRow({{QStringLiteral("NAME"), QStringLiteral("A")}});
    t.edit();
    t.setValue(QStringLiteral("NAME"), QStringLiteral("B"));
    t.cancel();
    EXPECT_EQ(t.text(QStringLiteral("NAME")), QStringLiteral("A"));
    EXPECT_THROW(t.setValue(QStringLiteral("NAME"), QStringLiteral("C")), DbError);
    EXPECT_THROW(t.value(QStringLiteral("NOPE")), DbError);
}

TEST(Dataset, CalculatedFieldsFollowEveryChange)
{
    MemTable t(QStringLiteral("tb_T"), drugFields(), true);
    t.setCalcHandler([](Dataset& d) {
        d.setValue(QStringLiteral("LABEL"), d.text(QStringLiteral("NAME")) + QLatin1Char('x') + d.text(QStringLiteral("QTY")));
    });
    t.appendRow({{QStringLiteral("NAME"), QStringLiteral("A")}, {QStringLiteral("QTY"), 2}});
    EXPECT_EQ(t.text(QStringLiteral("LABEL")), QStringLiteral("Ax2"));
    t.edit();
    t.setValue(QStringLiteral("QTY"), 3);
    EXPECT_EQ(t.text(QStringLiteral("LABEL")), QStringLiteral("Ax3"));
}

TEST(Dataset, FindRowAnswersTheFirstMatchAcrossNumericTypes)
{
    MemTable t(QStringLiteral("tb_T"), drugFields(), true);
    for (int i : {5, 7, 5})
        t.appendRow({{QStringLiteral("ID"), i}, {QStringLiteral("NAME"), QString::number(t.recordCount())}});
    EXPECT_EQ(t.findRow(QStringLiteral("ID"), 5.0), 0);
    EXPECT_EQ(t.findRow(QStringLiteral("ID"), qlonglong(7)), 1);
    EXPECT_EQ(t.findRow(QStringLiteral("ID"), 9), -1);
    // The index follows edits.
    t.setRecNo(0);
    t.edit();
    t.setValue(QStringLiteral("ID"), 9);
    t.post();
    EXPECT_EQ(t.findRow(QStringLiteral("ID"), 5), 2);
    EXPECT_TRUE(t.locate(QStringLiteral("ID"), 9));
    EXPECT_EQ(t.recNo(), 0);
}

TEST(Dataset, ClosingAndReopeningAMemoryTableEmptiesIt)
{
    MemTable t(QStringLiteral("tb_T"), drugFields(), true);
    t.appendRow({{QStringLiteral("NAME"), QStringLiteral("A")}});
    t.close();
    t.open();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_FALSE(t.hasPendingChanges());
}
