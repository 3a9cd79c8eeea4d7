// The rule that slows down guessing a password: plain, with the clock passed in.
#include "SignInThrottle.h"

#include <gtest/gtest.h>

using qor::app::SignInThrottle;

namespace {
constexpr qint64 kSecond = 1000;
}

TEST(SignInThrottle, TheWaitDoublesAfterTheFreeFailuresUpToItsCeiling)
{
    const struct {
        int failures;
        qint64 waitMs;
    } cases[] = {{0, 0},           {1, 0},           {2, 0},           {3, 5 * kSecond},  {4, 10 * kSecond},
                 {5, 20 * kSecond}, {6, 40 * kSecond}, {8, 160 * kSecond}, {9, 300 * kSecond}, {40, 300 * kSecond}};
    for (const auto& c : cases)
        EXPECT_EQ(SignInThrottle::delayAfter(c.failures), c.waitMs) << c.failures << " failures";
}

TEST(SignInThrottle, ANameWaitsAfterRepeatedFailuresAndIsFreeAgainWhenTheWaitIsOver)
{
    SignInThrottle t;
    qint64 now = 1000000;
    for (int i = 0; i < SignInThrottle::kFreeFailures; ++i) {
        EXPECT_EQ(t.waitMs(QStringLiteral("DOCTOR"), now), 0) << i;
        t.failed(QStringLiteral("DOCTOR"), now);
        now += 200;
    }
    const qint64 last = now - 200;
    EXPECT_EQ(t.waitMs(QStringLiteral("DOCTOR"), now), 5 * kSecond - 200);
    EXPECT_EQ(t.waitSeconds(QStringLiteral("DOCTOR"), now), 5); // rounded up, never "0 seconds"
    EXPECT_EQ(t.waitSeconds(QStringLiteral("DOCTOR"), last + 4001), 1);
    EXPECT_EQ(t.waitMs(QStringLiteral("DOCTOR"), last + 5 * kSecond), 0);
    // Another name is not slowed by this one's failures.
    EXPECT_EQ(t.waitMs(QStringLiteral("NURSE"), now), 0);

    // One more failure after the wait: twice as long.
    now = last + 5 * kSecond;
    t.failed(QStringLiteral("DOCTOR"), now);
    EXPECT_EQ(t.waitMs(QStringLiteral("DOCTOR"), now), 10 * kSecond);
}

TEST(SignInThrottle, NamesCountAsTheDatabaseComparesThem)
{
    SignInThrottle t;
    for (const char* spelling : {"doctor", "DOCTOR  ", "Doctor"})
        t.failed(QLatin1String(spelling), 0);
    EXPECT_GT(t.waitMs(QStringLiteral("DOCTOR"), 0), 0);
    EXPECT_GT(t.waitMs(QStringLiteral("doctor "), 0), 0);
    EXPECT_EQ(t.waitMs(QStringLiteral(" DOCTOR"), 0), 0); // leading blanks do count
}

TEST(SignInThrottle, NoUserIsLockedOutForGood)
{
    SignInThrottle t;
    qint64 now = 0;
    for (int i = 0; i < 200; ++i) {
        now += t.waitMs(QStringLiteral("ADMIN"), now); // a guesser who waits each time
        t.failed(QStringLiteral("ADMIN"), now);
    }
    EXPECT_LE(t.waitMs(QStringLiteral("ADMIN"), now), SignInThrottle::kMaxDelayMs);
    EXPECT_EQ(t.waitMs(QStringLiteral("ADMIN"), now + SignInThrottle::kMaxDelayMs), 0);

    // An hour without a failure starts afresh: the next failure is a free one again.
    now += SignInThrottle::kForgetMs;
    t.failed(QStringLiteral("ADMIN"), now);
    EXPECT_EQ(t.waitMs(QStringLiteral("ADMIN"), now), 0);

    // A success forgets the failures at once.
    for (int i = 0; i < 5; ++i)
        t.failed(QStringLiteral("NURSE"), now);
    t.succeeded(QStringLiteral("nurse"));
    EXPECT_EQ(t.waitMs(QStringLiteral("NURSE"), now), 0);
}

TEST(SignInThrottle, TheMessageStatesTheWait)
{
    EXPECT_EQ(qor::app::throttledMessage(12), QStringLiteral("Too many failed attempts: try again in 12 seconds."));
    EXPECT_EQ(qor::app::throttledMessage(1), QStringLiteral("Too many failed attempts: try again in 1 second."));
}
