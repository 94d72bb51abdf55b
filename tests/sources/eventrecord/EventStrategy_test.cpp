// The event strategy: its wire and stored forms and the processor's rule
// that a module that is off takes none.
#include <gtest/gtest.h>

#include "compat/foundation/NSKeyedArchiver.h"
#include "support/vny/VnyFixture.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/AnalyticsEventModule.h"
#include "sources/eventrecord/strategy/AnaEventStrategy.h"
#include "support/vnypeer/VnyPeerEvents.h"

namespace vnytest {
namespace {

using vny::AnaEventStrategy;

std::shared_ptr<AnaEventStrategy> decoded(const std::string& body) {
  auto s = std::make_shared<AnaEventStrategy>();
  vny::AnaWyzInputStream is;
  is.setBuffer(body.data(), body.size());
  s->initLocalObjWithHixBuffer(&is);
  return s;
}

TEST(EventStrategyForm, TheReplyIsReadAndACutOneKeepsWhatWasRead) {
  std::string body = zeltest::vnyPeerEventStrategyBody(60, 2, 20);
  // maxSize 60 as int8, realDelay 2, realMax 20, an empty map at tag 3.
  EXPECT_EQ(std::string("\x00\x3c\x10\x02\x20\x14\x38\x0c", 8), body);
  auto s = decoded(body);
  EXPECT_EQ(60, s->maxSize);
  EXPECT_EQ(2, s->realDelay);
  EXPECT_EQ(20, s->realMax);
  EXPECT_EQ(vny::kPersistEventStrategy, s->type());
  auto cut = decoded(body.substr(0, 4));
  EXPECT_EQ(60, cut->maxSize);
  EXPECT_EQ(2, cut->realDelay);
  EXPECT_EQ(0, cut->realMax) << "fields not read stay 0";
}

TEST(EventStrategyForm, TheArchiveKeepsTheThreeValuesAndMissingKeysKeepTheDefaults) {
  AnaEventStrategy s;
  s.maxSize = 30;
  s.realDelay = 4;
  s.realMax = 40;
  std::optional<vny::Bytes> bytes = s.encodeData();
  ASSERT_TRUE(bytes);
  AnaEventStrategy back;
  ASSERT_TRUE(back.setEncodeData(*bytes));
  EXPECT_EQ(30, back.maxSize);
  EXPECT_EQ(4, back.realDelay);
  EXPECT_EQ(40, back.realMax);

  fnd::NSKeyedArchiver only;
  only.encodeInt(33, "realMax");
  AnaEventStrategy partial;
  ASSERT_TRUE(partial.setEncodeData(*only.finishEncoding()));
  EXPECT_EQ(50, partial.maxSize);
  EXPECT_EQ(1, partial.realDelay);
  EXPECT_EQ(33, partial.realMax);
  EXPECT_FALSE(partial.setEncodeData(vny::Bytes()));
}

class EventStrategyTest : public VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    vny::Analytics::resetForTesting();
    vny::AnalyticsEventModule::resetForTesting();
    vny::AnaRealTimeEventHandler::resetForTesting();
    vny::AnaStrategyProcessFactory::sharedInstance()->resetForTesting();
    vny::AnaMixDataUploader::resetForTesting();
  }
  void TearDown() override {
    vny::AnalyticsEventModule::resetForTesting();
    vny::AnaRealTimeEventHandler::resetForTesting();
    vny::AnaStrategyProcessFactory::sharedInstance()->resetForTesting();
    vny::AnaMixDataUploader::resetForTesting();
    vny::Analytics::resetForTesting();
    VnyTest::TearDown();
  }
};

TEST_F(EventStrategyTest, AModuleThatIsOffTakesNoStrategy) {
  auto s = decoded(zeltest::vnyPeerEventStrategyBody(50, 3, 20));
  EXPECT_FALSE(vny::AnaEventStrategyProcesser::sharedInstance()->processStrategy(s));
  EXPECT_FALSE(vny::AnalyticsEventModule::sharedInstance()->strategy());
  EXPECT_TRUE(vny::AnaStrategyProcessFactory::sharedInstance()->pendingStrategies().empty());
  EXPECT_EQ(1, vny::AnaRealTimeEventHandler::sharedInstance()->realEventDuration());
}

TEST_F(EventStrategyTest, ARunningModuleTakesItAndKeepsTheStoredRow) {
  vny::Analytics* core = vny::Analytics::getDefualtAnalytics();
  core->analyticsEnabled = true;
  auto mod = std::make_shared<vny::AnaModuleStrategy>();
  mod->moduleKey = 1;
  core->localStrategy()->addModuleStrategy(mod);
  auto module = vny::AnalyticsEventModule::sharedInstance();
  ASSERT_TRUE(module->checkAndEnable());
  auto held = std::make_shared<AnaEventStrategy>();
  held->setId(42);
  module->setStrategy(held);

  auto s = decoded(zeltest::vnyPeerEventStrategyBody(100, 10, 50));
  ASSERT_TRUE(vny::AnaEventStrategyProcesser::sharedInstance()->processStrategy(s));
  EXPECT_EQ(s, module->strategy());
  EXPECT_EQ(42, s->id()) << "it replaces the same row";
  EXPECT_EQ(10, vny::AnaRealTimeEventHandler::sharedInstance()->realEventDuration());
  EXPECT_EQ(50, vny::AnaRealTimeEventHandler::sharedInstance()->realEventMaxCount());
  EXPECT_EQ(50, vny::AnaMixDataUploader::sharedInstance()->maxPkgSize())
      << "100 is beyond the uploader's own range";
  ASSERT_EQ(1u, vny::AnaStrategyProcessFactory::sharedInstance()->pendingStrategies().size());
  module->disableModule();
}

// The core's answers to the strategy factory, with the event module's
// strategy type.
class EventTypeHost : public vny::AnaStrategyHost {
 public:
  std::shared_ptr<vny::AnaLocalStrategy> localStrategy() override {
    return vny::Analytics::getDefualtAnalytics()->localStrategy();
  }
  void setLocalStrategy(const std::shared_ptr<vny::AnaLocalStrategy>&) override {}
  std::vector<int> moduleStrategyTypes() override { return {vny::kPersistEventStrategy}; }
  void setModuleUploadUrl(int, const std::string&) override {}
  void setMixUploadUrl(const std::string&) override {}
  void setHasLocalDB(bool) override {}
};

TEST_F(EventStrategyTest, TheStoredStrategyAppliesWhenTheModuleStarts) {
  struct Case {
    int realDelay, realMax;
    int duration, count;
  } cases[] = {{2, 20, 2, 20}, {0, 4, 1, 10}, {11, 51, 1, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.realDelay);
    TearDown();
    SetUp();
    vny::AnaSqlitePersistHandler::resetForTesting();
    auto module = vny::AnalyticsEventModule::sharedInstance();  // registers the stored kind
    vny::AnaSqlitePersistHandler* store = vny::AnaSqlitePersistHandler::getDefaultHandler();
    store->deleteObjectsByType(vny::kPersistEventStrategy, nullptr);
    AnaEventStrategy stored;
    stored.maxSize = 50;
    stored.realDelay = c.realDelay;
    stored.realMax = c.realMax;
    ASSERT_TRUE(store->saveObject(stored, nullptr));
    vny::AnaStrategyProcessFactory::setStrategyHost(std::make_shared<EventTypeHost>());
    vny::AnaStrategyProcessFactory::sharedInstance()->loadAllStrategy();
    vny::Analytics* core = vny::Analytics::getDefualtAnalytics();
    core->analyticsEnabled = true;
    core->workType = vny::kAnaWorkNetwork;
    auto mod = std::make_shared<vny::AnaModuleStrategy>();
    mod->moduleKey = 1;
    core->localStrategy()->addModuleStrategy(mod);
    ASSERT_TRUE(module->checkAndEnable());
    ASSERT_TRUE(module->strategy());
    EXPECT_EQ(c.duration, vny::AnaRealTimeEventHandler::sharedInstance()->realEventDuration());
    EXPECT_EQ(c.count, vny::AnaRealTimeEventHandler::sharedInstance()->realEventMaxCount());
    EXPECT_EQ(50, vny::AnaMixDataUploader::sharedInstance()->maxPkgSize());
    EXPECT_FALSE(module->needStrategy()) << "one is held and the server does not insist";
    module->disableModule();
    vny::AnaSqlitePersistHandler::resetForTesting();
  }
}

TEST_F(EventStrategyTest, TheHandlerPassesOnlyItsOwnReply) {
  auto reply = std::make_shared<vny::NSResponsePackage>();
  reply->cmd = 302;
  reply->sBuffer = decoded(zeltest::vnyPeerEventStrategyBody(50, 3, 20));
  EXPECT_TRUE(vny::AnaEventStrategyHandler::sharedInstance()->processStrategy(reply));
  EXPECT_FALSE(vny::AnaEventStrategyHandler::sharedInstance()->processStrategy(nullptr));
}

}  // namespace
}  // namespace vnytest
