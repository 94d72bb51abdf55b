#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/system/zelSettings.h"
#include "support/vny/VnyFixture.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/utils/AnaLog.h"

namespace {

using vny::AnaCommonStrategyProcesser;
using vny::AnaLocalStrategy;
using vny::AnaLogStrategyProcesser;
using vny::AnaModuleStrategy;
using vny::AnaStrategyProcessFactory;
using vny::AnaVnyDebugStrategy;

// The core as the processors see it, recording what they tell it.
struct FakeCore : vny::AnaStrategyHost {
  std::shared_ptr<AnaLocalStrategy> current = std::make_shared<AnaLocalStrategy>();
  std::vector<int> types;
  std::vector<std::pair<int, std::string>> moduleUrls;
  std::vector<std::string> mixUrls;
  bool hasLocalDB = false;
  std::shared_ptr<AnaLocalStrategy> localStrategy() override { return current; }
  void setLocalStrategy(const std::shared_ptr<AnaLocalStrategy>& s) override { current = s; }
  std::vector<int> moduleStrategyTypes() override { return types; }
  void setModuleUploadUrl(int key, const std::string& url) override { moduleUrls.emplace_back(key, url); }
  void setMixUploadUrl(const std::string& url) override { mixUrls.push_back(url); }
  void setHasLocalDB(bool has) override { hasLocalDB = has; }
};

// A strategy record of some module's type, for the store.
struct TypedStrategy : vny::AnalyticsPersistObject {
  std::optional<vny::Bytes> encodeData() const override { return vny::Bytes{1}; }
};

std::shared_ptr<AnaModuleStrategy> module(int key, const std::string& url) {
  auto m = std::make_shared<AnaModuleStrategy>();
  m->moduleKey = key;
  m->uploadUrl = url;
  return m;
}

class StrategyTest : public vnytest::VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    zelframe::Settings::set("vny.report_url", "https://report.example/analytics/upload");
    vny::AnaSqlitePersistHandler::resetForTesting();
    auto* registry = vny::AnalyticsPersistObjectRegister::sharedInstance();
    registry->registPersisteObjectType<AnaLocalStrategy>(200);
    for (int t : {201, 202, 203}) registry->registPersisteObjectType<TypedStrategy>(t);
    core = std::make_shared<FakeCore>();
    factory = AnaStrategyProcessFactory::sharedInstance();
    factory->registProcesser(AnaCommonStrategyProcesser::sharedInstance());
    factory->registProcesser(AnaLogStrategyProcesser::sharedInstance());
    AnaStrategyProcessFactory::setStrategyHost(core);
  }
  void TearDown() override {
    factory->resetForTesting();
    vny::AnaFileBufferLog::sharedInstance()->closeLog();
    vny::AnaUploadBufferLog::sharedInstance()->closeLog();
    vny::vnyLogLevel = 0;
    vny::AnaSqlitePersistHandler::resetForTesting();
    vny::AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting();
    zelframe::Settings::unset("vny.report_url");
    VnyTest::TearDown();
  }
  bool apply(const std::shared_ptr<AnaLocalStrategy>& s) {
    return factory->getProcesserForKey(300)->processStrategy(s);
  }
  vny::AnaSqlitePersistHandler* store() { return vny::AnaSqlitePersistHandler::getDefaultHandler(); }
  std::shared_ptr<FakeCore> core;
  AnaStrategyProcessFactory* factory = nullptr;
};

TEST_F(StrategyTest, ALaterProcessorOfAKeyReplacesTheFirst) {
  auto second = std::make_shared<AnaCommonStrategyProcesser>();
  EXPECT_FALSE(factory->registProcesser(nullptr));
  EXPECT_TRUE(factory->registProcesser(second));
  EXPECT_EQ(second, factory->getProcesserForKey(300));
  EXPECT_EQ(nullptr, factory->getProcesserForKey(301));
  EXPECT_FALSE(second->processStrategy(std::make_shared<AnaVnyDebugStrategy>()));
  EXPECT_FALSE(second->processStrategy(nullptr));
}

TEST_F(StrategyTest, AStrategyWithoutModulesBecomesCurrentButIsNotSaved) {
  auto s = std::make_shared<AnaLocalStrategy>();
  s->queryInterval = 12;
  EXPECT_TRUE(apply(s));
  EXPECT_EQ(s, core->current);
  EXPECT_TRUE(factory->pendingStrategies().empty());
  EXPECT_FALSE(core->hasLocalDB);
  EXPECT_TRUE(core->mixUrls.empty());
}

TEST_F(StrategyTest, ModulesGetTheirAddressesAndTheEventOneWinsForTheMixedUpload) {
  auto s = std::make_shared<AnaLocalStrategy>();
  s->addModuleStrategy(module(1, "https://report.example/event"));
  s->addModuleStrategy(module(2, "https://report.example/speed"));
  s->addModuleStrategy(module(3, ""));
  s->addModuleStrategy(module(4, "https://elsewhere.example/x"));
  ASSERT_TRUE(apply(s));
  EXPECT_EQ((std::vector<std::string>{"https://report.example/speed", "https://report.example/event"}),
            core->mixUrls);
  EXPECT_EQ((std::vector<std::pair<int, std::string>>{{1, "https://report.example/event"},
                                                      {2, "https://report.example/speed"}}),
            core->moduleUrls);
  EXPECT_TRUE(core->hasLocalDB);
  ASSERT_EQ(1u, factory->pendingStrategies().size());
}

TEST_F(StrategyTest, TheServerCannotTurnTheCipherOffOrBringAShortKey) {
  auto s = std::make_shared<AnaLocalStrategy>();
  s->encAlg = -1;
  s->encKey = "short";
  s->url = "http://report.example/analytics/upload";
  ASSERT_TRUE(apply(s));
  EXPECT_EQ(1, core->current->encAlg);
  EXPECT_EQ("%~=Q&Z+?", core->current->encKey);
  EXPECT_EQ("https://report.example/analytics/upload", core->current->url);
}

TEST_F(StrategyTest, ReceivedStrategiesReplaceTheirStoredRowAtTheSave) {
  AnaLocalStrategy stored;
  stored.queryInterval = 3;
  ASSERT_TRUE(store()->saveObject(stored, nullptr));
  factory->loadAllStrategy();
  auto loaded = std::dynamic_pointer_cast<AnaLocalStrategy>(factory->getStrategyByType(200));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(3, loaded->queryInterval);
  int row = loaded->id();
  ASSERT_NE(0, row);

  for (int interval : {8, 9}) {
    auto s = std::make_shared<AnaLocalStrategy>();
    s->queryInterval = interval;
    s->addModuleStrategy(module(1, ""));
    ASSERT_TRUE(apply(s));
  }
  vny::PersistObjects pending = factory->pendingStrategies();
  ASSERT_EQ(1u, pending.size()) << "one per type: the later";
  EXPECT_EQ(row, pending[0]->id());
  EXPECT_EQ(3, std::dynamic_pointer_cast<AnaLocalStrategy>(factory->getStrategyByType(200))->queryInterval)
      << "the loaded list stands until the next load";

  auto other = std::make_shared<TypedStrategy>();
  other->setType(202);
  factory->updateStrategy(other);
  factory->saveAllUpdateStrategys();
  EXPECT_TRUE(factory->pendingStrategies().empty());
  EXPECT_EQ(1, store()->getObjectCountOfType(200, nullptr));
  EXPECT_EQ(1, store()->getObjectCountOfType(202, nullptr));
  factory->loadAllStrategy();
  EXPECT_EQ(9, std::dynamic_pointer_cast<AnaLocalStrategy>(factory->getStrategyByType(200))->queryInterval);
}

TEST_F(StrategyTest, LoadingTakesTheCommonAndTheSwitchedOnModulesTypesTenAtMost) {
  AnaLocalStrategy common;
  ASSERT_TRUE(store()->saveObject(common, nullptr));
  for (int t : {201, 202, 203}) {
    for (int i = 0; i < 6; ++i) {
      TypedStrategy s;
      s.setType(t);
      ASSERT_TRUE(store()->saveObject(s, nullptr));
    }
  }
  core->types = {203, -1, 201};
  factory->loadAllStrategy();
  EXPECT_TRUE(factory->getStrategyByType(200));
  EXPECT_TRUE(factory->getStrategyByType(203));
  EXPECT_FALSE(factory->getStrategyByType(202)) << "a module switched off adds no type";

  core->types.clear();
  factory->loadAllStrategy();
  EXPECT_TRUE(factory->getStrategyByType(200));
  EXPECT_FALSE(factory->getStrategyByType(203));
}

TEST_F(StrategyTest, TheDebugStrategySwitchesTheClientsLogs) {
  auto* file = vny::AnaFileBufferLog::sharedInstance();
  auto* upload = vny::AnaUploadBufferLog::sharedInstance();
  struct Case {
    const char* what;
    bool local, save, remote;
    unsigned buffer, duration;
    int level;
    bool fileOpen, uploadOpen;
    int fileBuffer, uploadBuffer, uploadDuration;
  } cases[] = {
      {"all on", true, true, true, 2048, 30, 5, true, true, 2048, 2048, 30},
      {"local only", true, false, false, 2048, 30, 5, false, false, 1024, 1024, 600},
      {"off, whatever else", false, true, true, 2048, 30, 0, false, false, 1024, 1024, 600},
      {"a buffer of 0 and a long period", true, true, true, 0, 90000, 5, true, true, 1024, 1024, 600},
      {"a buffer beyond the bound", true, true, false, 2000000, 30, 5, true, false, 1024, 1024, 600},
  };
  for (const Case& c : cases) {
    file->closeLog();
    upload->closeLog();
    file->setBufferSize(1024);
    upload->setBufferSize(1024);
    upload->setUploadDuration(600);
    vny::vnyLogLevel = 3;
    auto d = std::make_shared<AnaVnyDebugStrategy>();
    d->localLog = c.local;
    d->saveLocalLog = c.save;
    d->remoteLog = c.remote;
    d->logBufferSize = c.buffer;
    d->loguploadDur = c.duration;
    ASSERT_TRUE(factory->getProcesserForKey(40)->processStrategy(d)) << c.what;
    EXPECT_EQ(c.level, vny::vnyLogLevel.load()) << c.what;
    EXPECT_EQ(c.fileOpen, file->isEnabled()) << c.what;
    EXPECT_EQ(c.uploadOpen, upload->isEnabled()) << c.what;
    EXPECT_EQ(c.fileBuffer, file->bufferSize()) << c.what;
    EXPECT_EQ(c.uploadBuffer, upload->bufferSize()) << c.what;
    EXPECT_EQ(c.uploadDuration, upload->uploadDuration()) << c.what;
  }
  EXPECT_FALSE(factory->getProcesserForKey(40)->processStrategy(std::make_shared<AnaLocalStrategy>()));
}

TEST_F(StrategyTest, TheDebugStrategysWireFormWorkedByHand) {
  // localLog true, remoteLog false, period 30, buffer 2048, saveLocalLog true.
  std::vector<unsigned char> b = {0x00, 0x01, 0x1C, 0x20, 0x1E, 0x31, 0x08, 0x00, 0x40, 0x01};
  analyticsoyb::VnyReader in(b.data(), b.size());
  AnaVnyDebugStrategy d;
  d.initLocalObjWithHixBuffer(&in);
  EXPECT_TRUE(d.localLog);
  EXPECT_FALSE(d.remoteLog);
  EXPECT_EQ(30u, d.loguploadDur);
  EXPECT_EQ(2048u, d.logBufferSize);
  EXPECT_TRUE(d.saveLocalLog);

  std::vector<unsigned char> none;
  analyticsoyb::VnyReader empty(none.data(), none.size());
  AnaVnyDebugStrategy e;
  e.localLog = true;
  e.initLocalObjWithHixBuffer(&empty);
  EXPECT_FALSE(e.localLog) << "absent fields take their defaults";

  std::vector<unsigned char> bad = {0x06, 0x01, 'x'};
  analyticsoyb::VnyReader wrong(bad.data(), bad.size());
  AnaVnyDebugStrategy f;
  f.loguploadDur = 7;
  f.initLocalObjWithHixBuffer(&wrong);
  EXPECT_EQ(7u, f.loguploadDur) << "a decode error leaves it as it was";
}

}  // namespace
