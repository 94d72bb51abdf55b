#include "client/Scene/ModelManager/ModelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "support/table/LordTables.h"

namespace zelframe {
namespace {

// A feature model as the feature layers register one: records its
// notifications and checks, and tells its own observers.
struct FeatureModel final : Model {
  static std::vector<std::string>* log;
  std::string name;
  explicit FeatureModel(std::string n) : name(std::move(n)) {}
  void updateSelf(void*) override {
    log->push_back(name);
    notifyObservers(nullptr);
  }
  void* convertWyz2UiData(void* data) override { return data; }
};
std::vector<std::string>* FeatureModel::log = nullptr;

struct Counting : Observer {
  int calls = 0;
  int lastId = -1;
  void* lastUpdate = nullptr;
  void updateSelf(void* p) override {
    ++calls;
    lastId = static_cast<ObserverParam*>(p)->id;
    lastUpdate = static_cast<ObserverParam*>(p)->updateData;
  }
};

class ModelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A lord the model can compute, so that it tells its observers.
    DBSearcher::destroyInstance();
    zeltest::writeLordTables(tables);
    zeltest::giveLordCustomSkill(DataCenter::sharedDataCenter()->lordDataSource.getData().customHeroInfo);
    FeatureModel::log = &log;
    const ModelSlot slots[] = {kModelEquip, kModelSkill, kModelHero, kModelGroup,
                               kModelMain,  kModelHire,  kModelHonor};
    for (ModelSlot s : slots) {
      ModelFactory f;
      f.create = factoryFor(s);
      f.destroy = [](Model* m) {
        FeatureModel::log->push_back("deleted " + static_cast<FeatureModel*>(m)->name);
        delete static_cast<FeatureModel*>(m);
      };
      f.check = [](Model* m, float dt) {
        FeatureModel::log->push_back(static_cast<FeatureModel*>(m)->name + " check " +
                                     std::to_string(int(dt * 10)));
      };
      ModelManager::setModelFactory(s, f);
    }
  }
  void TearDown() override {
    DataCenter::destroy();
    DBSearcher::destroyInstance();
    for (int s = 0; s < kModelSlotCount; ++s) ModelManager::setModelFactory(ModelSlot(s), ModelFactory());
  }
  static Model* (*factoryFor(ModelSlot s))() {
    switch (s) {
      case kModelEquip: return [] { return static_cast<Model*>(new FeatureModel("equip")); };
      case kModelSkill: return [] { return static_cast<Model*>(new FeatureModel("skill")); };
      case kModelHero: return [] { return static_cast<Model*>(new FeatureModel("hero")); };
      case kModelGroup: return [] { return static_cast<Model*>(new FeatureModel("group")); };
      case kModelMain: return [] { return static_cast<Model*>(new FeatureModel("main")); };
      case kModelHire: return [] { return static_cast<Model*>(new FeatureModel("hire")); };
      default: return [] { return static_cast<Model*>(new FeatureModel("honor")); };
    }
  }
  zeltest::TableRoot tables;
  std::vector<std::string> log;
};

TEST_F(ModelManagerTest, OneRegistryUntilDestroyedThenFreshModels) {
  ModelManager* a = ModelManager::sharedInstance();
  EXPECT_EQ(ModelManager::sharedInstance(), a);
  Model* hero = a->getModel(kModelHero);
  ASSERT_NE(hero, nullptr);
  EXPECT_NE(a->getLordModel(), nullptr);
  EXPECT_NE(a->getEquipSellModel(), nullptr);
  EXPECT_EQ(a->getFriendModel(), nullptr);  // no feature registered it
  ModelManager::destroyInstance();
  EXPECT_EQ(ModelManager::existingInstance(), nullptr);
  // Deleted in the registry's order through their own classes.
  EXPECT_EQ(log, (std::vector<std::string>{"deleted equip", "deleted skill", "deleted hero", "deleted group",
                                           "deleted main", "deleted hire", "deleted honor"}));
  ModelManager* b = ModelManager::sharedInstance();
  EXPECT_NE(b->getModel(kModelHero), nullptr);
  ModelManager::destroyInstance();
}

// A registry made with new is one of its own: the shared one is made
// apart, each holds its own models, and a model of the one deleted is held
// by none. A getter answers only a model of its own class (these are not).
TEST_F(ModelManagerTest, ARegistryOfItsOwnIsNotTheSharedOne) {
  auto* own = new ModelManager();
  EXPECT_EQ(ModelManager::existingInstance(), nullptr);
  ModelManager* shared = ModelManager::sharedInstance();
  EXPECT_NE(shared, own);
  Model* ownHero = own->getModel(kModelHero);
  ASSERT_NE(ownHero, nullptr);
  EXPECT_NE(ownHero, shared->getModel(kModelHero));
  EXPECT_EQ(own->getHeroModel(), nullptr);
  EXPECT_TRUE(ModelManager::anyHolds(ownHero));
  EXPECT_TRUE(ModelManager::anyHolds(shared->getModel(kModelHero)));
  own->timeCheckSchedule(0);
  EXPECT_EQ(log, (std::vector<std::string>{"main check 0", "hire check 0", "honor check 0"}));
  log.clear();
  delete own;
  EXPECT_FALSE(ModelManager::anyHolds(ownHero));
  EXPECT_EQ(ModelManager::existingInstance(), shared);
  EXPECT_EQ(log.size(), 7u);
  ModelManager::destroyInstance();
}

TEST_F(ModelManagerTest, EquipmentChangeReachesHeroLordAndGroupInOneChain) {
  ModelManager* mm = ModelManager::sharedInstance();
  Counting lordWatcher;
  mm->getLordModel()->addObserver(&lordWatcher);
  mm->getModel(kModelEquip)->notifyObservers(nullptr);
  // hero (from equipment), then group (from hero), then the lord, whose own
  // notification reaches group again.
  EXPECT_EQ(log, (std::vector<std::string>{"hero", "group", "group"}));
  EXPECT_EQ(lordWatcher.calls, 1);
  ModelManager::destroyInstance();
  // The wiring is undone: the destroyed models' notifiers kept no observers.
}

TEST_F(ModelManagerTest, TickChecksMainHireAndHonourWithTheElapsedTime) {
  ModelManager* mm = ModelManager::sharedInstance();
  mm->timeCheckSchedule(1.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"main check 15", "hire check 15", "honor check 15"}));
  log.clear();
  // Scheduled once a second at speed 1.0.
  ZCScheduler* sched = ZelNode::sharedScheduler();
  sched->update(0.1f);  // the scheduler's first frame after scheduling never calls
  sched->update(0.5f);
  EXPECT_TRUE(log.empty());
  sched->update(0.6f);
  EXPECT_EQ(log.size(), 3u);
  ModelManager::destroyInstance();
  log.clear();
  sched->update(2.0f);
  EXPECT_TRUE(log.empty());
}

// The lord model turns the lord and main records into its screen record
// and tells its observers; destroyed with the registry it hears no more.
TEST_F(ModelManagerTest, LordModelConvertsRecordsForDisplayAndNotifies) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  LordModel* lord = ModelManager::sharedInstance()->getLordModel();
  Counting screen;
  lord->addObserver(&screen);
  GameSvrClientProto::TCustomHeroInfo hero;
  hero.iIconID = 12;
  hero.iAttackValue = 300;
  hero.iDefenseValue = 200;
  hero.iLeadTroopsValue = 1000;
  zeltest::giveLordCustomSkill(hero);
  dc->updateLordInfo(hero, nullptr);
  dc->updateLordName("lord");
  const TLordParam& p = lord->getLordParam();
  EXPECT_EQ(p.iIconID, 12);
  EXPECT_EQ(p.sName, "lord");
  EXPECT_EQ(p.iAttackValue, 300);
  EXPECT_EQ(p.iDefenseValue, 200);
  EXPECT_EQ(p.iLeadTroopsValue, 1000);
  EXPECT_EQ(screen.calls, 2);
  ModelManager::destroyInstance();
  EXPECT_TRUE(dc->lordDataSource.observers().empty());
  EXPECT_TRUE(dc->mainCityDataSource.observers().empty());
  EXPECT_TRUE(dc->heroDataSource.observers().empty());
  EXPECT_TRUE(dc->groupDataSource.observers().empty());
}

TEST_F(ModelManagerTest, EquipSellModelForwardsOnlySaleNotices) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  EquipSellModel* sell = ModelManager::sharedInstance()->getEquipSellModel();
  Counting screen;
  sell->addObserver(&screen);
  int payload = 0;
  const int ids[] = {6004, 6003, 0};
  for (int id : ids) notifyWithId(dc->equipSellDataSource, id, nullptr, &payload);
  dc->equipSellDataSource.notifyObservers(nullptr);
  EXPECT_EQ(screen.calls, 1);
  EXPECT_EQ(screen.lastId, 6004);
  EXPECT_EQ(screen.lastUpdate, &payload);
  ModelManager::destroyInstance();
}

}  // namespace
}  // namespace zelframe
