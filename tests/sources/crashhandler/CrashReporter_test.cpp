// The crash reporter's utilities for the host: the device identities it
// fills after its start, and the stacks it prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "base/system/zelSettings.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaBundleUtil.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/CrashFixture.h"
#include "sources/crashhandler/CrashReporter.h"
#include "sources/crashhandler/capture/CrashReportData.h"
#include "support/clock/FakeClock.h"

namespace vnytest {
namespace {

const char* const kVendor = "0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9";

TEST_F(CrashTest, TheVendorIdentifierOrTheOpenIdFollowThreeSecondsAfterTheStart) {
  struct Case {
    const char* name;
    float osVersion;
    const char* udidVendor;  // expected
    const char* openudid;    // expected
  } cases[] = {
      {"a system that has vendor identifiers", 7.0f, kVendor, ""},
      {"exactly 6.0", 6.0f, kVendor, ""},
      {"an older one: the stored open id", 5.1f, "", "OPEN-1"},
  };
  zelframe::Settings::set("zel.device.vendor_id", kVendor);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zeltest::FakeClock clock(1700000000000ull);
    resetAll();
    vny::AnaModel* m = vny::AnaModel::getDefualtAnaModel();
    m->setGuid("");
    m->setUdidVendor("");
    m->setOpenudid("");
    m->setOsVerFloat(c.osVersion);
    vny::AnaBundleUtil::saveAnaOpenUdid("OPEN-1");
    vny::CrashReporter::sharedInstance()->initCrashProperties();
    clock.advance(2900);
    EXPECT_EQ("", m->udidVendor()) << "not before three seconds";
    clock.advance(100);
    ASSERT_TRUE(waitFor([&] { return !m->udidVendor().empty() || !m->openudid().empty(); }));
    EXPECT_EQ(c.udidVendor, m->udidVendor());
    EXPECT_EQ(c.openudid, m->openudid());
  }
  zelframe::Settings::unset("zel.device.vendor_id");
}

class ConsoleLines {
 public:
  ConsoleLines() {
    vny::setVnySystemLogWriter([this](const std::string& line) {
      std::lock_guard<std::mutex> g(lock_);
      lines_.push_back(line);
    });
  }
  ~ConsoleLines() { vny::setVnySystemLogWriter(nullptr); }
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> g(lock_);
    return lines_;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> lines_;
};

TEST_F(CrashTest, PrintingTheCrashStackPrintsTheExceptionsStackWhenThereIsOne) {
  vny::CrashReporter* reporter = vny::CrashReporter::sharedInstance();
  vny::CrashReportData* data = vny::CrashReportData::expData();
  vny::CrashException exp{"std::runtime_error",
                          "no such table",
                          {reinterpret_cast<uint64_t>(&std::abort), reinterpret_cast<uint64_t>(&::getpid)}};
  data->exp = exp;
  ASSERT_TRUE(reporter->getCurrentException());
  EXPECT_EQ(exp, *reporter->getCurrentException());
  {
    ConsoleLines console;
    reporter->printCrashStack();
    std::vector<std::string> lines = console.lines();
    ASSERT_EQ(1u, lines.size()) << "one line, whatever the log level";
    size_t feed = lines[0].find('\n');
    ASSERT_NE(std::string::npos, feed);
    EXPECT_EQ(std::string::npos, lines[0].find('\n', feed + 1)) << "two symbols, one line feed";
    EXPECT_NE(std::string::npos, lines[0].substr(0, feed).find("abort")) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].substr(feed + 1).find("getpid")) << lines[0];
  }

  // Without one: the calling thread's stack, counted first.
  data->exp.reset();
  EXPECT_FALSE(reporter->getCurrentException());
  ConsoleLines console;
  reporter->printCrashStack();
  std::vector<std::string> lines = console.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ("obtain " + std::to_string(lines.size() - 1) + " stack frames.\n", lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ('\n', lines[i].back()) << lines[i];
}

}  // namespace
}  // namespace vnytest
