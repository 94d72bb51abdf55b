// The equipment screens' own rules over the small equipment world
// (EquipWorld.h), without packages: orders, ticks and prices, the upgrade
// targets and costs against the tables, the evolution previews and the
// fragment rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/Equipment/EquipDebrisItem.h"
#include "client/Scene/Equipment/EquipEvolveScene.h"
#include "client/Scene/Equipment/EquipItem.h"
#include "client/Scene/Equipment/EquipScene.h"
#include "client/Scene/Equipment/EquipSelectScene.h"
#include "client/Scene/Equipment/EquipUpgradeScene.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/Util/Toast.h"
#include "tests/client/Scene/Equipment/EquipWorld.h"
#include "tests/support/screens/DeletingObserver.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;

std::string utf8(StringItem* s) {
  return s && s->getString() ? ZAduzev::G_CodeConverter::toUtf8(s->getString()) : std::string();
}

class EquipScreens : public ::testing::Test {
 protected:
  void TearDown() override { Toast::destroyInstance(); }
  std::string toastText() {
    Toast* t = Toast::getInstance();
    return t->getTextItem() ? utf8(t->getTextItem()) : std::string();
  }
  EquipModel* equips() { return EquipModel::sharedModel(); }
  _TEquipmentPara* piece(int id) { return equips()->searchEquipParaById(id); }
  template <typename Row>
  static std::vector<int> idsOf(List* list) {
    std::vector<int> ids;
    for (Component* c : list->getList()) {
      if (auto* e = dynamic_cast<EquipItem*>(c)) ids.push_back(e->getInstanceId());
      if (auto* d = dynamic_cast<EquipDebrisItem*>(c)) ids.push_back(d->getDebrisId());
    }
    return ids;
  }
  void tick(EquipSelectScene& page, int id) {
    for (EquipItem* row : page.rows())
      if (row->getInstanceId() == id)
        row->onCheckClick(row->isChecked() ? row->getCheckedBox() : row->getUncheckedBox(), nullptr);
  }
  bool ticked(EquipSelectScene& page, int id) {
    for (EquipItem* row : page.rows())
      if (row->getInstanceId() == id) return row->isChecked();
    return false;
  }

  zeltest::EquipWorld world;
};

// Swords 61 (level 1), 63 (level 1) and 64 (level 3), all of quality 2 and
// rank 0; the robe 62 is armour; a charm of type 5 is special.
TEST_F(EquipScreens, ThePageListsBestFirstOnTheTabOfTheType) {
  using namespace zeltest::heroworld;
  db::TEquip charm;
  charm.iID = 502;
  charm.sName = "charm";
  charm.iType = 5;
  db::TEquip sword = *DBSearcher::sharedInstance()->searchEquip(500);
  db::TEquip robe = *DBSearcher::sharedInstance()->searchEquip(501);
  world.tables.writeRangeFile<ClientDataTable::TDEquip>("equip/", 1, 999,
                                                        {{500, sword}, {501, robe}, {502, charm}});
  DBSearcher::destroyInstance();
  gs::TEquipmentInfo e66 = DataCenter::sharedDataCenter()->equipDataSource.getData().vecEquipSimpleInfo[2];
  e66.iID = 66;
  e66.iEquipId = 502;
  DataCenter::sharedDataCenter()->equipDataSource.getData().vecEquipSimpleInfo.push_back(e66);
  DataCenter::sharedDataCenter()->equipDataSource.notifyObservers(nullptr);

  EquipScene page;
  EXPECT_EQ(idsOf<EquipItem>(page.list(EquipScene::TAB_ATTACK)), (std::vector<int>{64, 61, 63}));
  page.selectTab(EquipScene::TAB_DEFENCE);
  EXPECT_EQ(idsOf<EquipItem>(page.list(EquipScene::TAB_DEFENCE)), std::vector<int>{62});
  page.selectTab(EquipScene::TAB_SPECIAL);
  EXPECT_EQ(idsOf<EquipItem>(page.list(EquipScene::TAB_SPECIAL)), std::vector<int>{66});
  EXPECT_TRUE(page.list(EquipScene::TAB_ATTACK)->empty());
  // Composable first (701 of quality 3, then 700 of quality 1), then 703;
  // 702 composes nothing known and has no row.
  page.selectTab(EquipScene::TAB_DEBRIS);
  EXPECT_EQ(idsOf<EquipDebrisItem>(page.list(EquipScene::TAB_DEBRIS)), (std::vector<int>{701, 700, 703}));
  EXPECT_EQ(page.currentTab(), EquipScene::TAB_DEBRIS);
}

TEST_F(EquipScreens, AnUpgradeNoticeChangesTheRowInPlaceAndATabSwitchSortsAgain) {
  EquipScene page;
  gs::TEquipmentInfo raised = DataCenter::sharedDataCenter()->equipDataSource.getData().vecEquipSimpleInfo[2];
  raised.iEquipLevel = 5;  // 63 above 64
  EquipUpgradeNotice notice;
  notice.list = {raised};
  ObserverParam param;
  param.id = EquipModel::kNotifyUpgraded;
  param.updateData = &notice;
  DataCenter::sharedDataCenter()->equipDataSource.updateData(notice.list, true, &param);
  param.updateData = nullptr;
  EXPECT_EQ(idsOf<EquipItem>(page.list(EquipScene::TAB_ATTACK)), (std::vector<int>{64, 61, 63}));
  EquipItem* row = nullptr;
  for (EquipItem* r : page.rows(EquipScene::TAB_ATTACK))
    if (r->getInstanceId() == 63) row = r;
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->getIcon()->getLevel(), 5);
  // Above the player's level 4: the button cannot be tapped.
  EXPECT_FALSE(row->getUpgradeButton()->isFocusable());
  page.selectTab(EquipScene::TAB_ATTACK);
  EXPECT_EQ(idsOf<EquipItem>(page.list(EquipScene::TAB_ATTACK)), (std::vector<int>{63, 64, 61}));
}

TEST_F(EquipScreens, ConfirmingAnEmptySaleAsksForPieces) {
  EquipScene page;
  std::vector<int> none;
  page.okSelNotify(nullptr, &none);
  EXPECT_EQ(toastText(), "请选择待出售的装备！");
  // Worn pieces (61 and 62) are not offered.
  EXPECT_EQ(page.getExcludeUsingEquip(), (std::vector<int>{61, 62}));
}

// 10 (base) x 1.5 (level) x 0.86 (rank 0) = 12.9 each: 12 shown and added.
TEST_F(EquipScreens, TheSellPageAddsUpTheTickedPrices) {
  EquipSellScene page(-1, {}, {61, 62}, 100);
  page.initSelectList();
  ASSERT_EQ(page.rows().size(), 2u);
  EXPECT_EQ(page.rows()[0]->getSellPrice(), 12);
  EXPECT_EQ(utf8(page.rows()[0]->getPriceText()), "12");
  tick(page, 63);
  tick(page, 64);
  auto texts = [&] {
    std::vector<std::string> t;
    for (int i = 0; i < EquipSellScene::kTextCount; ++i) t.push_back(utf8(page.text(i)));
    return t;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"已选", "2", "个", "售出总价：", "24"}));
  tick(page, 63);
  EXPECT_EQ(texts(), (std::vector<std::string>{"已选", "1", "个", "售出总价：", "12"}));
  page.checkItemSelectState();
  EXPECT_EQ(page.checkedIds(), std::vector<int>{64});
}

TEST_F(EquipScreens, ThePickerKeepsItsLimitFilterAndExclusions) {
  EquipSelectScene page(500, {}, {61}, 1, true);
  page.initSelectList();
  std::vector<int> listed;
  for (EquipItem* r : page.rows()) listed.push_back(r->getInstanceId());
  EXPECT_EQ(listed, (std::vector<int>{63, 64}));  // lower level first; the robe and 61 are not listed
  tick(page, 63);
  tick(page, 64);
  EXPECT_TRUE(ticked(page, 63));
  EXPECT_FALSE(ticked(page, 64));
  EXPECT_EQ(toastText(), "装备选择数量已经达到最大值");
  tick(page, 63);
  tick(page, 64);
  EXPECT_TRUE(ticked(page, 64));
  EXPECT_EQ(page.tickedCount(), 1);
}

TEST_F(EquipScreens, AWornPieceCannotBeTicked) {
  struct Owner : Component {
    bool called = false;
    bool take(void*) {
      called = true;
      return true;
    }
  } owner;
  EquipItem row(piece(61), nullptr, EQUIP_ITEM_SELECT);
  row.setNotify(&owner, static_cast<EquipItem::SelectCallback>(&Owner::take));
  row.onCheckClick(row.getUncheckedBox(), nullptr);
  EXPECT_FALSE(row.isChecked());
  EXPECT_FALSE(owner.called);
  EXPECT_EQ(toastText(), "主公请注意，这件装备已佩戴上阵！");
}

// Piece 63 at level 1; steps from level L cost 100 x L; the player stands
// at level 4 with 250 silver; the top row is 5.
TEST_F(EquipScreens, UpgradeTargetsAndCostsFollowTheTables) {
  struct Case {
    const char* name;
    int silver;
    _BlockPos pos;
    int target;
    float cost;
    const char* costText;
    const char* gain;
    bool greyed;
  };
  for (const Case& c :
       {Case{"one level", 250, BLOCK_LEFT, 2, 100, "100", "+1", false},
        Case{"to the top, the silver stops it", 250, BLOCK_RIGHT, 2, 100, "100", "+1", false},
        Case{"to the top, the player's level stops it", 100000, BLOCK_RIGHT, 5, 1000, "1000", "+4", false},
        Case{"one level not affordable", 50, BLOCK_LEFT, 2, 100, "100", "+1", true}}) {
    SCOPED_TRACE(c.name);
    world.setSilver(c.silver);
    EquipUpgradeScene screen(piece(63));
    screen.setUpgradeLevel(c.pos, false);
    EXPECT_EQ(screen.targetLevel(), c.target);
    EXPECT_EQ(screen.cost(), c.cost);
    EXPECT_EQ(utf8(screen.costText()), c.costText);
    EXPECT_EQ(utf8(screen.levelGainText()), c.gain);
    EXPECT_EQ(screen.checkEquipIsCanUpgrade(false), c.greyed ? 0 : 1);
  }
}

TEST_F(EquipScreens, UpgradeScreenTellsTheTopLevelAtOnce) {
  _TEquipmentPara top = *piece(63);
  top.equipLevel = 5;
  _TEquipmentPara* p = &top;
  EquipUpgradeScene screen(p);
  EXPECT_EQ(toastText(), "装备已经进化到最高等级！！！");
  EXPECT_EQ(screen.checkEquipIsCanUpgrade(false), 0);
  EXPECT_EQ(utf8(screen.levelGainText()), "");
}

TEST_F(EquipScreens, UpgradeAnimationTitlesTheCriticalUpgrade) {
  for (int crit : {0, 1}) {
    UpgradeAnimation* dialog = UpgradeAnimation::create();
    dialog->setPara(crit, 0);
    EXPECT_EQ(dialog->number(), nullptr);  // no levels, no number
    EXPECT_FALSE(dialog->closeAllowed());
    dialog->onCloseCallBack();
    EXPECT_TRUE(dialog->closeAllowed());
    delete dialog;
  }
}

// Rank 0 needs 4 points; the pick is worth EquipPoints.
TEST_F(EquipScreens, EvolutionPreviewsCapTheBarButNotTheText) {
  EquipEvolveScene screen(piece(61));
  std::vector<int> picked{63};
  world.lua.run("EquipPoints = 2");
  screen.okSelNotify(nullptr, &picked);
  EXPECT_FLOAT_EQ(screen.getProgressPreviewPercent(), 0.5f);
  EXPECT_EQ(utf8(screen.progressText()), "进阶度：2/4");
  EXPECT_EQ(utf8(screen.pointsText()), "本次进阶可提高2点进阶度");
  EXPECT_EQ(utf8(screen.gainText()), " +10");
  EXPECT_EQ(screen.icon()->getRank(), 1);  // the previewed rank
  EXPECT_EQ(screen.selectionIcons().size(), 1u);
  world.lua.run("EquipPoints = 6");
  screen.okSelNotify(nullptr, &picked);
  EXPECT_FLOAT_EQ(screen.getProgressPreviewPercent(), 1.0f);
  EXPECT_EQ(utf8(screen.progressText()), "进阶度：6/4");
}

TEST_F(EquipScreens, EvolutionWithNothingPickedSendsNothing) {
  EquipEvolveScene screen(piece(61));
  CSprite evolve(nullptr);
  // Without the package the screen has no button: the handler refuses others.
  EXPECT_FALSE(screen.itemActionForBtn(&evolve, nullptr));
  EXPECT_TRUE(screen.selected().empty());
}

// A piece no other piece of its kind could feed: its material slot says so
// and opens no empty picker.
TEST_F(EquipScreens, PickingMaterialWithNoneHeldSaysWhy) {
  _TEquipmentPara lone = *piece(61);
  lone.equipId = 99999;
  EquipEvolveScene screen(&lone);
  screen.showSelectPage();
  EXPECT_EQ(toastText(), EquipEvolveScene::kNoMaterial);
}

TEST_F(EquipScreens, ARankThatNeedsNoPointsShowsAnEmptyBar) {
  _TEquipmentPara ranked = *piece(61);
  ranked.iEvolutionLevel = 1;
  ranked.iEvolution = 3;
  EquipEvolveScene screen(&ranked);
  ASSERT_NE(screen.currentBar(), nullptr);
  EXPECT_EQ(screen.currentBar()->getProgress(), 0);
  EXPECT_EQ(screen.getProgressPreviewPercent(), 0.0f);
  // The top rank shows no bar at all.
  ranked.iEvolutionLevel = 2;
  EquipEvolveScene top(&ranked);
  EXPECT_EQ(top.currentBar(), nullptr);
  EXPECT_EQ(top.progressText(), nullptr);
}

TEST_F(EquipScreens, AnEffectWithoutItsCombinerGoesBackAtOnce) {
  EvolveAnimation* page = EvolveAnimation::create();
  page->setIconAndBackComponent(new Component(), new Component());
  page->showEvolveAnimation();
  EXPECT_TRUE(page->closeAllowed());
  ASSERT_NE(page->container(), nullptr);
  delete page;
}

TEST_F(EquipScreens, FragmentRowsComposeFromTheNeededCount) {
  struct Case {
    int id, held;
    bool row, button;
  };
  for (const Case& c : {Case{700, 3, true, true}, Case{700, 2, true, false}, Case{701, 0, true, true},
                        Case{702, 9, false, false}, Case{799, 9, false, false}}) {
    SCOPED_TRACE(c.id * 100 + c.held);
    std::unique_ptr<EquipDebrisItem> item(EquipDebrisItem::create(zeltest::EquipWorld::debris(c.id, c.held)));
    ASSERT_EQ(item != nullptr, c.row);
    if (!item) continue;
    EXPECT_EQ(item->composeButton() != nullptr, c.button);
    EXPECT_EQ(item->canCompose(), c.button ? 1 : 0);
  }
  std::unique_ptr<EquipDebrisItem> item(EquipDebrisItem::create(zeltest::EquipWorld::debris(700, 3)));
  EXPECT_EQ(utf8(item->countText()), "积累3个可合成");
  // The effect's piece is keyed by the row's icon id (50), not its id (500).
  std::unique_ptr<EquipIcon> made(item->makeComposedIcon());
  EXPECT_EQ(made->getIconId(), 50);
}

using Remover = zeltest::DeletingObserver;

TEST_F(EquipScreens, ThePageDeletedInsideANoticeOfEitherSourceLeavesBothUnobserved) {
  Observable* debris = &DataCenter::sharedDataCenter()->equipDebrisDataSource;
  for (Observable* told : {static_cast<Observable*>(equips()), debris}) {
    SCOPED_TRACE(told == debris ? "debris notice" : "equipment notice");
    Remover remover, after;
    told->addObserver(&remover);
    auto* page = new EquipScene();
    told->addObserver(&after);
    ASSERT_TRUE(equips()->isObserverExist(page));
    ASSERT_TRUE(debris->isObserverExist(page));
    remover.victim = page;
    told->notifyObservers(nullptr);
    EXPECT_EQ(remover.victim, nullptr);
    EXPECT_EQ(after.told, 1);
    EXPECT_FALSE(equips()->isObserverExist(page));
    EXPECT_FALSE(debris->isObserverExist(page));
    told->removeObserver(&remover);
    told->removeObserver(&after);
  }
}

}  // namespace
}  // namespace zelframe
