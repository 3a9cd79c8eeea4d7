/*
 * Exercises the in-memory Dataset through MemTable and its ValuePool: the edit, insert, post and
 * cancel cycle, calculated fields driven by a handler, lookups by value and by field name, handing
 * whole row sets from one table to another, and how cells store values. Each test builds a fresh
 * MemTable over drugFields(), so no state passes between tests. Rows are filled with appendRow.
 * Where a test edits, the sequence is edit, setValue, then post or cancel.
 */
#include "DbError.h"
#include "MemTable.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {
// Four fields: ID, NAME, QTY and a calculated LABEL. LABEL gets its value only from a handler set
// with setCalcHandler, as the calculated-field tests show.
FieldList drugFields()
{
    return {fInt(QStringLiteral("ID")), fStr(QStringLiteral("NAME"), 30), fFloat(QStringLiteral("QTY")),
            fCalc(fStr(QStringLiteral("LABEL"), 50))};
}
} // namespace

TEST(Dataset, EditOnEmptyStartsANewRowThatCountsOnlyOncePosted)
{
    MemTable t(QStringLiteral("tb_T"), drugFields(), true);
    // With no row to edit, edit() switches to Insert instead of failing, and the new row is not
    // counted until post() stores it.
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
    // cancel() throws away the edit buffer, so the stored A shows again. The table is then out of
    // edit state, which is why the next setValue throws.
    t.cancel();
    EXPECT_EQ(t.text(QStringLiteral("NAME")), QStringLiteral("A"));
    EXPECT_THROW(t.setValue(QStringLiteral("NAME"), QStringLiteral("C")), DbError);
    // An unknown field name throws rather than answering an empty value.
    EXPECT_THROW(t.value(QStringLiteral("NOPE")), DbError);
}

TEST(Dataset, CalculatedFieldsFollowEveryChange)
{
    MemTable t(QStringLiteral("tb_T"), drugFields(), true);
    // The handler rebuilds LABEL from the text of NAME and QTY; for NAME A and QTY 2 it gives Ax2.
    t.setCalcHandler([](Dataset& d) {
        d.setValue(QStringLiteral("LABEL"), d.text(QStringLiteral("NAME")) + QLatin1Char('x') + d.text(QStringLiteral("QTY")));
    });
    t.appendRow({{QStringLiteral("NAME"), QStringLiteral("A")}, {QStringLiteral("QTY"), 2}});
    EXPECT_EQ(t.text(QStringLiteral("LABEL")), QStringLiteral("Ax2"));
    t.edit();
    // Inside edit, before any post, the handler reruns on each setValue: QTY 3 turns LABEL into
    // Ax3.
    t.setValue(QStringLiteral("QTY"), 3);
    EXPECT_EQ(t.text(QStringLiteral("LABEL")), QStringLiteral("Ax3"));
}

TEST(Dataset, FindRowAnswersTheFirstMatchAcrossNumericTypes)
{
    MemTable t(QStringLiteral("tb_T"), drugFields(), true);
    // Rows 0, 1 and 2 get IDs 5, 7 and 5; NAME holds the record count at the time of appending, so
    // 0, 1 and 2.
    for (int i : {5, 7, 5})
        t.appendRow({{QStringLiteral("ID"), i}, {QStringLiteral("NAME"), QString::number(t.recordCount())}});
    // Lookups compare numerically across types. Double 5.0 and qlonglong 7 match int IDs, and of
    // the two rows holding 5 the first, row 0, answers.
    EXPECT_EQ(t.findRow(QStringLiteral("ID"), 5.0), 0);
    EXPECT_EQ(t.findRow(QStringLiteral("ID"), qlonglong(7)), 1);
    EXPECT_EQ(t.findRow(QStringLiteral("ID"), 9), -1);
    // The index follows edits.
    t.setRecNo(0);
    t.edit();
    t.setValue(QStringLiteral("ID"), 9);
    t.post();
    // Row 0 now holds 9, so the only 5 left is in row 2.
    EXPECT_EQ(t.findRow(QStringLiteral("ID"), 5), 2);
    // locate() both finds the row and moves the cursor to it, here back to row 0.
    EXPECT_TRUE(t.locate(QStringLiteral("ID"), 9));
    EXPECT_EQ(t.recNo(), 0);
}

TEST(Dataset, ClosingAndReopeningAMemoryTableEmptiesIt)
{
    MemTable t(QStringLiteral("tb_T"), drugFields(), true);
    t.appendRow({{QStringLiteral("NAME"), QStringLiteral("A")}});
    // Closing a memory table drops its rows; reopening starts empty with nothing pending.
    t.close();
    t.open();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_FALSE(t.hasPendingChanges());
}

TEST(Dataset, FieldNamesMatchWhateverTheirCase)
{
    MemTable t(QStringLiteral("tb_T"), drugFields(), true);
    // NAME's index is the reference that every other spelling must give back.
    const int name = t.fieldIndex(QStringLiteral("NAME"));
    ASSERT_GE(name, 0);
    for (const QString& spelled : {QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("nAmE")})
        EXPECT_EQ(t.fieldIndex(spelled), name) << spelled.toStdString();
    // Partial or extra letters do not match: NAMES, like a null name, gives -1.
    EXPECT_EQ(t.fieldIndex(QStringLiteral("NAMES")), -1);
    EXPECT_EQ(t.fieldIndex(QString()), -1);

    // By index and by name are the same field, in the edit buffer and in stored rows.
    t.appendRow({{QStringLiteral("name"), QStringLiteral("A")}});
    t.edit();
    // A write by index into the edit buffer is seen by a read by name in another spelling, before
    // and after post.
    t.setValue(name, QStringLiteral("B"));
    EXPECT_EQ(t.text(QStringLiteral("Name")), QStringLiteral("B"));
    t.post();
    EXPECT_EQ(t.valueAt(0, name).toString(), QStringLiteral("B"));
    EXPECT_EQ(t.value(name), t.value(QStringLiteral("NAME")));
    // For an index out of range, valueAt answers an invalid QVariant while setValue throws
    // DbError.
    EXPECT_FALSE(t.valueAt(0, 99).isValid());
    EXPECT_THROW(t.setValue(99, 1), DbError);
}

TEST(Dataset, RowsCalculatedByACopyAreHandedOverAsTheyAre)
{
    // Counts handler runs, so the test can tell whether openWith recalculates the rows it
    // receives.
    int calculated = 0;
    const auto label = [&calculated](Dataset& d) {
        ++calculated;
        d.setValue(QStringLiteral("LABEL"), d.text(QStringLiteral("NAME")).toLower());
    };
    MemTable copy(QStringLiteral("tb_T"), drugFields(), true);
    copy.setCalcHandler(label);
    copy.appendRow({{QStringLiteral("ID"), 1}, {QStringLiteral("NAME"), QStringLiteral("ASPIRIN")}});
    copy.appendRow({{QStringLiteral("ID"), 2}, {QStringLiteral("NAME"), QStringLiteral("CODEINE")}});
    // takeRows hands over both rows and leaves the source table closed.
    Dataset::RowSet rows = copy.takeRows();
    EXPECT_FALSE(copy.isOpen());
    EXPECT_EQ(rows.size(), 2);

    MemTable shown(QStringLiteral("tb_T"), drugFields(), true);
    shown.setCalcHandler(label);
    shown.appendRow({{QStringLiteral("ID"), 9}, {QStringLiteral("NAME"), QStringLiteral("OLD")}});
    // openCount is kept so the test can show that openWith counts as a fresh open.
    const quint64 opens = shown.openCount();
    calculated = 0;
    // openWith swaps in the given rows and returns the ones it replaced, here the single OLD row.
    const Dataset::RowSet previous = shown.openWith(rows);
    EXPECT_EQ(calculated, 0); // taken as calculated
    EXPECT_EQ(previous.size(), 1);
    EXPECT_NE(shown.openCount(), opens);
    ASSERT_EQ(shown.recordCount(), 2);
    EXPECT_EQ(shown.recNo(), 0);
    // LABEL still holds what the copy's handler computed, lowercased aspirin, and findRow already
    // works over the new rows, with ID 2 at row 1.
    EXPECT_EQ(shown.text(QStringLiteral("LABEL")), QStringLiteral("aspirin"));
    EXPECT_EQ(shown.findRow(QStringLiteral("ID"), 2.0), 1);
}

TEST(Dataset, StoredValuesReadBackExactlyAsTheyWereSet)
{
    // Each value goes in through cellFor for field 0 and comes back through value(); type,
    // equality and nullness must all survive the round trip.
    ValuePool pool;
    const QVariant values[] = {
        QVariant(),
        QVariant(0),
        QVariant(-7),
        QVariant(qlonglong(9007199254740993LL)),
        QVariant(2.5),
        QVariant(true),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("DELA CRUZ")),
        QVariant(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 30, 125))),
        QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))),
        QVariant(QDate(2024, 2, 29)),
        QVariant(QTime(7, 5, 3)),
        QVariant(QByteArray("\x01\x02", 2)),
        QVariant(QMetaType::fromType<int>()), // a typed null, as bound for ODBC
        QVariant(QDateTime()),
    };
    for (const QVariant& v : values) {
        SCOPED_TRACE(v.typeName() ? v.typeName() : "null");
        const QVariant back = pool.value(pool.cellFor(v, 0));
        EXPECT_EQ(back.metaType(), v.metaType());
        EXPECT_EQ(back, v);
        EXPECT_EQ(back.isNull(), v.isNull());
        // For strings, null and empty are kept apart, which QVariant equality alone does not show.
        if (v.metaType().id() == QMetaType::QString) {
            EXPECT_EQ(back.toString().isNull(), v.toString().isNull());
        }
    }
    // date() of a date-time cell gives its calendar date; a default Cell gives an invalid date.
    EXPECT_EQ(pool.date(pool.cellFor(QDateTime(QDate(2024, 3, 31), QTime(23, 59)), 0)), QDate(2024, 3, 31));
    EXPECT_FALSE(pool.date(Cell()).isValid());
}

TEST(Dataset, RepeatedTextsOfAFieldAreKeptOnce)
{
    ValuePool pool;
    const Cell first = pool.textCell(QStringLiteral("SAN PABLO CITY"), 0);
    // Built by concatenation, so any match comes from the content and not from sharing one string
    // object.
    const Cell again = pool.textCell(QString(QStringLiteral("SAN PABLO ")) + QStringLiteral("CITY"), 0);
    // Equal texts of one field share the same stored index v.i, and same() reports them equal.
    EXPECT_EQ(first.v.i, again.v.i);
    EXPECT_TRUE(pool.same(first, again));
    EXPECT_FALSE(pool.same(first, pool.textCell(QStringLiteral("TARLAC"), 0)));
    // A field whose texts never repeat stops being looked up; its texts still read back.
    for (int i = 0; i < 1000; ++i) {
        const QString text = QStringLiteral("CASE-%1").arg(i);
        // Field 1 gets a thousand distinct texts, and each must still read back exactly.
        EXPECT_EQ(pool.text(pool.textCell(text, 1)), text);
    }
    // A repeat after that still reads back, though nothing checks whether it shares an index.
    const Cell late = pool.textCell(QStringLiteral("CASE-999"), 1);
    EXPECT_EQ(pool.text(late), QStringLiteral("CASE-999"));
}
