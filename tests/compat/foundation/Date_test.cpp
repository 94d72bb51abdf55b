#include <gtest/gtest.h>

#include "compat/foundation/Date.h"
#include "support/clock/FakeClock.h"

using namespace fnd;

namespace {

// Every case runs on a set clock and a set default zone, and leaves the
// system zone behind.
class DateTest : public ::testing::Test {
 protected:
  void TearDown() override { NSTimeZone::resetDefaultTimeZone(); }
  // 2024-02-29 23:30:15.250 UTC, a Thursday.
  zeltest::FakeClock clock_{1709249415250ull};
};

}  // namespace

TEST_F(DateTest, ReferenceDateDistantFutureAndNow) {
  EXPECT_DOUBLE_EQ(NSDate::date().timeIntervalSince1970(), 1709249415.25);
  EXPECT_DOUBLE_EQ(NSDate::date().timeIntervalSinceReferenceDate(), 1709249415.25 - 978307200.0);
  EXPECT_EQ(NSDate::dateWithTimeIntervalSinceReferenceDate(0).description(), "2001-01-01 00:00:00 +0000");
  NSCalendar utc(NSTimeZone::timeZoneForSecondsFromGMT(0));
  NSDateComponents f = utc.components(NSDate::distantFuture());
  EXPECT_EQ(f.year, 4001);
  EXPECT_EQ(f.month, 1);
  EXPECT_EQ(f.day, 1);
  EXPECT_DOUBLE_EQ(NSDate::distantPast().timeIntervalSinceReferenceDate(), -63114076800.0);
  clock_.advance(1500);
  EXPECT_DOUBLE_EQ(NSDate::dateWithTimeIntervalSinceNow(1).timeIntervalSince1970(), 1709249417.75);
}

TEST_F(DateTest, ComponentsMidnightAndDayOfYearAcrossAZoneChange) {
  NSDate now = NSDate::date();
  struct Case {
    int offset;
    int year, month, day, hour, minute, weekday, dayOfYear;
    const char* midnight;  // local midnight, in UTC
    const char* next;
  } cases[] = {
      {0, 2024, 2, 29, 23, 30, 5, 60, "2024-02-29 00:00:00 +0000", "2024-03-01 00:00:00 +0000"},
      {8 * 3600, 2024, 3, 1, 7, 30, 6, 61, "2024-02-29 16:00:00 +0000", "2024-03-01 16:00:00 +0000"},
      {-5 * 3600, 2024, 2, 29, 18, 30, 5, 60, "2024-02-29 05:00:00 +0000", "2024-03-01 05:00:00 +0000"},
      {5 * 3600 + 45 * 60, 2024, 3, 1, 5, 15, 6, 61, "2024-02-29 18:15:00 +0000",
       "2024-03-01 18:15:00 +0000"},
  };
  for (const Case& c : cases) {
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(c.offset));
    NSCalendar cal = NSCalendar::currentCalendar();
    NSDateComponents k = cal.components(now);
    EXPECT_EQ(k.year, c.year) << c.offset;
    EXPECT_EQ(k.month, c.month) << c.offset;
    EXPECT_EQ(k.day, c.day) << c.offset;
    EXPECT_EQ(k.hour, c.hour) << c.offset;
    EXPECT_EQ(k.minute, c.minute) << c.offset;
    EXPECT_EQ(k.second, 15);
    EXPECT_EQ(k.millisecond, 250);
    EXPECT_EQ(k.weekday, c.weekday) << c.offset;
    EXPECT_EQ(cal.ordinalityOfDayInYear(now), c.dayOfYear) << c.offset;
    EXPECT_EQ(cal.startOfDayForDate(now).description(), c.midnight) << c.offset;
    EXPECT_EQ(cal.startOfNextDay(now).description(), c.next) << c.offset;
  }
}

TEST_F(DateTest, ComponentsCarryOver) {
  NSCalendar cal(NSTimeZone::timeZoneForSecondsFromGMT(0));
  NSDateComponents c;
  c.year = 2023;
  c.month = 12;
  c.day = 32;
  EXPECT_EQ(cal.dateFromComponents(c).description(), "2024-01-01 00:00:00 +0000");
  c.month = 14;
  c.day = 1;
  EXPECT_EQ(cal.dateFromComponents(c).description(), "2024-02-01 00:00:00 +0000");
  NSDateComponents last = cal.components(NSDate(1735689599));  // 2024-12-31 23:59:59
  EXPECT_EQ(cal.ordinalityOfDayInYear(NSDate(1735689599)), 366);
  EXPECT_EQ(last.weekday, 3);
}

TEST_F(DateTest, FixedFormatsBothWays) {
  NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600));
  NSDateFormatter f;
  f.setDateFormat("yyyy-MM-dd HH:mm:ss");
  EXPECT_EQ(f.stringFromDate(NSDate::date()), "2024-03-01 07:30:15");
  std::optional<NSDate> back = f.dateFromString("2024-03-01 07:30:15");
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->timeIntervalSince1970(), 1709249415.0);
  NSDateFormatter g;
  g.setDateFormat("yyyy/MM/dd HH:mm:ss:SSS");
  g.setTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(0));
  EXPECT_EQ(g.stringFromDate(NSDate::date()), "2024/02/29 23:30:15:250");
  EXPECT_DOUBLE_EQ(g.dateFromString("2024/02/29 23:30:15:250")->timeIntervalSince1970(), 1709249415.25);
  NSDateFormatter q;
  q.setDateFormat("yyyyMMdd'T'HH 'o''clock' a");
  EXPECT_EQ(q.stringFromDate(NSDate::date()), "20240301T07 o'clock AM");
  for (const char* bad : {"2024-02-30 00:00:00", "2023-02-29 00:00:00", "2024-13-01 00:00:00",
                          "2024-03-01 24:00:00", "2024-03-01 07:30:15x", "2024-03-01", ""})
    EXPECT_FALSE(f.dateFromString(bad)) << bad;
}

TEST_F(DateTest, FixedZoneNames) {
  EXPECT_EQ(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600).name(), "GMT+0800");
  EXPECT_EQ(NSTimeZone::timeZoneForSecondsFromGMT(-(3 * 3600 + 1800)).name(), "GMT-0330");
  EXPECT_EQ(NSTimeZone::timeZoneWithName("GMT+0800")->secondsFromGMT(), 8 * 3600);
  EXPECT_FALSE(NSTimeZone::timeZoneWithName("Nowhere/Else"));
  EXPECT_FALSE(NSTimeZone::systemTimeZone().name().empty());
}
