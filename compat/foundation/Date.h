// Dates, time zones, the Gregorian calendar and fixed-format date texts.
// A date is seconds since 1970-01-01 UTC (the platform's reference date,
// 2001-01-01, is kReferenceDate1970 later); "now" is fnd::Clock's. Local
// readings use the default time zone, the system's unless a test or the
// client sets another.
#pragma once
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

namespace fnd {

class NSDate {
 public:
  static constexpr double kReferenceDate1970 = 978307200.0;  // 2001-01-01 00:00:00 UTC

  static NSDate date();  // now
  static NSDate dateWithTimeIntervalSince1970(double s) { return NSDate(s); }
  static NSDate dateWithTimeIntervalSinceReferenceDate(double s) { return NSDate(s + kReferenceDate1970); }
  static NSDate dateWithTimeIntervalSinceNow(double s);
  // 4001-01-01 00:00 UTC, and the platform's first day of year 1 (in the
  // old calendar: two days before the Gregorian reckoning).
  static NSDate distantFuture();
  static NSDate distantPast();
  // Seconds since 2001 of now.
  static double timeIntervalSinceReferenceDateNow();

  NSDate() : NSDate(date()) {}
  explicit NSDate(double secondsSince1970) : t_(secondsSince1970) {}
  // A date value's time (now for anything else).
  static NSDate fromValue(const Value& v);
  Value toValue() const { return Value::date(t_); }

  double timeIntervalSince1970() const { return t_; }
  double timeIntervalSinceReferenceDate() const { return t_ - kReferenceDate1970; }
  double timeIntervalSinceNow() const;
  double timeIntervalSinceDate(const NSDate& o) const { return t_ - o.t_; }
  NSDate dateByAddingTimeInterval(double s) const { return NSDate(t_ + s); }
  bool operator<(const NSDate& o) const { return t_ < o.t_; }
  bool operator==(const NSDate& o) const { return t_ == o.t_; }
  NSDate earlierDate(const NSDate& o) const { return o.t_ < t_ ? o : *this; }
  NSDate laterDate(const NSDate& o) const { return o.t_ > t_ ? o : *this; }
  // "2001-01-01 00:00:00 +0000"
  std::string description() const;

 private:
  double t_;
};

class NSTimeZone {
 public:
  // The machine's zone: offsets from the C library's local time, the name
  // from TZ, /etc/localtime or /etc/timezone ("GMT" when none tells).
  static NSTimeZone systemTimeZone();
  static NSTimeZone localTimeZone() { return defaultTimeZone(); }
  static NSTimeZone defaultTimeZone();
  static void setDefaultTimeZone(const NSTimeZone& tz);
  // Back to the system zone.
  static void resetDefaultTimeZone();
  // A fixed offset, named as the platform names it ("GMT+0800", "GMT").
  static NSTimeZone timeZoneForSecondsFromGMT(int seconds);
  // "UTC", "GMT", "GMT+0800"-style names and the system zone's own name.
  static std::optional<NSTimeZone> timeZoneWithName(const std::string& name);

  const std::string& name() const { return name_; }
  int secondsFromGMTForDate(const NSDate& d) const;
  int secondsFromGMT() const { return secondsFromGMTForDate(NSDate::date()); }
  bool operator==(const NSTimeZone& o) const {
    return system_ == o.system_ && offset_ == o.offset_ && name_ == o.name_;
  }

 private:
  NSTimeZone(bool system, int offset, std::string name)
      : system_(system), offset_(offset), name_(std::move(name)) {}
  bool system_;
  int offset_;
  std::string name_;
};

struct NSDateComponents {
  int year = 0, month = 0, day = 0;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;
  int millisecond = 0;
  int weekday = 0;  // 1 Sunday .. 7 Saturday (readings only)
};

class NSCalendar {
 public:
  // Gregorian, in the default time zone as it is at the call.
  static NSCalendar currentCalendar();
  explicit NSCalendar(NSTimeZone tz) : tz_(std::move(tz)) {}
  const NSTimeZone& timeZone() const { return tz_; }
  void setTimeZone(const NSTimeZone& tz) { tz_ = tz; }

  NSDateComponents components(const NSDate& d) const;
  // Out-of-range fields carry over (day 32 is the next month's first,
  // month 13 the next year's January); the weekday is ignored.
  NSDate dateFromComponents(const NSDateComponents& c) const;
  // Local midnight starting the date's day, and the next one.
  NSDate startOfDayForDate(const NSDate& d) const;
  NSDate startOfNextDay(const NSDate& d) const;
  // 1 for January 1st.
  int ordinalityOfDayInYear(const NSDate& d) const;

 private:
  NSTimeZone tz_;
};

// Fixed-format dates: y (yyyy, yy), M, d, H, h, m, s, S (fraction digits), a
// (AM/PM); other letters and anything in '' quotes are literal. The time
// zone is the default one unless set.
class NSDateFormatter {
 public:
  void setDateFormat(const std::string& f) { format_ = f; }
  const std::string& dateFormat() const { return format_; }
  void setTimeZone(const NSTimeZone& tz) { tz_ = tz; }

  std::string stringFromDate(const NSDate& d) const;
  // None unless the whole text matches the format with valid fields.
  std::optional<NSDate> dateFromString(const std::string& text) const;

 private:
  NSTimeZone zone() const;
  std::string format_;
  std::optional<NSTimeZone> tz_;
};

}  // namespace fnd
