// The facade's hand-over of the last run's crash report, with a capturer
// that records what it is asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "compat/foundation/NSUserDefaults.h"
#include "qiv/QIV.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVCrashReporter.h"
#include "qiv/QIVStore.h"
#include "qiv/QivFixture.h"

namespace qivtest {
namespace {

using qiv::QIV;
using qiv::QIVConfig;

class TextReport : public qiv::QIVCrashReport {
 public:
  explicit TextReport(std::string t) : text(std::move(t)) {}
  std::string text;
};

class FakeCapturer : public qiv::QIVCrashReporter {
 public:
  bool pending = false;
  bool loads = true;
  bool parses = true;
  bool enables = true;
  std::vector<std::string> calls;

  bool hasPendingCrashReport() override {
    calls.push_back("pending?");
    return pending;
  }
  std::optional<fnd::Bytes> loadPendingCrashReport(fnd::NSError* error) override {
    calls.push_back("load");
    if (!loads) {
      *error = fnd::NSError("test", 1);
      return std::nullopt;
    }
    return fnd::Bytes{'r', 'e', 'p'};
  }
  std::shared_ptr<qiv::QIVCrashReport> parseCrashReport(const fnd::Bytes& data, fnd::NSError*) override {
    calls.push_back("parse");
    if (!parses) return nullptr;
    return std::make_shared<TextReport>("Exception Type: SIGSEGV\nfrom " +
                                        std::string(data.begin(), data.end()));
  }
  std::string plainTextOfReport(const qiv::QIVCrashReport& report) override {
    calls.push_back("text");
    return static_cast<const TextReport&>(report).text;
  }
  void purgePendingCrashReport() override { calls.push_back("purge"); }
  bool enableCrashReporter(fnd::NSError* error) override {
    calls.push_back("enable");
    if (!enables) *error = fnd::NSError("test", 2);
    return enables;
  }
};

class QivCrashReport : public QivTest {
 protected:
  void TearDown() override {
    qiv::QIVCrashReporter::setSharedReporter(nullptr);
    QivTest::TearDown();
  }
  std::vector<Json::Value> errorsSent() {
    std::vector<Json::Value> out;
    for (const Json::Value& e : reports->events())
      if (e["et"].asInt() == 3) out.push_back(e);
    return out;
  }
};

TEST_F(QivCrashReport, TheLastRunsReportBecomesAnErrorEventAndIsPurged) {
  using Calls = std::vector<std::string>;
  struct Case {
    const char* name;
    bool autoCaught, pending, loads, parses;
    Calls calls;
    bool reported;
  } cases[] = {
      {"a report", true, true, true, true, {"pending?", "load", "parse", "text", "purge", "enable"}, true},
      {"unreadable", true, true, false, true, {"pending?", "load", "purge", "enable"}, false},
      {"no report", true, true, true, false, {"pending?", "load", "parse", "purge", "enable"}, false},
      {"nothing pending", true, false, true, true, {"pending?", "enable"}, false},
      {"catching off", false, true, true, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QIV::resetForTesting();
    ::unlink(qiv::QIVStore::databasePath().c_str());
    reports->clear();
    auto capturer = std::make_shared<FakeCapturer>();
    capturer->pending = c.pending;
    capturer->loads = c.loads;
    capturer->parses = c.parses;
    qiv::QIVCrashReporter::setSharedReporter(capturer);
    setNet(Net::Wifi);
    QIVConfig::getInstance()->setReportStrategy(qiv::QIVStrategyInstant);
    QIVConfig::getInstance()->setAutoExceptionCaught(c.autoCaught);
    QIV::startWithAppkey("K");
    drain();
    EXPECT_EQ(c.calls, capturer->calls);
    std::vector<Json::Value> errors = errorsSent();
    ASSERT_EQ(c.reported ? 1u : 0u, errors.size());
    if (!c.reported) continue;
    EXPECT_EQ("Exception Type: SIGSEGV\nfrom rep", errors[0]["er"].asString());
    EXPECT_EQ(1, errors[0]["ea"].asInt());
    // A fresh id, not the session's.
    std::vector<Json::Value> all = reports->events();
    for (const Json::Value& e : all) {
      if (e["et"].asInt() != 3) {
        EXPECT_NE(errors[0]["si"], e["si"]);
      }
    }
  }
}

TEST_F(QivCrashReport, StartingWithoutACapturerOrWithOneThatFailsStillStarts) {
  for (bool given : {false, true}) {
    SCOPED_TRACE(given ? "a failing capturer" : "none");
    QIV::resetForTesting();
    reports->clear();
    auto capturer = std::make_shared<FakeCapturer>();
    capturer->enables = false;
    qiv::QIVCrashReporter::setSharedReporter(given ? capturer : nullptr);
    setNet(Net::Wifi);
    QIVConfig::getInstance()->setReportStrategy(qiv::QIVStrategyInstant);
    QIV::startWithAppkey("K");
    drain();
    QIV::trackError("after");
    drain();
    ASSERT_EQ(1u, errorsSent().size());
    EXPECT_EQ("after", errorsSent()[0]["er"].asString());
  }
}

}  // namespace
}  // namespace qivtest
