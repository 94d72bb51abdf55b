// Local time as UTC while it lives, so that hours of the day computed with
// localtime and mktime match the literal times of a test.
#pragma once
#include <cstdlib>
#include <ctime>
#include <string>

namespace zeltest {

// 2023-11-15 00:00:00 UTC.
constexpr long kUtcMidnight = 1700006400;

class UtcZone {
 public:
  UtcZone() {
    const char* tz = getenv("TZ");
    if (tz) saved_ = tz, had_ = true;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcZone() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  UtcZone(const UtcZone&) = delete;
  UtcZone& operator=(const UtcZone&) = delete;

 private:
  std::string saved_;
  bool had_ = false;
};

}  // namespace zeltest
