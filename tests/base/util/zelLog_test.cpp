#include "base/util/zelLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZEL_Platform/platform/zelLogout.h"
#include "base/system/zelTime.h"

namespace zelframe {
namespace {

struct Entry {
  std::string tag, text;
};

class LogLine : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadTz_ = tz != nullptr;
    if (tz) oldTz_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    setLogToStderr(false);
    flushLog();  // nothing held over from before
    setLogHook([this](int, const char* tag, const char* text) {
      std::lock_guard<std::mutex> guard(lock_);
      entries_.push_back({tag, text});
    });
  }
  void TearDown() override {
    flushLog();
    setLogHook(nullptr);
    setLogToStderr(true);
    TestClock::useReal();
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void at(int year, int mon, int day, int h, int m, int s) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    TestClock::setFake(uint64_t(timegm(&t)) * 1000u + 250u);
  }
  std::mutex lock_;
  std::vector<Entry> entries_;
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(LogLine, HeadHasPaddedStampAndTag) {
  at(2013, 3, 5, 9, 7, 3);
  log("ZCLOG", "[LUA ERROR] %s %d", "boom", 42);
  ASSERT_EQ(entries_.size(), 1u);
  EXPECT_EQ(entries_[0].tag, "[ZEL_ 3- 5  9: 7: 3] ZCLOG");
  EXPECT_EQ(entries_[0].text, "[LUA ERROR] boom 42");
}

TEST_F(LogLine, TwoDigitFieldsAreNotPadded) {
  at(2020, 12, 31, 23, 59, 58);
  log("T", "x");
  ASSERT_EQ(entries_.size(), 1u);
  EXPECT_EQ(entries_[0].tag, "[ZEL_12-31 23:59:58] T");
}

TEST_F(LogLine, LongMessageIsCut) {
  at(2013, 1, 1, 0, 0, 0);
  std::string big(5000, 'm');
  big[4094] = 'L';
  log("T", "%s", big.c_str());
  ASSERT_EQ(entries_.size(), 1u);
  EXPECT_EQ(entries_[0].text.size(), 4095u);
  EXPECT_EQ(entries_[0].text.back(), 'L');
}

// A flood of one line shows as the line and one count; the count goes out
// when another line comes (of another text or another tag) or on a flush,
// after which the same line is written again.
TEST_F(LogLine, RepeatedLinesAreFoldedIntoACount) {
  at(2013, 1, 1, 0, 0, 0);
  for (int i = 0; i < 60000; ++i) log("MsgDecoder", "packet does not decipher; dropped");
  log("MsgDecoder", "packet %d dropped", 5);
  log("Other", "packet 5 dropped");
  log("Other", "packet 5 dropped");
  flushLog();
  flushLog();
  log("Other", "packet 5 dropped");
  log("Other", "packet 5 dropped");
  log("Other", "packet 5 dropped");
  flushLog();
  std::vector<std::string> got;
  for (const Entry& e : entries_) got.push_back(e.tag.substr(e.tag.find(']') + 2) + " : " + e.text);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "MsgDecoder : packet does not decipher; dropped",
                     "MsgDecoder : repeated 59999 more times: packet does not decipher; dropped",
                     "MsgDecoder : packet 5 dropped",
                     "Other : packet 5 dropped",
                     "Other : repeated 1 more times: packet 5 dropped",
                     "Other : packet 5 dropped",
                     "Other : repeated 2 more times: packet 5 dropped",
                 }));
}

// Lines from many threads at once are each written or counted, none lost.
TEST_F(LogLine, FoldingKeepsEveryLineOfConcurrentSources) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 2000; ++i) log("T", "source %d", t);
    });
  for (std::thread& t : threads) t.join();
  flushLog();
  long total = 0;
  for (const Entry& e : entries_) {
    int more = 0;
    total += std::sscanf(e.text.c_str(), "repeated %d more times", &more) == 1 ? more : 1;
  }
  EXPECT_EQ(total, 8000);
}

TEST_F(LogLine, SystemLogEntryIsPlainText) {
  setLogToStderr(true);
  ::testing::internal::CaptureStderr();
  zelLogout(0, "[ZEL_ 1- 1  0: 0: 0] T", "100% %n %s");
  std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "[ZEL_ 1- 1  0: 0: 0] T : 100% %n %s\n");
}

}  // namespace
}  // namespace zelframe
