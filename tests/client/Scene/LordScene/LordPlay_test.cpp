// The lord page as the player plays it, against the local server's lord,
// positions and harem over the demo login, every step a tap through the
// engine's input where the screen has a button and the row's own handler
// where a list holds it: "主公府" in the main city opens the page; 洗髓
// washes with a pill, 缘分锁 locks a fate, 技能 feeds a skill with souls,
// 官职 sets a hero into a position and 后宫 picks the beauty and gives her a
// jewel. Each step checks what the player and the server hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipEvolveScene.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/LordScene/GiftSelecotrScene.h"
#include "client/Scene/LordScene/LordFateLockScene.h"
#include "client/Scene/LordScene/LordHaremModel.h"
#include "client/Scene/LordScene/LordPositionModel.h"
#include "client/Scene/LordScene/LordScene.h"
#include "client/Scene/LordScene/LordSceneInfo.h"
#include "client/Scene/LordScene/LordScenePalace.h"
#include "client/Scene/LordScene/LordScenePosition.h"
#include "client/Scene/LordScene/LordScenePositionHeroSelect.h"
#include "client/Scene/LordScene/LordSceneSkill.h"
#include "client/Scene/LordScene/LordSceneSkillUpgrade.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/GuideCenter.h"
#include "server/GameTestServer.h"
#include "server/LordHaremService.h"
#include "server/LordPositionService.h"
#include "server/LordService.h"
#include "server/PlayerFile.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tools/demores/DemoRes.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"
#include "support/screens/ScreenOrigin.h"
#include "support/screens/FramesUntil.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

const int kPlaySkillKey = 2;      // the demo lord's skill in use: level 1 at 40
const int kPlaySoul = 10101;      // twelve of them, 10 each: 160 passes level 1 with 60 left
const int kPlayPosition = 2;      // open at the demo's prestige, held by nobody
const int kPlayRunHolder = 1002;  // holds position 1 in the run
const int kPlayJewel = 60701;     // three held, each one point of intimacy

int lordPlayHeld(const std::vector<gs::TUserItemInfo>& items, int id) {
  int n = 0;
  for (const gs::TUserItemInfo& i : items) n += i.iItemID == id ? i.iCount : 0;
  return n;
}

int lordPlaySouls(const std::vector<gs::TUserHeroSoul>& souls, int id) {
  int n = 0;
  for (const gs::TUserHeroSoul& s : souls) n += s.iSoulID == id ? s.iCount : 0;
  return n;
}

std::vector<int> lordPlayGroup(const std::map<int, std::vector<int>>& buffs) {
  auto it = buffs.find(zeltest::LordPositionService::kBuffGroup);
  return it == buffs.end() ? std::vector<int>{-1} : std::vector<int>(it->second.begin(), it->second.end());
}

class LordPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    state.login("10001");
    // The run's player: the demo login, as scripts/run hands it to the server.
    gs::TUserLoginRsp login;
    ASSERT_TRUE(zeltest::readLoginFile(demores::replyPath("login"), login));
    zeltest::RunPart part;
    part.add<zeltest::LordService>();
    zeltest::LordPositionService::Options held;
    held.holders[1] = kPlayRunHolder;
    part.add<zeltest::LordPositionService>(held);
    part.add<zeltest::LordHaremService>();
    run.reset(new zeltest::RunServices(login, part));
    player = &run->world();
    lord = &run->get<zeltest::LordService>();
    positions = &run->get<zeltest::LordPositionService>();
    harem = &run->get<zeltest::LordHaremService>();
    ASSERT_TRUE(run->install(server, ""));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(zeltest::connectTo(*stage.system().getCommunicationMgr(), server));
    // The tutorial's words over the positions and the palace are the
    // plays' to tap through; here both are behind the player.
    GuideCenter* guide = GuideCenter::sharedInstance();
    guide->setGuideEnabled(false);
    guide->setGuidedAndSave(TRIGGER_GUIDE_LORD_POSITION);
    guide->setGuidedAndSave(GuideCenter::TRIGGER_GUIDE_LORD_PALACE);
  }
  void TearDown() override {
    server.stop();
    GuideCenter::destroyInstance();
  }
  bool framesUntil(const std::function<bool()>& done, int stageMs = 10000) {
    return zeltest::framesUntil(stage, done, stageMs);
  }
  void tapAt(int x, int y) {
    stage.system().touchEventDown(x, y);
    stage.frames(1);
    stage.system().touchEventUp(x, y);
    stage.frames(1);
  }
  // A tap on the middle of sprite `id` of the window's touch layer, which
  // must be the sprite found there.
  ::testing::AssertionResult tap(StudioWindow* window, int id) {
    int x = 0, y = 0;
    if (!window || !zeltest::screenOrigin(&stage.system(), window, x, y))
      return ::testing::AssertionFailure() << "the window of sprite " << id << " is not shown";
    CABase* s = window->getBaseInLayout(window->getTouchLayer(), id);
    if (!s) return ::testing::AssertionFailure() << "no sprite " << id;
    const int cx = s->getX() + s->getWidth() / 2, cy = s->getY() + s->getHeight() / 2;
    if (window->getBaseInRect(window->getTouchLayer(), cx, cy) != s)
      return ::testing::AssertionFailure() << "sprite " << id << " is not what a tap there meets";
    tapAt(x + cx, y + cy);
    return ::testing::AssertionSuccess();
  }
  // A tap on the middle of a shown component.
  ::testing::AssertionResult tap(Component* c) {
    int x = 0, y = 0;
    if (!c || !zeltest::screenOrigin(&stage.system(), c, x, y))
      return ::testing::AssertionFailure() << "the component is not shown";
    tapAt(x + c->getWidth() / 2, y + c->getHeight() / 2);
    return ::testing::AssertionSuccess();
  }
  template <typename D>
  D* popOf(Component* on) {
    for (int i = on ? on->getPopComponentsCount() - 1 : -1; i >= 0; --i)
      if (auto* d = dynamic_cast<D*>(on->getPopComponent(i))) return d;
    return nullptr;
  }
  gs::TCustomHeroInfo& clientLord() {
    return DataCenter::sharedDataCenter()->lordDataSource.getData().customHeroInfo;
  }
  std::vector<gs::TUserItemInfo>& clientItems() {
    return DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems;
  }
  gs::TGameLoginUserInfo held() { return player->player(); }

  zeltest::ProtocolState state;
  screens::Stage stage;
  zeltest::GameTestServer server;
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  zeltest::LordService* lord = nullptr;
  zeltest::LordPositionService* positions = nullptr;
  zeltest::LordHaremService* harem = nullptr;
  RootScene* root = nullptr;
};

TEST_F(LordPlay, FromTheCityWashLockUpgradeSetAndGive) {
  // ---- "主公府" in the main city: the page on its information tab.
  root = screens::showRootScene(stage);
  auto* city = dynamic_cast<MainCityScene*>(root->getMainUI());
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(framesUntil([&] { return city->getScene() != nullptr; }));
  ASSERT_TRUE(tap(city, MainCityScene::kPalaceSprite));
  LordScene* page = nullptr;
  ASSERT_TRUE(framesUntil([&] { return (page = dynamic_cast<LordScene*>(root->getMainUI())) != nullptr; }));
  EXPECT_EQ(page->currentTab(), LORD_TAB_INFO);
  LordSceneInfo* info = page->infoPanel();
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(page->shownPanel(), info);

  // ---- 洗髓: a pill goes, the lord is the server's, the gains rise.
  const gs::TCustomHeroInfo before = clientLord();
  ASSERT_EQ(before.iWashCapsCount, held().stCustomHeroInfo.iWashCapsCount);
  ASSERT_GT(before.iWashCapsCount, 0);
  // The page shows the model's totals (the fates add to the record's
  // figures): the gains are of what it showed.
  const TLordParam& shown = ModelManager::sharedInstance()->getLordModel()->getLordParam();
  const int shownBefore[3] = {shown.iLeadTroopsValue, shown.iAttackValue, shown.iDefenseValue};
  ASSERT_TRUE(tap(info, LordSceneInfo::kWashSprite));
  ASSERT_TRUE(framesUntil([&] { return clientLord().iWashCapsCount == before.iWashCapsCount - 1; }));
  const gs::TCustomHeroInfo washed = held().stCustomHeroInfo;
  EXPECT_EQ(washed.iWashCapsCount, before.iWashCapsCount - 1);
  EXPECT_EQ(clientLord().iAttackValue, washed.iAttackValue);
  EXPECT_EQ(clientLord().iDefenseValue, washed.iDefenseValue);
  EXPECT_EQ(clientLord().iLeadTroopsValue, washed.iLeadTroopsValue);
  EXPECT_EQ(clientLord().sFateId, washed.sFateId);
  std::vector<int> gains;
  const int shownAfter[3] = {shown.iLeadTroopsValue, shown.iAttackValue, shown.iDefenseValue};
  for (int i = 0; i < 3; ++i)
    if (shownAfter[i] > shownBefore[i]) gains.push_back(shownAfter[i] - shownBefore[i]);
  ASSERT_NE(std::vector<int>(shownBefore, shownBefore + 3), std::vector<int>(shownAfter, shownAfter + 3));
  ASSERT_EQ(info->lastGains().size(), gains.size());
  for (size_t i = 0; i < gains.size(); ++i) {
    EXPECT_EQ(info->lastGains()[i].value, gains[i]) << i;
    EXPECT_FLOAT_EQ(info->lastGains()[i].delay, 0.6f * static_cast<float>(i)) << i;
  }
  EXPECT_EQ(info->attackText()->getString(), std::to_string(shown.iAttackValue));
  EXPECT_EQ(info->troopsText()->getString(), std::to_string(shown.iLeadTroopsValue));
  // The figures and their overlay go; the page takes taps again.
  ASSERT_TRUE(framesUntil([&] {
    Component* o = info->overlay();
    return !o || SystemManager::getRoot()->getComponentIndexOf(o) < 0;
  }));

  // ---- 缘分锁: the first fate locked with the one lock item.
  ASSERT_EQ(lordPlayHeld(clientItems(), zeltest::LordService::kFateLockItem), 1);
  ASSERT_TRUE(tap(info, LordSceneInfo::kFateLockSprite));
  auto* locks = popOf<LordFateLockScene>(SystemManager::getRoot());
  ASSERT_NE(locks, nullptr);
  const int fate = ModelManager::sharedInstance()->getLordModel()->lordParam().vecFateInfo.at(0).fateId;
  ASSERT_FALSE(locks->rowLocked(0));
  ASSERT_TRUE(tap(locks->lockButton(0)));
  ASSERT_TRUE(framesUntil([&] { return locks->rowLocked(0); }));
  EXPECT_EQ(clientLord().vecLockedFateId, (std::vector<int>{fate}));
  EXPECT_EQ(held().stCustomHeroInfo.vecLockedFateId, (std::vector<int>{fate}));
  EXPECT_EQ(lordPlayHeld(clientItems(), zeltest::LordService::kFateLockItem), 0);
  EXPECT_EQ(lordPlayHeld(held().vecItemInfo, zeltest::LordService::kFateLockItem), 0);
  EXPECT_EQ(std::string(locks->countItem()->getString()), "0");
  ASSERT_TRUE(tap(locks, LordFateLockScene::kCloseSprite));
  ASSERT_TRUE(framesUntil([&] { return popOf<LordFateLockScene>(SystemManager::getRoot()) == nullptr; }));

  // A second wash keeps the locked fate first, on both sides.
  ASSERT_TRUE(tap(info, LordSceneInfo::kWashSprite));
  ASSERT_TRUE(framesUntil([&] { return clientLord().iWashCapsCount == before.iWashCapsCount - 2; }));
  EXPECT_EQ(clientLord().sFateId, held().stCustomHeroInfo.sFateId);
  EXPECT_EQ(clientLord().sFateId.substr(0, clientLord().sFateId.find('|')), std::to_string(fate));
  ASSERT_TRUE(framesUntil([&] {
    Component* o = info->overlay();
    return !o || SystemManager::getRoot()->getComponentIndexOf(o) < 0;
  }));

  // ---- 技能: the skill in use, its dialog's 升级, the souls chosen, confirmed.
  ASSERT_TRUE(tap(page, LordScene::kSkillSprite));
  LordSceneSkill* skills = page->skillPanel();
  ASSERT_NE(skills, nullptr);
  ASSERT_EQ(page->shownPanel(), skills);
  ASSERT_TRUE(tap(skills->iconOf(kPlaySkillKey)));
  LordSceneSkillInfo* skillDialog = skills->openDialog();
  ASSERT_NE(skillDialog, nullptr);
  ASSERT_TRUE(tap(skillDialog, LordSceneSkillInfo::kUpgradeSprite));
  LordSceneSkillUpgrade* upgrade = nullptr;
  ASSERT_TRUE(framesUntil(
      [&] { return (upgrade = dynamic_cast<LordSceneSkillUpgrade*>(root->getMainUI())) != nullptr; }));
  ASSERT_TRUE(tap(upgrade, LordSceneSkillUpgrade::kSlotSprites[0]));
  SoulSelectScene* souls = nullptr;
  ASSERT_TRUE(
      framesUntil([&] { return (souls = dynamic_cast<SoulSelectScene*>(root->getMainUI())) != nullptr; }));
  const std::vector<SoulSelectItem*>& rows = souls->getRows();
  auto row = std::find_if(rows.begin(), rows.end(), [](SoulSelectItem* r) {
    return r->getSoul() && r->getSoul()->soulID == kPlaySoul;
  });
  ASSERT_NE(row, rows.end());
  (*row)->selectCallback((*row)->getEmptyMark(), nullptr);
  ASSERT_TRUE((*row)->isChecked());
  ASSERT_TRUE(tap(souls, SoulSelectScene::kOkSprite));
  ASSERT_TRUE(framesUntil([&] { return root->getMainUI() == upgrade; }));
  ASSERT_EQ(upgrade->soulsToSend().size(), 1u);
  EXPECT_EQ(upgrade->soulsToSend()[0].iCount, 12);
  ASSERT_TRUE(tap(upgrade, LordSceneSkillUpgrade::kConfirmSprite));
  ASSERT_TRUE(framesUntil([&] { return clientLord().mapCustSkill[kPlaySkillKey].iCustSkillLevel == 2; }));
  EXPECT_EQ(clientLord().mapCustSkill[kPlaySkillKey].iCustSkillProgress, 60);
  const gs::TCustSkill served = held().stCustomHeroInfo.mapCustSkill.at(kPlaySkillKey);
  EXPECT_EQ(served.iCustSkillLevel, 2);
  EXPECT_EQ(served.iCustSkillProgress, 60);
  EXPECT_EQ(lordPlaySouls(DataCenter::sharedDataCenter()->soulDataSource.getData().vecSoul, kPlaySoul), 0);
  EXPECT_EQ(lordPlaySouls(held().vecSoul, kPlaySoul), 0);
  // The other souls stay.
  EXPECT_EQ(lordPlaySouls(held().vecSoul, 10104), 11);
  // The upgrade's effect page, closed by a tap once it allows; 返回 then
  // leads back to the page, whose skills tab shows the new level.
  EvolveAnimation* effect = nullptr;
  ASSERT_TRUE(
      framesUntil([&] { return (effect = dynamic_cast<EvolveAnimation*>(root->getMainUI())) != nullptr; }));
  ASSERT_TRUE(framesUntil([&] { return effect->closeAllowed(); }));
  ASSERT_TRUE(tap(effect));
  ASSERT_TRUE(framesUntil([&] { return root->getMainUI() == upgrade; }));
  ASSERT_TRUE(tap(upgrade, LordSceneSkillUpgrade::kCancelSprite));
  ASSERT_TRUE(framesUntil([&] { return root->getMainUI() == page; }));
  ASSERT_NE(page->skillPanel()->levelOf(kPlaySkillKey), nullptr);
  EXPECT_STREQ(page->skillPanel()->levelOf(kPlaySkillKey)->getString(), "2");

  // ---- 官职: an empty open position, its picker, a hero, 任命.
  ASSERT_TRUE(tap(page, LordScene::kPositionSprite));
  auto* positionPage = dynamic_cast<LordScenePosition*>(page->positionPanel());
  ASSERT_NE(positionPage, nullptr);
  LordPositionModel* model = LordPositionModel::sharedModel();
  ASSERT_TRUE(framesUntil([&] { return model->getPositionHero(1) == kPlayRunHolder; }));
  ASSERT_EQ(model->getPositionHero(kPlayPosition), -1);
  ASSERT_TRUE(tap(positionPage->slot(kPlayPosition - 1)));
  LordScenePositionHeroSelect* picker = nullptr;
  ASSERT_TRUE(framesUntil(
      [&] { return (picker = dynamic_cast<LordScenePositionHeroSelect*>(root->getMainUI())) != nullptr; }));
  LordScenePositionHeroSelectItem* chosen = nullptr;
  for (LordScenePositionHeroSelectItem* r : picker->getRows())
    if (r->getHero() && r->getHero()->gHeroID != kPlayRunHolder) {
      chosen = r;
      break;
    }
  ASSERT_NE(chosen, nullptr);
  const int hero = chosen->getHero()->gHeroID;
  chosen->selectCallback(chosen->getEmptyMark(), nullptr);
  ASSERT_TRUE(tap(picker, LordScenePositionHeroSelect::kOkSprite));
  ASSERT_TRUE(framesUntil([&] { return model->getPositionHero(kPlayPosition) == hero; }));
  EXPECT_EQ(positions->position(kPlayPosition).iGHeroID, hero);
  EXPECT_EQ(positions->position(1).iGHeroID, kPlayRunHolder);
  const std::vector<int> buffs = {zeltest::LordPositionService::kFirstBuff + kPlayPosition,
                                  zeltest::LordPositionService::kSecondBuff + kPlayPosition};
  gs::TGameHeroInfo* mine = DataCenter::sharedDataCenter()->heroDataSource.findHero(hero);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(lordPlayGroup(mine->mapBuff), buffs);
  const gs::TGameLoginUserInfo served2 = held();
  auto theirs = std::find_if(served2.vecGameHerosInfo.begin(), served2.vecGameHerosInfo.end(),
                             [&](const gs::TGameHeroInfo& h) { return h.iID == hero; });
  ASSERT_NE(theirs, served2.vecGameHerosInfo.end());
  EXPECT_EQ(lordPlayGroup(theirs->mapBuff), buffs);
  // The card plays out; the slot shows its holder.
  ASSERT_TRUE(
      framesUntil([&] { return root->getMainUI() == page && positionPage->cardDialog() == nullptr; }));
  ASSERT_TRUE(framesUntil([&] { return positionPage->animatedSlot() < 0; }));
  ASSERT_NE(positionPage->slot(kPlayPosition - 1)->portrait(), nullptr);

  // ---- 后宫: 纳美人, then 赠送珠宝, one piece, 赠送.
  ASSERT_TRUE(tap(page, LordScene::kPalaceSprite));
  auto* palace = dynamic_cast<LordScenePalace*>(page->palacePanel());
  ASSERT_NE(palace, nullptr);
  ASSERT_TRUE(framesUntil([&] { return palace->pickButton() && palace->pickButton()->isVisible(); }));
  ASSERT_TRUE(tap(palace, LordScenePalace::kPickSprite));
  ASSERT_TRUE(framesUntil([&] { return palace->detail() != nullptr; }));
  LordHaremModel* beauties = LordHaremModel::sharedModel();
  ASSERT_NE(beauties->chosenBeauty(), nullptr);
  EXPECT_EQ(beauties->chosenBeautyId(), zeltest::LordHaremService::kBeauties[0].id);
  const int intimacy = beauties->chosenBeauty()->iIntimacy;
  EXPECT_EQ(intimacy, zeltest::LordHaremService::kStartIntimacy);
  const int jewels = lordPlayHeld(held().vecItemInfo, kPlayJewel);
  ASSERT_EQ(lordPlayHeld(clientItems(), kPlayJewel), jewels);
  ASSERT_TRUE(tap(palace->detail(), LordSceneBeautyDetail::kGiveSprite));
  auto* gifts = popOf<GiftSelecotrScene>(root);
  ASSERT_NE(gifts, nullptr);
  auto gift = std::find_if(gifts->rows().begin(), gifts->rows().end(),
                           [](GiftSelectorItem* r) { return r->itemId() == kPlayJewel; });
  ASSERT_NE(gift, gifts->rows().end());
  (*gift)->onSelectorClick(nullptr, nullptr);
  ASSERT_TRUE(tap(gifts, GiftSelecotrScene::kGiveSprite));
  ASSERT_TRUE(framesUntil([&] { return beauties->chosenBeauty()->iIntimacy == intimacy + 1; }));
  // The jewel went once, on both sides; the selector closed; the new hearts.
  EXPECT_EQ(lordPlayHeld(held().vecItemInfo, kPlayJewel), jewels - 1);
  EXPECT_EQ(lordPlayHeld(clientItems(), kPlayJewel), jewels - 1);
  EXPECT_EQ(harem->harems(std::time(nullptr)).vecBeauty[0].iIntimacy, intimacy + 1);
  ASSERT_TRUE(framesUntil([&] { return popOf<GiftSelecotrScene>(root) == nullptr; }));
  ASSERT_NE(palace->detail(), nullptr);
  EXPECT_EQ(palace->detail()->heart(0)->GetSubIndex(), LordSceneBeautyDetail::kHeartHalf);
}

}  // namespace
