// The start-up rules that need no window: the list's default dates, captions, the address.
#include "StartupRules.h"
#include "WorkstationAddress.h"

#include <gtest/gtest.h>

using namespace qor::app;

namespace {

// One row of the default-range table: the label names the generated test, today is the day the
// program starts, and from and to are the range the admitted list should open with.
struct RangeCase {
    const char* label;
    QDate today;
    QDate from;
    QDate to;
};

class DefaultDateRange : public ::testing::TestWithParam<RangeCase> {};

} // namespace

// The range starts on the first day of the month holding the day ninety days before today and ends
// on the last day of today's month. From the 12th of the year's last month, ninety days back lands
// in the ninth month, so the range opens on its first day.
TEST_P(DefaultDateRange, RunsFromTheMonthNinetyDaysBackToTheEndOfThisMonth)
{
    const RangeCase& c = GetParam();
    const DateRange r = defaultDateRange(c.today);
    EXPECT_EQ(r.from, c.from);
    EXPECT_EQ(r.to, c.to);
}

// The lambda names each instance after its label, so a failure reports the case by name rather
// than by index.
INSTANTIATE_TEST_SUITE_P(
    Days, DefaultDateRange,
    ::testing::Values(
        RangeCase{"MidDecember", QDate(2023, 12, 12), QDate(2023, 9, 1), QDate(2023, 12, 31)},
        RangeCase{"EndOfMarchAcrossTheYear", QDate(2021, 3, 31), QDate(2020, 12, 1), QDate(2021, 3, 31)},
        RangeCase{"EndOfMarchLeapYear", QDate(2024, 3, 31), QDate(2024, 1, 1), QDate(2024, 3, 31)},
        RangeCase{"FirstOfJanuary", QDate(2025, 1, 1), QDate(2024, 10, 1), QDate(2025, 1, 31)},
        RangeCase{"LeapDay", QDate(2024, 2, 29), QDate(2023, 12, 1), QDate(2024, 2, 29)},
        RangeCase{"FebruaryOfACommonYear", QDate(2023, 2, 10), QDate(2022, 11, 1), QDate(2023, 2, 28)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StartupCaptions, CarryTheBuildStamp)
{
    EXPECT_EQ(loginCaption(), QStringLiteral("Qorvane CF4 Template V1.02 1113202013700"));
    EXPECT_EQ(mainCaption(QStringLiteral("ST. LUKE HOSPITAL")),
              QStringLiteral("ST. LUKE HOSPITAL Qorvane CF4 Template V1.02 Build 1113202013700"));
    EXPECT_EQ(buildReleased(), QDateTime(QDate(2020, 11, 13), QTime(13, 7)));
}

// An answer with no IPv4 entry gives empty text. Otherwise the last IPv4 entry wins, even when
// IPv6 entries come after it, as the four-entry case shows.
TEST(WorkstationAddress, TakesTheLastIPv4AddressOfTheAnswer)
{
    const struct {
        QList<QHostAddress> addresses;
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{QHostAddress(QStringLiteral("fe80::1"))}, ""},
        {{QHostAddress(QStringLiteral("10.0.0.5"))}, "10.0.0.5"},
        {{QHostAddress(QStringLiteral("10.0.0.5")), QHostAddress(QStringLiteral("::1")),
          QHostAddress(QStringLiteral("192.168.1.20")), QHostAddress(QStringLiteral("fe80::2"))},
         "192.168.1.20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lastIPv4Address(c.addresses), QLatin1String(c.expected));
}

// The real lookup depends on the machine, so only its form is checked: empty, or text that parses
// back as an IPv4 address.
TEST(WorkstationAddress, IsDottedTextOrEmpty)
{
    const QString ip = workstationIPv4Address();
    if (!ip.isEmpty()) {
        EXPECT_EQ(QHostAddress(ip).protocol(), QAbstractSocket::IPv4Protocol) << ip.toStdString();
    }
}
