// The result dialogs' world: the battle's test system on the demo set with
// its tables, the data centre holding the demo lord (level 12) and the
// fixture fight's reply as the loading dialog hands it over, the main model
// with the demo login's forage figures, and the reward icons counted.
#pragma once
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Fight/FightScene.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/FightResult/FightResultRegistration.h"
#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"
#include "client/Sound/SoundPlayer.h"
#include "server/FightFixtures.h"
#include "tests/client/Scene/Fight/FightFixture.h"

namespace resulttest {

namespace gs = GameSvrClientProto;
const int kDemoLordLevel = 12;

struct Icon {
  int iconId, quality, type, count, id;
};

class ResultTest : public fighttest::FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    zelframe::Settings::set("zel.flash_root", demores::flashRoot());
    zelframe::reloadStorageRoots();
    zelframe::DBSearcher::destroyInstance();
    zelframe::FightRegistry::clear();
    zelframe::installFightResults();
    zelframe::Setting::sharedInstance()->setCanPlayBackSound(true);
    zelframe::FightResultScene::setRewardIcon([this](zelframe::StudioWindow*, zelframe::orect, int iconId,
                                                     int quality, int type, int count, int id) {
      icons.push_back({iconId, quality, type, count, id});
      return static_cast<zelframe::Component*>(nullptr);
    });
    zelframe::DataCenter::sharedDataCenter()->mainCityDataSource.getData().iLevel = kDemoLordLevel;
  }
  void TearDown() override {
    zelframe::FightResultScene::setRewardIcon(nullptr);
    zelframe::FightRegistry::clear();
    zelframe::Toast::destroyInstance();
    zelframe::ModelManager::destroyInstance();
    zelframe::DataCenter::destroy();
    zelframe::DBSearcher::destroyInstance();
    zelframe::Settings::unset("zel.flash_root");
    zelframe::reloadStorageRoots();
    FightTest::TearDown();
  }

  // The fixture's reply taken by the data centre, as the loading dialog does.
  void take(const std::string& fixture) {
    gs::TPVERsp rsp;
    std::string why;
    ASSERT_TRUE(zeltest::fightFixtureReply(fixture, rsp, &why)) << why;
    zelframe::DataCenter::sharedDataCenter()->updatePVEFightInfo(rsp);
  }
  // The main model with forage, ingots, purchases left and a price.
  zelframe::TMainParam* mainParam(int forage, int ingots, int left, int price) {
    zelframe::ModelManager::sharedInstance();
    zelframe::MainModel* m = zelframe::MainModel::sharedModel();
    EXPECT_NE(m, nullptr);
    if (!m) return nullptr;
    zelframe::DataCenter::sharedDataCenter()->mainCityDataSource.getData().tAutoIncreaseGoods.iForage =
        forage;
    zelframe::TMainParam* p = m->getMainParam();
    p->ingotLeftAmount = ingots;
    p->iNowLeftIngotBuyForageTimes = left;
    p->iNowIngotForageAmount = price;
    return p;
  }
  static std::string gbk(const char* utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }
  static std::string toastText() {
    zelframe::Toast* t = zelframe::Toast::getInstance();
    const char* s = t && t->getTextItem() ? t->getTextItem()->getString() : nullptr;
    return s ? s : "";
  }
  static std::string musicPath() {
    zelframe::SoundPlayer* m = zelframe::SoundEngine::musicPlayer();
    return m ? m->getPath() : "";
  }
  static bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }

  std::vector<Icon> icons;
};

// A result dialog's stage: the fight window it opens on, taps through the
// system object, and the replay's loading dialog and fight scene.
class FightWindowTest : public ResultTest {
 protected:
  static constexpr int kLoadWaitMs = 5000;

  void SetUp() override {
    ResultTest::SetUp();
    zelframe::WaitingAnimation::destroyInstance();
  }
  void TearDown() override {
    closeFight();
    for (zelframe::Component* c : extra) {
      sys->remove(c);
      delete c;
    }
    zelframe::WaitingAnimation::destroyInstance();
    zelframe::SystemManager::gc();
    ResultTest::TearDown();
  }
  // A fight window shown as the current scene, as the fight scene is.
  void openFight() {
    fight = new zelframe::StudioWindow();
    fight->setSize(fighttest::kViewW, fighttest::kViewH);
    zelframe::SystemManager::show(fight);
  }
  // The fight window and the dialogs still on it, as the fight scene goes.
  void closeFight() {
    if (!fight) return;
    std::vector<zelframe::Component*> pops;
    for (int i = 0; i < fight->getPopComponentsCount(); ++i) pops.push_back(fight->getPopComponent(i));
    for (zelframe::Component* p : pops) {
      fight->removePopComponent(p);
      delete p;
    }
    sys->remove(fight);
    delete fight;
    fight = nullptr;
    zelframe::SystemManager::gc();
  }
  // A tap through the system object, as the host's touches come.
  void tap(int x, int y) {
    sys->touchEventDown(x, y);
    frames(1);
    sys->touchEventUp(x, y);
    frames(1);
  }
  // After a return: back where the fight came from, the fight window gone
  // with the dialog, and the menu's music.
  void expectReturned() {
    frames(2);
    EXPECT_EQ(sys->getComponent(0), window);
    fight = nullptr;
    EXPECT_TRUE(endsWith(musicPath(), "Music/menu.mp3")) << musicPath();
  }
  zelframe::FightGaugeScene* gaugeOnTop() {
    for (int i = 0; i < sys->getPopComponentsCount(); ++i)
      if (auto* g = dynamic_cast<zelframe::FightGaugeScene*>(sys->getPopComponent(i))) return g;
    return nullptr;
  }
  // The replay's fight scene opens in its own time (the worker reads files
  // in real time); it goes with the test.
  void awaitReplay() {
    zelframe::FightScene* replayed = nullptr;
    for (int i = 0; i < kLoadWaitMs && !replayed; ++i) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      replayed = dynamic_cast<zelframe::FightScene*>(sys->getComponent(0));
    }
    ASSERT_NE(replayed, nullptr);
    extra.push_back(replayed);
  }

  zelframe::StudioWindow* fight = nullptr;
  std::vector<zelframe::Component*> extra;
};

}  // namespace resulttest
