// The lord's information tab on the demo set: the record drawn plainly, the
// fates' description places, a wash's fates faded and redrawn, and the gain
// figures in troops, attack, defence order 0.6 s apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordSceneInfo.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

class LordInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    screens::showRootScene(stage);
    ModelManager::sharedInstance();
    fates("1|2|3", {2});
    panel = new LordSceneInfo(nullptr);
    stage.adopt(panel);
  }
  // The lord's fates and the model rebuilt from them, told plainly.
  void fates(const char* ids, std::vector<int> locked) {
    GameSvrClientProto::TCustomHeroInfo& hero =
        DataCenter::sharedDataCenter()->lordDataSource.getData().customHeroInfo;
    hero.sFateId = ids;
    hero.vecLockedFateId = locked;
    DataCenter::sharedDataCenter()->lordDataSource.notifyObservers(nullptr);
  }
  TLordParam& lord() { return ModelManager::sharedInstance()->getLordModel()->lordParam(); }
  void washed() {
    post<LordWashed>(*ModelManager::sharedInstance()->getLordModel(),
                     DataCenter::sharedDataCenter()->lordDataSource.getData().customHeroInfo);
  }
  std::string text(StringItem* s) { return s && s->getString() ? s->getString() : std::string(); }

  screens::Stage stage;
  LordSceneInfo* panel = nullptr;
};

TEST_F(LordInfo, TheRecordIsDrawnPlainlyWithItsFatesFrames) {
  EXPECT_EQ(text(panel->attackText()), std::to_string(lord().iAttackValue));
  EXPECT_EQ(text(panel->troopsText()), std::to_string(lord().iLeadTroopsValue));
  ASSERT_EQ(panel->fatesShown(), 3);
  ASSERT_NE(panel->fateSlot(1), nullptr);
  EXPECT_EQ(panel->fateSlot(1)->GetSubIndex(), LordFateLockScene::backgroundFrame(lord().vecFateInfo[1]));
  EXPECT_TRUE(lord().vecFateInfo[1].fateLocked);
  EXPECT_FALSE(panel->fateSlot(3)->isVisible());
  const struct {
    int slot;
    size_t bytes;
    int item;
  } places[] = {{0, 40, 18}, {0, 41, 19}, {3, 0, 25}, {5, 41, 30}, {5, 200, 30}};
  for (const auto& p : places) EXPECT_EQ(LordSceneInfo::descriptionItem(p.slot, p.bytes), p.item) << p.bytes;
}

// Three fates before and two after a wash: the old ones fade (the demo has
// no fade tree: at once), then two are drawn and the third slot is hidden.
TEST_F(LordInfo, AWashRedrawsTheFatesAfterTheirFade) {
  GameSvrClientProto::TCustomHeroInfo& hero =
      DataCenter::sharedDataCenter()->lordDataSource.getData().customHeroInfo;
  hero.sFateId = "1|3";
  DataCenter::sharedDataCenter()->lordDataSource.notifyObservers(nullptr);
  EXPECT_EQ(panel->fatesShown(), 2);  // a plain notice redraws at once
  hero.sFateId = "1|2|3";
  ModelManager::sharedInstance()->getLordModel()->convertWyz2UiData(nullptr);
  washed();
  EXPECT_EQ(panel->fatesShown(), 2);  // still the old ones, fading
  stage.frames(2);
  EXPECT_EQ(panel->fatesShown(), 3);
  EXPECT_TRUE(panel->fateSlot(2)->isVisible());
}

TEST_F(LordInfo, GainFiguresGoInTroopsAttackDefenceOrderSixTenthsApart) {
  const struct {
    int attack, defence, troops;
    std::vector<int> gains;
  } washes[] = {{12, -3, 30, {30, 12}}, {5, 6, 7, {7, 5, 6}}, {-1, -1, 0, {}}, {0, 4, 0, {4}}};
  for (const auto& w : washes) {
    lord().iAttackValue += w.attack;
    lord().iDefenseValue += w.defence;
    lord().iLeadTroopsValue += w.troops;
    washed();
    ASSERT_EQ(panel->lastGains().size(), w.gains.size());
    for (size_t i = 0; i < w.gains.size(); ++i) {
      EXPECT_EQ(panel->lastGains()[i].value, w.gains[i]);
      EXPECT_FLOAT_EQ(panel->lastGains()[i].delay, 0.6f * static_cast<float>(i));
    }
    stage.frames(90);
  }
  // The overlay goes when the figures are done.
  ASSERT_NE(panel->overlay(), nullptr);
  EXPECT_FALSE(panel->overlay()->isVisible() &&
               SystemManager::getRoot()->getComponentIndexOf(panel->overlay()) >= 0);
}

// The figures a wash's overlay shows, in the order they came.
std::vector<std::string> lordInfoFigures(Component* overlay) {
  std::vector<std::string> shown;
  for (int i = 0; overlay && i < overlay->getComponentsCount(); ++i) {
    auto* figure = dynamic_cast<ImageText*>(overlay->getComponent(i));
    if (!figure || !figure->isVisible() || !figure->getString()) continue;
    if (std::find(shown.begin(), shown.end(), figure->getString()) == shown.end())
      shown.push_back(figure->getString());
  }
  return shown;
}

// On the stage's set clock: troops at once, attack once 0.6 s have gone,
// defence at 1.2 s; none before its time.
TEST_F(LordInfo, TheGainFiguresComeAtZeroSixTenthsAndOnePointTwoSeconds) {
  lord().iAttackValue += 5;
  lord().iDefenseValue += 6;
  lord().iLeadTroopsValue += 7;
  washed();
  EXPECT_TRUE(lordInfoFigures(panel->overlay()).empty());
  // The figures' time starts with the first frame after the wash.
  const struct {
    int ms;
    std::vector<std::string> shown;
  } times[] = {{0, {"7"}}, {594, {"7"}}, {627, {"7", "5"}}, {1188, {"7", "5"}}, {1221, {"7", "5", "6"}}};
  int elapsed = -screens::kFrameMs;
  for (const auto& t : times) {
    while (elapsed < t.ms) {
      stage.frames(1);
      elapsed += screens::kFrameMs;
    }
    ASSERT_EQ(elapsed, t.ms);
    EXPECT_EQ(lordInfoFigures(panel->overlay()), t.shown) << t.ms << " ms";
  }
}

}  // namespace
