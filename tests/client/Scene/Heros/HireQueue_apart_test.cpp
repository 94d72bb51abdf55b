// Heroes hired together are shown one hire animation after another, each
// once the one before has gone back to the page under it; a hired hero the
// hero model does not know is skipped, not shown as nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Heros/HireAnimation.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ShopScene/HiringScene.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

namespace zelframe {
namespace {

const int kUnknownHero = 987654;

class HireQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    root = screens::showRootScene(stage);
    ASSERT_NE(root, nullptr);
    page = root->getMainUI();
  }
  // Frames until `done` holds, at most a second of them.
  bool framesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 30 && !done(); ++i) stage.frames(1);
    return done();
  }
  HireAnimation* shown() { return dynamic_cast<HireAnimation*>(root->getMainUI()); }

  screens::Stage stage;
  RootScene* root = nullptr;
  Component* page = nullptr;
};

TEST_F(HireQueueTest, HiredHeroesShowOneAfterAnotherAndUnknownOnesAreSkipped) {
  std::vector<THeroParam*>& owned = HeroModel::sharedModel()->getHeroParamList();
  ASSERT_FALSE(owned.empty());
  THeroParam* first = owned[0];
  THeroParam* second = nullptr;
  for (THeroParam* h : owned)
    if (h->getHeroBrief() != first->getHeroBrief()) second = h;
  ASSERT_NE(second, nullptr) << "the demo heroes need two briefs";
  struct Hired {
    int id;
    THeroParam* shows;  // null: skipped
  };
  const Hired hired[] = {{kUnknownHero, nullptr}, {first->gHeroID, first},   {kUnknownHero, nullptr},
                         {kUnknownHero, nullptr}, {second->gHeroID, second}, {kUnknownHero, nullptr}};
  std::vector<GameSvrClientProto::TGameHeroInfo> heroes;
  for (const Hired& h : hired) {
    GameSvrClientProto::TGameHeroInfo info;
    info.iID = h.id;
    heroes.push_back(info);
  }
  std::vector<GameSvrClientProto::TUserHeroSoul> souls;
  HiringScene hiring(orect(0, 0, 600, 800));
  hiring.netMsgNotifyCallBack(heroes, souls);
  for (const Hired& h : hired) {
    if (!h.shows) continue;
    ASSERT_TRUE(framesUntil([&] { return shown() != nullptr; })) << h.id << " not shown";
    EXPECT_EQ(shown()->brief(), h.shows->getHeroBrief()) << h.id;
    shown()->closeBtnCallback(nullptr, nullptr);
    EXPECT_EQ(root->getMainUI(), page) << "the page under the animation comes back first";
  }
  // Nothing is left to show: the page stays.
  stage.frames(10);
  EXPECT_EQ(root->getMainUI(), page);
}

}  // namespace
}  // namespace zelframe
