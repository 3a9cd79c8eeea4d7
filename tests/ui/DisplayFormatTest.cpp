/*
 * Table-driven checks of formatNumber, formatDateTime and formatValue against the display patterns
 * the program uses. Each case pairs an input with a pattern and the exact string expected, and a
 * failure prints the value and the pattern.
 */
#include "DisplayFormat.h"

#include <gtest/gtest.h>

using namespace qor;

struct NumberCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(DisplayFormat, NumbersFollowThePattern)
{
    // A # digit disappears when it would be zero, so a count of 0 shows only the prefix, while 0
    // digits pad with zeros. In a pattern split by semicolons, the second section serves negatives
    // and the third serves zero. 2.005 rounded to one place shows as 2.0.
    const NumberCase cases[] = {
        {1234, "No of Pat(s): ###,###", "No of Pat(s): 1,234"},
        {1234567, "No of Pat(s): ###,###", "No of Pat(s): 1,234,567"},
        {0, "No of Pat(s): ###,###", "No of Pat(s): "},
        {1234.5, "###,###,##0.00", "1,234.50"},
        {0.5, "###,###,##0.00", "0.50"},
        {0, "###,###,##0.00", "0.00"},
        {-1234.567, "###,###,##0.00", "-1,234.57"},
        {12.5, "#.##", "12.5"},
        {12, "#.##", "12"},
        {7, "000", "007"},
        {1234, "0", "1234"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {0, "0.00;(0.00);\"nil\"", "nil"},
        {2.005, "0.0", "2.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.pattern;
}

struct DateCase {
    QDateTime value;
    const char* pattern;
    const char* expected;
};

TEST(DisplayFormat, DatesFollowThePattern)
{
    const QDateTime evening(QDate(2024, 3, 31), QTime(23, 59, 30));
    const QDateTime morning(QDate(2024, 1, 5), QTime(0, 7, 3, 45));
    // mm is the month but means minutes after hh, nn is always minutes, AM/PM keeps the case it is
    // written in, zzz is milliseconds and quoted text is copied as it is.
    const DateCase cases[] = {
        {evening, "mm/dd/yyyy", "03/31/2024"},
        {evening, "mm/dd/yyyy hh:nn AM/PM", "03/31/2024 11:59 PM"},
        {morning, "mm/dd/yyyy hh:nn am/pm", "01/05/2024 12:07 am"},
        {morning, "m/d/yy h:mm:ss", "1/5/24 0:07:03"},
        {morning, "hh:mm", "00:07"},
        {morning, "dddd, mmmm d, yyyy", "Friday, January 5, 2024"},
        {morning, "ddd mmm", "Fri Jan"},
        {morning, "hh:nn:ss.zzz", "00:07:03.045"},
        {evening, "'Date:' yyyy-mm-dd", "Date: 2024-03-31"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.pattern;
}

// Each type has a default form; a decimal uses the pattern passed in, and null shows as empty.
TEST(DisplayFormat, ValuesTakeTheirTypesUsualForm)
{
    EXPECT_EQ(formatValue(QDate(2024, 2, 9), FieldType::Date), "02/09/2024");
    EXPECT_EQ(formatValue(QTime(13, 5), FieldType::Time), "01:05 PM");
    EXPECT_EQ(formatValue(QDateTime(QDate(2024, 2, 9), QTime(8, 30)), FieldType::Timestamp),
              "02/09/2024 08:30 AM");
    EXPECT_EQ(formatValue(qlonglong(42), FieldType::LargeInt), "42");
    EXPECT_EQ(formatValue(1500.0, FieldType::Decimal, "###,###,##0.00"), "1,500.00");
    EXPECT_EQ(formatValue(QVariant(), FieldType::String), "");
    EXPECT_EQ(formatValue(QString("ABC"), FieldType::FixedString), "ABC");
}
