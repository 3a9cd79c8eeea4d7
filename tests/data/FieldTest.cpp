/*
 * Checks coerceToFieldType, which turns an incoming value into the form a FieldDef's type stores.
 * It parses timestamps from several ISO spellings, trims fixed-width text and casts numbers to the
 * declared type. Whole numbers that the column's range cannot hold are refused with DbError. Each
 * test builds its FieldDef with a helper such as fTs or fInt and calls the function directly.
 */
#include "DbError.h"
#include "Field.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(Field, TimestampsReadBackFromAnyIsoForm)
{
    const FieldDef ts = fTs(QStringLiteral("T"));
    const QDateTime want(QDate(2024, 3, 31), QTime(23, 59, 30));
    // A space or a T between date and time, and a zero fraction, all give the same value. A
    // nonzero fraction keeps its milliseconds, and a bare date means midnight.
    for (const char* text : {"2024-03-31 23:59:30", "2024-03-31T23:59:30", "2024-03-31 23:59:30.000"})
        EXPECT_EQ(coerceToFieldType(QString::fromLatin1(text), ts).toDateTime(), want) << text;
    EXPECT_EQ(coerceToFieldType(QStringLiteral("2024-03-31 23:59:30.250"), ts).toDateTime().time().msec(), 250);
    EXPECT_EQ(coerceToFieldType(QStringLiteral("2024-03-31"), ts).toDateTime(),
              QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
}

TEST(Field, FixedWidthTextLosesTrailingBlanksOnly)
{
    // fFix drops trailing blanks but keeps leading ones; fStr leaves the text untouched.
    EXPECT_EQ(coerceToFieldType(QStringLiteral("  DELA CRUZ   "), fFix(QStringLiteral("N"), 30)).toString(),
              QStringLiteral("  DELA CRUZ"));
    EXPECT_EQ(coerceToFieldType(QStringLiteral("kept  "), fStr(QStringLiteral("N"), 30)).toString(),
              QStringLiteral("kept  "));
}

TEST(Field, NumbersFollowTheDeclaredType)
{
    EXPECT_EQ(coerceToFieldType(QStringLiteral("1234.50"), fDec(QStringLiteral("D"))).toDouble(), 1234.5);
    // A double without a fraction becomes a 64-bit integer, and a null input stays null.
    EXPECT_EQ(coerceToFieldType(12.0, fBig(QStringLiteral("B"))).toLongLong(), 12);
    EXPECT_TRUE(coerceToFieldType(QVariant(), fInt(QStringLiteral("I"))).isNull());
}

// Stored, a number outside the column's range would come back as another number.
TEST(Field, AWholeNumberTheColumnCannotHoldIsRefused)
{
    const FieldDef small = fInt(QStringLiteral("I"));
    const FieldDef large = fBig(QStringLiteral("B"));
    // Edges that fit: the int maximum, and -2147483648.4, which lands on the int minimum; 9e18
    // fits a 64-bit column.
    EXPECT_EQ(coerceToFieldType(QStringLiteral("2147483647"), small).toInt(), 2147483647);
    EXPECT_EQ(coerceToFieldType(-2147483648.4, small).toInt(), -2147483647 - 1);
    EXPECT_EQ(coerceToFieldType(QStringLiteral("9000000000000000000"), large).toLongLong(), 9000000000000000000LL);
    // Refused: one past the int maximum, -2147483648.5, which no longer lands on the minimum, 3e9
    // in an int, values beyond the 64-bit range, NaN and infinity.
    const struct {
        QVariant value;
        FieldDef field;
    } refused[] = {
        {QStringLiteral("2147483648"), small}, {-2147483648.5, small}, {3.0e9, small},
        {6.66667e20, large}, {QStringLiteral("-1e19"), large}, {qQNaN(), small}, {qInf(), large},
    };
    for (const auto& c : refused)
        EXPECT_THROW(coerceToFieldType(c.value, c.field), DbError) << c.value.toString().toStdString();
    // Text that is not a number is no range error: it becomes null instead of throwing.
    EXPECT_TRUE(coerceToFieldType(QStringLiteral("twelve"), small).isNull());
}
