// A root scene on a small "Mainscene.pakx" inside a game system object,
// with recording stand-ins registered for the feature pages.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/ComponentPool.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/Toast.h"
#include "support/gameserver/ProtocolState.h"
#include "tests/client/Scene/MainScene/RootScenePackage.h"

namespace roottest {

using namespace zelframe;

// A feature page that writes what happens to it into a shared log.
class FakePage : public StudioWindow, public TabbedPage, public ShopTabPage {
 public:
  FakePage(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {
    initBound(0, 0, 100, 100);
  }
  ~FakePage() override { m_log.push_back(m_name + " deleted"); }
  void showNotify() override {
    StudioWindow::showNotify();
    m_log.push_back(m_name + " shown");
  }
  void hideNotify() override {
    StudioWindow::hideNotify();
    m_log.push_back(m_name + " hidden");
  }
  void initDisplay(int tab) override { m_log.push_back(m_name + " tab " + std::to_string(tab)); }
  void setTab(int tab) override { m_log.push_back(m_name + " shop tab " + std::to_string(tab)); }
  const std::string& name() const { return m_name; }

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

class RootSceneTest : public ::testing::Test {
 protected:
  RootSceneTest() {
    sys_.reset(new LumoGameSystem());
    sys_->setPhysicalWidth(kRootW);
    sys_->setPhysicalHeight(kRootH);
    sys_->setSize(kRootW, kRootH);
    sys_->setResPath(kResPath);
    // Nothing here may reach past loopback: the friend service is a closed port.
    Settings::set(kFriendServiceUrlSetting, "http://127.0.0.1:9/friends");
  }
  ~RootSceneTest() override {
    destroyRoot();
    MainPages::clear();
    ModelManager::destroyInstance();
    GuideCenter::destroyInstance();
    Toast::destroyInstance();
    DataCenter::destroy();
    SystemManager::gc();
    sys_.reset();
    Settings::unset(kFriendServiceUrlSetting);
  }
  virtual LockTexts lockTexts() { return LockTexts(); }

  // Registers recording pages for the entries that have one, then builds
  // the root scene, with the lord at lordLevel_ (every feature open by
  // default).
  void makeRoot(bool fillPages = true) {
    writeMainScene(dir_, lockTexts());
    DataCenter* dc = DataCenter::sharedDataCenter();
    ModelManager::sharedInstance();
    dc->mainCityDataSource.getData().iLevel = lordLevel_;
    dc->mainCityDataSource.notifyObservers(nullptr);
    if (fillPages) {
      for (EntryFromMainScene e : {ENTRY_HERO, ENTRY_EQUIP, ENTRY_SKILL, ENTRY_SELF, ENTRY_BAG, ENTRY_BATTLE,
                                   ENTRY_ALLIENCE, ENTRY_SHOP, ENTRY_FRIEND, ENTRY_TERRITORY}) {
        MainPages::registerPage(e, [this, e]() -> StudioWindow* {
          ++made_[e];
          return new FakePage(Component_Cache[e], log_);
        });
      }
    }
    root_ = new RootScene();
    log_.clear();
  }
  void destroyRoot() {
    if (!root_) return;
    if (sys_ && sys_->getComponentIndexOf(root_) >= 0) sys_->remove(root_);
    delete root_;
    root_ = nullptr;
    SystemManager::gc();
  }
  FakePage* current() { return dynamic_cast<FakePage*>(root_->getMainUI()); }
  std::string currentName() {
    FakePage* p = current();
    return p ? p->name() : std::string();
  }
  bool isChild(Component* c) { return root_->getComponentIndexOf(c) >= 0; }

  zeltest::ProtocolState state_;
  zeltest::PackageDir dir_;
  std::unique_ptr<LumoGameSystem> sys_;
  RootScene* root_ = nullptr;
  int lordLevel_ = 30;
  std::vector<std::string> log_;
  int made_[ENTRY_MAX_UI] = {};
};

}  // namespace roottest
