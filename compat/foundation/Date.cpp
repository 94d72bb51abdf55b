#include "compat/foundation/Date.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <vector>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Description.h"

namespace fnd {

namespace {

constexpr double kDistantFuture1970 = 64092211200.0;  // 4001-01-01
constexpr double kDistantPast1970 = -62135769600.0;   // 0001-01-01

std::mutex g_tzLock;
std::optional<NSTimeZone> g_default;

// Days since 1970-01-01 of a proleptic Gregorian date (any month/day carry).
long long daysFromCivil(long long y, long long m, long long d) {
  y += (m - 1) / 12;
  m = (m - 1) % 12 + 1;
  if (m <= 0) {
    m += 12;
    --y;
  }
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

std::string systemZoneName() {
  const char* tz = getenv("TZ");
  if (tz && *tz) return tz[0] == ':' ? std::string(tz + 1) : std::string(tz);
  char buf[512];
  ssize_t n = readlink("/etc/localtime", buf, sizeof buf - 1);
  if (n > 0) {
    std::string link(buf, size_t(n));
    size_t at = link.find("zoneinfo/");
    if (at != std::string::npos) return link.substr(at + 9);
  }
  std::ifstream f("/etc/timezone");
  std::string line;
  if (std::getline(f, line) && !line.empty()) return line;
  return "GMT";
}

std::string fixedName(int seconds) {
  if (seconds == 0) return "GMT";
  int a = std::abs(seconds) / 60;
  char buf[16];
  std::snprintf(buf, sizeof buf, "GMT%c%02d%02d", seconds < 0 ? '-' : '+', a / 60, a % 60);
  return buf;
}

}  // namespace

// --- dates -----------------------------------------------------------------

NSDate NSDate::date() { return NSDate(Clock::now()); }
NSDate NSDate::dateWithTimeIntervalSinceNow(double s) { return NSDate(Clock::now() + s); }
NSDate NSDate::distantFuture() { return NSDate(kDistantFuture1970); }
NSDate NSDate::distantPast() { return NSDate(kDistantPast1970); }
double NSDate::timeIntervalSinceReferenceDateNow() { return Clock::now() - kReferenceDate1970; }
NSDate NSDate::fromValue(const Value& v) { return v.isDate() ? NSDate(v.timeIntervalSince1970()) : date(); }
double NSDate::timeIntervalSinceNow() const { return t_ - Clock::now(); }
std::string NSDate::description() const { return dateDescription(t_); }

// --- time zones --------------------------------------------------------------

NSTimeZone NSTimeZone::systemTimeZone() { return NSTimeZone(true, 0, systemZoneName()); }

NSTimeZone NSTimeZone::defaultTimeZone() {
  std::lock_guard<std::mutex> g(g_tzLock);
  return g_default ? *g_default : systemTimeZone();
}

void NSTimeZone::setDefaultTimeZone(const NSTimeZone& tz) {
  std::lock_guard<std::mutex> g(g_tzLock);
  g_default = tz;
}

void NSTimeZone::resetDefaultTimeZone() {
  std::lock_guard<std::mutex> g(g_tzLock);
  g_default.reset();
}

NSTimeZone NSTimeZone::timeZoneForSecondsFromGMT(int seconds) {
  return NSTimeZone(false, seconds, fixedName(seconds));
}

std::optional<NSTimeZone> NSTimeZone::timeZoneWithName(const std::string& name) {
  if (name == "UTC" || name == "GMT") return NSTimeZone(false, 0, name);
  if (name.size() == 8 && name.compare(0, 3, "GMT") == 0 && (name[3] == '+' || name[3] == '-')) {
    int v = 0;
    for (size_t i = 4; i < 8; ++i) {
      if (name[i] < '0' || name[i] > '9') return std::nullopt;
      v = v * 10 + (name[i] - '0');
    }
    int secs = (v / 100) * 3600 + (v % 100) * 60;
    return timeZoneForSecondsFromGMT(name[3] == '-' ? -secs : secs);
  }
  NSTimeZone sys = systemTimeZone();
  if (name == sys.name()) return sys;
  return std::nullopt;
}

int NSTimeZone::secondsFromGMTForDate(const NSDate& d) const {
  if (!system_) return offset_;
  time_t t = static_cast<time_t>(std::floor(d.timeIntervalSince1970()));
  struct tm lt {};
  localtime_r(&t, &lt);
  return int(lt.tm_gmtoff);
}

// --- the calendar --------------------------------------------------------------

NSCalendar NSCalendar::currentCalendar() { return NSCalendar(NSTimeZone::defaultTimeZone()); }

NSDateComponents NSCalendar::components(const NSDate& d) const {
  double t = d.timeIntervalSince1970();
  double local = t + tz_.secondsFromGMTForDate(d);
  double whole = std::floor(local);
  long long secs = static_cast<long long>(whole);
  long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  long long inDay = secs - days * 86400;
  NSDateComponents c;
  civilFromDays(days, c.year, c.month, c.day);
  c.hour = int(inDay / 3600);
  c.minute = int(inDay / 60 % 60);
  c.second = int(inDay % 60);
  c.millisecond = int(std::floor((local - whole) * 1000.0 + 1e-6));
  if (c.millisecond > 999) c.millisecond = 999;
  c.weekday = int(((days % 7) + 7 + 4) % 7) + 1;  // 1970-01-01 was a Thursday
  return c;
}

NSDate NSCalendar::dateFromComponents(const NSDateComponents& c) const {
  double local = double(daysFromCivil(c.year, c.month, c.day)) * 86400.0 + c.hour * 3600.0 + c.minute * 60.0 +
                 c.second + c.millisecond / 1000.0;
  // The offset at the instant itself: two rounds settle it across a change.
  double t = local - tz_.secondsFromGMTForDate(NSDate(local));
  t = local - tz_.secondsFromGMTForDate(NSDate(t));
  return NSDate(t);
}

NSDate NSCalendar::startOfDayForDate(const NSDate& d) const {
  NSDateComponents c = components(d);
  c.hour = c.minute = c.second = c.millisecond = 0;
  return dateFromComponents(c);
}

NSDate NSCalendar::startOfNextDay(const NSDate& d) const {
  NSDateComponents c = components(d);
  c.hour = c.minute = c.second = c.millisecond = 0;
  c.day += 1;
  return dateFromComponents(c);
}

int NSCalendar::ordinalityOfDayInYear(const NSDate& d) const {
  NSDateComponents c = components(d);
  return int(daysFromCivil(c.year, c.month, c.day) - daysFromCivil(c.year, 1, 1)) + 1;
}

// --- fixed formats ---------------------------------------------------------------

namespace {

struct Token {
  char letter;  // 0 for a literal
  int count;
  std::string literal;
};

bool isPatternLetter(char c) {
  return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 'S' ||
         c == 'a';
}

std::vector<Token> tokenize(const std::string& f) {
  std::vector<Token> out;
  auto literal = [&](char c) {
    if (out.empty() || out.back().letter) out.push_back(Token{0, 0, std::string()});
    out.back().literal += c;
  };
  for (size_t i = 0; i < f.size();) {
    char c = f[i];
    if (c == '\'') {
      size_t j = i + 1;
      if (j < f.size() && f[j] == '\'') {  // '' is a quote
        literal('\'');
        i = j + 1;
        continue;
      }
      for (; j < f.size(); ++j) {
        if (f[j] == '\'') {
          if (j + 1 < f.size() && f[j + 1] == '\'') {
            literal('\'');
            ++j;
            continue;
          }
          break;
        }
        literal(f[j]);
      }
      i = j + 1;
      continue;
    }
    if (isPatternLetter(c)) {
      size_t j = i;
      while (j < f.size() && f[j] == c) ++j;
      out.push_back(Token{c, int(j - i), std::string()});
      i = j;
      continue;
    }
    literal(c);
    ++i;
  }
  return out;
}

std::string padded(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, v);
  return buf;
}

}  // namespace

NSTimeZone NSDateFormatter::zone() const { return tz_ ? *tz_ : NSTimeZone::defaultTimeZone(); }

std::string NSDateFormatter::stringFromDate(const NSDate& d) const {
  NSDateComponents c = NSCalendar(zone()).components(d);
  std::string out;
  for (const Token& t : tokenize(format_)) {
    switch (t.letter) {
      case 0: out += t.literal; break;
      case 'y': out += t.count == 2 ? padded(c.year % 100, 2) : padded(c.year, t.count); break;
      case 'M': out += padded(c.month, t.count); break;
      case 'd': out += padded(c.day, t.count); break;
      case 'H': out += padded(c.hour, t.count); break;
      case 'h': out += padded(c.hour % 12 == 0 ? 12 : c.hour % 12, t.count); break;
      case 'm': out += padded(c.minute, t.count); break;
      case 's': out += padded(c.second, t.count); break;
      case 'a': out += c.hour < 12 ? "AM" : "PM"; break;
      case 'S': {
        std::string ms = padded(c.millisecond, 3);
        if (t.count <= 3)
          out += ms.substr(0, size_t(t.count));
        else
          out += ms + std::string(size_t(t.count) - 3, '0');
        break;
      }
    }
  }
  return out;
}

std::optional<NSDate> NSDateFormatter::dateFromString(const std::string& text) const {
  NSDateComponents c;
  c.year = 1970;
  c.month = 1;
  c.day = 1;
  int hour12 = -1;
  int pm = -1;
  size_t i = 0;
  for (const Token& t : tokenize(format_)) {
    if (!t.letter) {
      if (text.compare(i, t.literal.size(), t.literal) != 0) return std::nullopt;
      i += t.literal.size();
      continue;
    }
    if (t.letter == 'a') {
      if (text.compare(i, 2, "AM") == 0)
        pm = 0;
      else if (text.compare(i, 2, "PM") == 0)
        pm = 1;
      else
        return std::nullopt;
      i += 2;
      continue;
    }
    // Up to `count` digits (a single letter: up to two; years: any).
    size_t most = t.letter == 'y' && t.count != 2 ? 9 : size_t(std::max(t.count, 2));
    if (t.letter == 'S') most = size_t(t.count);
    size_t start = i;
    long long v = 0;
    while (i < text.size() && i - start < most && text[i] >= '0' && text[i] <= '9')
      v = v * 10 + (text[i++] - '0');
    size_t digits = i - start;
    if (digits == 0) return std::nullopt;
    switch (t.letter) {
      case 'y': c.year = int(t.count == 2 ? 2000 + v : v); break;
      case 'M': c.month = int(v); break;
      case 'd': c.day = int(v); break;
      case 'H': c.hour = int(v); break;
      case 'h': hour12 = int(v); break;
      case 'm': c.minute = int(v); break;
      case 's': c.second = int(v); break;
      case 'S': {
        double frac = double(v) / std::pow(10.0, double(digits));
        c.millisecond = int(frac * 1000.0 + 0.5);
        break;
      }
    }
  }
  if (i != text.size()) return std::nullopt;
  if (hour12 >= 0) {
    if (hour12 < 1 || hour12 > 12) return std::nullopt;
    c.hour = hour12 % 12 + (pm == 1 ? 12 : 0);
  }
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0;
  if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > kDays[c.month - 1] ||
      (c.month == 2 && c.day == 29 && !leap) || c.hour > 23 || c.minute > 59 || c.second > 59)
    return std::nullopt;
  return NSCalendar(zone()).dateFromComponents(c);
}

}  // namespace fnd
