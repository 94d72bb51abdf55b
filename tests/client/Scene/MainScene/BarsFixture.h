// A logged-in game with the bars' packages, a level table, the model
// registry with the main model, and a lord whose head is in the character
// package; helpers to paint the system object and read its pixels.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "support/gl/GLFixture.h"
#include "tests/client/Scene/MainScene/BarsPackage.h"
#include "tests/client/Scene/MainScene/MainModelFixture.h"

namespace barstest {

class BarsTest : public maintest::LoggedIn<zeltest::GLTest> {
 protected:
  void SetUp() override {
    LoggedIn::SetUp();
    writeMainScene(dirs, options());
    writeCharacter(dirs);
    ASSERT_TRUE(maintest::writeTable<ClientDataTable::TDLevel>(
        dirs, "level.d",
        {{5, maintest::levelRow(5, 100, 40, 25)}, {12, maintest::levelRow(12, 300, 50, 35)}}));
    zelframe::MainModel::registerFactory();
    zelframe::ModelManager::sharedInstance();
    fillMainRecord(5, 7, 3);
    zelframe::DataCenter* dc = zelframe::DataCenter::sharedDataCenter();
    dc->lordDataSource.getData().customHeroInfo.iIconID = kHeadIcon;
    dc->lordDataSource.notifyObservers(nullptr);
  }
  void TearDown() override {
    game->removeAll();
    // Dialogs still up go as they would when closed.
    while (game->getPopComponentsCount() > 0) {
      zelframe::Component* pop = game->getPopComponent(0);
      if (auto* d = dynamic_cast<zelframe::StudioDialog*>(pop))
        d->dispose();
      else
        game->removePopComponent(pop);
    }
    zelframe::SystemManager::gc();
    // Every screen gave back the packages it took.
    EXPECT_EQ(zelframe::ResManager::sharedInstance()->countOf("Mainscene.pakx"), 0);
    EXPECT_EQ(zelframe::ResManager::sharedInstance()->countOf("Character.pakx"), 0);
    zelframe::ModelManager::destroyInstance();
    LoggedIn::TearDown();
  }
  virtual Options options() { return Options(); }
  std::vector<uint8_t> paint() {
    game->handle(0);
    clear();
    game->draw();
    return readPixels();
  }
  static bool is(zeltest::Pixel p, uint32_t argb) {
    auto near = [](int a, int b) { return a - b < 40 && b - a < 40; };
    return near(p.r, (argb >> 16) & 0xFF) && near(p.g, (argb >> 8) & 0xFF) && near(p.b, argb & 0xFF);
  }
  bool anyIn(const std::vector<uint8_t>& px, int x0, int x1, int y, uint32_t argb) {
    for (int x = x0; x < x1; ++x)
      if (is(atIn(px, x, y), argb)) return true;
    return false;
  }
  GameSvrClientProto::TAutoIncreaseGoods& goods() { return mainRecord().tAutoIncreaseGoods; }
  zelframe::MainModel* model() { return zelframe::MainModel::sharedModel(); }
  void notifyMain() { zelframe::DataCenter::sharedDataCenter()->mainCityDataSource.notifyObservers(nullptr); }
};

}  // namespace barstest
