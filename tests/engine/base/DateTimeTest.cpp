/*
 * Tests calendar arithmetic, validity and text conversion of DateTime, a plain set of fields that
 * may hold an impossible date. The fields convert to a count of seconds since 0001-01-01 and back,
 * and adding or comparing times is checked against that count. Known dates pin the absolute
 * values, a walk over two centuries checks that each day leads to the next, and extreme inputs
 * check that nothing overflows.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/base/DateTime.h"

namespace eng {
namespace {

TEST(DateTime, CalendarFactsOfKnownDates) {
    struct Case {
        DateTime t;
        int64_t dayNumber;
        int dayOfWeek, dayOfYear, dateKey;
    };
    // Day numbers start from 0 at 0001-01-01 and weekdays from 0 for Sunday, so 1970-01-01, a
    // Thursday, gives 4. The date key is year * 10000 + month * 100 + day. 1900-03-01 is day 60 of
    // its year (31 + 28 + 1), just like 2000-02-29 (31 + 29), because 1900 had no leap day.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0}, 0, 1, 1, 10101},
        {{1970, 1, 1, 0, 0, 0}, 719162, 4, 1, 19700101},
        {{2000, 2, 29, 0, 0, 0}, 730178, 2, 60, 20000229},
        {{2026, 1, 5, 6, 5, 9}, 739620, 1, 5, 20260105},
        {{2026, 12, 26, 0, 0, 0}, 739975, 6, 360, 20261226},
        {{2024, 12, 31, 23, 59, 59}, 739250, 2, 366, 20241231},
        {{1900, 3, 1, 0, 0, 0}, 693654, 4, 60, 19000301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t.ToText());
        EXPECT_EQ(c.t.DayNumber(), c.dayNumber);
        EXPECT_EQ(c.t.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(c.t.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(c.t.DateKey(), c.dateKey);
        EXPECT_EQ(c.t.TotalSeconds(), c.dayNumber * 86400 + c.t.hour * 3600 + c.t.minute * 60 + c.t.second);
    }
    EXPECT_EQ(DateTime({9999, 12, 31, 23, 59, 59}).TotalSeconds(), 315537897599LL);
}

TEST(DateTime, EveryDayFollowsTheLastOnTheCalendar) {
    // Walks 1899-12-31 .. 2101-01-01 one day at a time: the day after a valid date is valid, is the next day
    // of the month or the first of the next month, and is one weekday on.
    DateTime d{1899, 12, 31, 13, 14, 15};
    // The range takes in 1900 and 2100, which are not leap years, and 2000, which is. ASSERT ends
    // the walk at the first bad day, since the days after it would mostly repeat the failure.
    while (d.year < 2101) {
        const DateTime next = d.AddSeconds(86400);
        ASSERT_TRUE(next.IsValid()) << next.ToText();
        const bool sameMonth = next.year == d.year && next.month == d.month && next.day == d.day + 1;
        const bool nextMonth =
            next.day == 1 && ((next.year == d.year && next.month == d.month + 1) ||
                              (next.year == d.year + 1 && next.month == 1 && d.month == 12));
        ASSERT_TRUE(sameMonth || nextMonth) << d.ToText() << " -> " << next.ToText();
        if (nextMonth) {
            // A month may end only where one more day would be invalid, which catches a month cut
            // short. The extra parentheses keep the macro from splitting its argument at the
            // commas inside the braces.
            ASSERT_FALSE((DateTime{d.year, d.month, d.day + 1, 0, 0, 0}.IsValid())) << d.ToText();
        }
        ASSERT_EQ(next.DayOfWeek(), (d.DayOfWeek() + 1) % 7);
        ASSERT_EQ(next.hour * 3600 + next.minute * 60 + next.second, 13 * 3600 + 14 * 60 + 15);
        ASSERT_EQ(DateTime::FromTotalSeconds(next.TotalSeconds()), next);
        d = next;
    }
}

TEST(DateTime, TextRoundTrips) {
    struct Case {
        DateTime t;
        const char* text;
    };
    // Only the year, minutes and seconds are padded with zeros, so year 1 is written 0001 while
    // month, day and hour keep a single digit.
    const Case cases[] = {
        {{2026, 1, 5, 6, 5, 9}, "2026/1/5 6:05:09"},     {{2026, 12, 26, 23, 59, 0}, "2026/12/26 23:59:00"},
        {{1, 1, 1, 0, 0, 0}, "0001/1/1 0:00:00"},        {{9999, 12, 31, 23, 59, 59}, "9999/12/31 23:59:59"},
        {{2024, 2, 29, 12, 0, 0}, "2024/2/29 12:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.ToText(), c.text);
        EXPECT_EQ(DateTime::Parse(c.text), c.t) << c.text;
    }
}

TEST(DateTime, ParseAcceptsTheIsoLikeForm) {
    const DateTime want{2026, 1, 5, 6, 5, 9};
    // Parsing is looser than writing: dashes or slashes will do as long as both are alike, and
    // padding is optional, even for minutes and seconds.
    for (const char* text :
         {"2026-01-05 06:05:09", "2026-1-5 6:05:09", "2026/01/05 06:05:09", "2026/1/5 6:5:9"}) {
        EXPECT_EQ(DateTime::Parse(text), want) << text;
    }
}

TEST(DateTime, ParseRefusesAnythingUnreadable) {
    // The rows are string_views because one of them holds a NUL: its explicit length of 17 (8 + 1
    // + 8) keeps the time after the NUL, where a C string would end at the date. Digits outside
    // ASCII are refused, and so are fields with too many digits, even where the value would be
    // fine, as in month 001.
    const std::string_view bad[] = {
        "",
        " ",
        "garbage",
        "2026/1/5",
        "2026/1/5 6:05",
        "2026/1/5 6:05:09x",
        "2026/1/5 6:05:09 ",
        " 2026/1/5 6:05:09",
        "2026/1/5  6:05:09",
        "2026-1/5 6:05:09",
        "2026/1-5 6:05:09",
        "2026/13/1 0:00:00",
        "2026/0/1 0:00:00",
        "2026/1/0 0:00:00",
        "2026/1/32 0:00:00",
        "2025/2/29 0:00:00",
        "1900/2/29 0:00:00",
        "2026/4/31 0:00:00",
        "2026/1/5 24:00:00",
        "2026/1/5 6:60:00",
        "2026/1/5 6:05:60",
        "0000/1/1 0:00:00",
        "12026/1/1 0:00:00",
        "-2026/1/1 0:00:00",
        "2026/001/1 0:00:00",
        "99999999999999999999/1/1 0:00:00",
        "2026/1/5 6:05:999999999999",
        std::string_view("2026/1/5\0 6:05:09", 17),
        "２０２６/1/5 6:05:09",
    };
    for (std::string_view text : bad) EXPECT_EQ(DateTime::Parse(text), std::nullopt) << text;
}

TEST(DateTime, ValidityIncludesLeapYears) {
    struct Case {
        DateTime t;
        bool valid;
    };
    // Years run from 1 to 9999. A century year is a leap year only if 400 divides it, so 2000
    // passes while 1900 and 2100 fail.
    const Case cases[] = {
        {{2000, 2, 29, 0, 0, 0}, true},     {{2024, 2, 29, 0, 0, 0}, true},  {{1900, 2, 29, 0, 0, 0}, false},
        {{2100, 2, 29, 0, 0, 0}, false},    {{2023, 2, 29, 0, 0, 0}, false}, {{2023, 4, 31, 0, 0, 0}, false},
        {{2023, 12, 31, 23, 59, 59}, true}, {{0, 1, 1, 0, 0, 0}, false},     {{10000, 1, 1, 0, 0, 0}, false},
        {{2023, 1, 1, -1, 0, 0}, false},    {{2023, 1, 1, 0, -1, 0}, false}, {{2023, 1, 1, 0, 0, 60}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.t.IsValid(), c.valid) << c.t.ToText();
}

TEST(DateTime, ArithmeticAcrossBoundaries) {
    EXPECT_EQ(DateTime({2026, 1, 1, 0, 0, 0}).AddSeconds(-1), DateTime({2025, 12, 31, 23, 59, 59}));
    EXPECT_EQ(DateTime({2024, 2, 28, 12, 0, 0}).AddSeconds(86400), DateTime({2024, 2, 29, 12, 0, 0}));
    // The result is the second time minus the first: two days here because 2024 has a 29 February,
    // one day for 1900 below, and negative when the second time is earlier.
    EXPECT_EQ(SecondsBetween({2024, 2, 28, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}), 2 * 86400);
    EXPECT_EQ(SecondsBetween({1900, 2, 28, 0, 0, 0}, {1900, 3, 1, 0, 0, 0}), 86400);
    EXPECT_EQ(SecondsBetween({2026, 1, 5, 6, 5, 9}, {2026, 1, 5, 6, 5, 8}), -1);
    // Far apart dates need 64 bits.
    EXPECT_EQ(SecondsBetween({1, 1, 1, 0, 0, 0}, {9999, 12, 31, 23, 59, 59}), 315537897599LL);
    EXPECT_EQ(DateTime::FromTotalSeconds(0), DateTime({1, 1, 1, 0, 0, 0}));
    // One second before the start falls in year 0, which IsValid refuses but the arithmetic can
    // still represent.
    EXPECT_EQ(DateTime::FromTotalSeconds(-1), DateTime({0, 12, 31, 23, 59, 59}));
}

TEST(DateTime, NonsenseFieldsStayDefined) {
    // Runs under the undefined-behaviour sanitizer: no overflow for any field values.
    const DateTime huge{INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    const DateTime tiny{INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    EXPECT_FALSE(huge.IsValid());
    EXPECT_FALSE(tiny.IsValid());
    EXPECT_GT(huge.TotalSeconds(), 0);
    EXPECT_LT(tiny.TotalSeconds(), 0);
    (void)huge.DayOfWeek();
    (void)tiny.DayOfYear();
    // A key built from such a year does not fit an int, so it is clamped to the nearer limit
    // instead of wrapping.
    EXPECT_EQ(huge.DateKey(), INT_MAX);
    EXPECT_EQ(tiny.DateKey(), INT_MIN);
    (void)DateTime::FromTotalSeconds(INT64_MAX).ToText();
    (void)DateTime::FromTotalSeconds(INT64_MIN).ToText();
    // A month past 12 carries into the year.
    EXPECT_EQ(DateTime({2025, 13, 1, 0, 0, 0}).TotalSeconds(),
              DateTime({2026, 1, 1, 0, 0, 0}).TotalSeconds());
}

}  // namespace
}  // namespace eng
