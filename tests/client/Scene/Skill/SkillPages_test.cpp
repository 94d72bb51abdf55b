// The skills page, its rows, the material selection and the skill upgrade
// screen over the small hero world (tests/client/Scene/Heros/HeroWorld.h),
// without packages, with a skill formula script of the case: orders,
// wearers, the selection's limit, the upgrade's previews and its answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Skill/SkillScene.h"
#include "client/Scene/Skill/SkillSelItem.h"
#include "client/Scene/Skill/SkillSelScene.h"
#include "client/Scene/Skill/SkillUpgradeScene.h"
#include "client/Scene/Util/Toast.h"
#include "support/heros/HeroWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
namespace db = GameDBConfigProto;

std::string utf8(StringItem* s) {
  return s && s->getString() ? ZAduzev::G_CodeConverter::toUtf8(s->getString()) : std::string();
}

// Skill 40002 needs 30 experience at level 1, none at level 2 (a row the
// tables should not hold) and stops at level 3. The script's previews: level
// 3 and power 160.7 for any pick; its pick experience is the global pickExp.
const char* const kScript =
    "SkillFormular = {}\n"
    "pickExp = 0\n"
    "local skill = 0\n"
    "function SkillFormular.init(id) skill = id; return true end\n"
    "function SkillFormular.initPreview(id) return true end\n"
    "function SkillFormular.getSkillSword() return skill * 2 + 0.9 end\n"
    "function SkillFormular.getSkillSwordPreview() return 160.7 end\n"
    "function SkillFormular.getSkillLevelPreview() return 3 end\n"
    "function SkillFormular.calcSelectSkillTotalExp() return pickExp end\n";

class SkillPages : public ::testing::Test {
 protected:
  SkillPages() {
    using namespace ClientDataTable;
    zeltest::writeScript(world.tables.root() + "../Script/SkillFormular.lua", kScript,
                         zeltest::ScriptForm::kPlain);
    FormularHolder::destroyInstance();
    std::map<int, db::TSkill> rows;
    for (int level : {1, 2, 3}) {
      db::TSkill s;
      s.iID = 40002;
      s.iLevel = level;
      s.sName = "skill40002";
      s.iIcon = 2;
      s.iSkillExp = level == 1 ? 30 : level == 2 ? 0 : -1;
      s.iFinalSkill = level == 3 ? -1 : 0;
      rows[level] = s;
    }
    world.tables.writeIdFile<TDSkill>("skilllvl/", 40002, rows);
    DBSearcher::destroyInstance();
    // Loose skills besides the world's: 73 (40002, level 1) and 74 to 79.
    auto& skills = DataCenter::sharedDataCenter()->skillDataSource.getData().vecSkillSimpleInfo;
    for (int id = 74; id <= 79; ++id) {
      gs::TGameSkill s = skills[2];
      s.iID = id;
      s.iSkillID = 40003;
      s.stBattlePos = zeltest::heroworld::pos(-1, -1);
      skills.push_back(s);
    }
    skills[2].iEvolution = 10;
    skills[2].stBattlePos = zeltest::heroworld::pos(-1, -1);
    refresh();
  }
  ~SkillPages() override { Toast::destroyInstance(); }

  void refresh(ObserverParam* param = nullptr) {
    DataCenter::sharedDataCenter()->skillDataSource.notifyObservers(param);
  }
  void setSkill(int iId, int level, int evolution) {
    for (gs::TGameSkill& s : DataCenter::sharedDataCenter()->skillDataSource.getData().vecSkillSimpleInfo)
      if (s.iID == iId) {
        s.iLevel = level;
        s.iEvolution = evolution;
      }
  }
  static std::string toastText() {
    Toast* t = Toast::getInstance();
    return t && t->getTextItem() ? utf8(t->getTextItem()) : std::string();
  }
  static _TSkillPara* record(int iId) { return SkillModel::sharedModel()->searchSkillParaById(iId); }
  static _TSelectSkillInfo pickOf(std::vector<int> ids) {
    _TSelectSkillInfo pick;
    for (int id : ids) {
      pick.vecGID.push_back(id);
      pick.vecBaseInfo.push_back({40003, 1});
    }
    return pick;
  }
  static SkillSelItem* row(SkillSelScene& page, int iId) {
    for (SkillSelItem* r : page.rows())
      if (r->getInstanceId() == iId) return r;
    return nullptr;
  }
  // A tap on the row's box as it stands.
  static void tap(SkillSelItem* r) {
    ASSERT_NE(r, nullptr);
    r->itemActionForCheckBox(r->isChecked() ? r->getCheckedBox() : r->getUncheckedBox(), nullptr);
  }

  zeltest::HeroWorld world;
};

// The running client's wiring: the main screen's skill entry makes the page.
TEST_F(SkillPages, TheSkillEntryMakesThePageBestFirstWithWearers) {
  ASSERT_TRUE(MainPages::hasPage(ENTRY_SKILL));
  StudioWindow* made = MainPages::makePage(ENTRY_SKILL);
  auto* page = dynamic_cast<SkillScene*>(made);
  ASSERT_NE(page, nullptr);
  std::vector<int> ids;
  for (Component* c : page->getListWidget()->getList())
    ids.push_back(static_cast<SkillSelItem*>(c)->getInstanceId());
  // 71 (quality 3) first; then level 1 by skill id, higher first; equal ones keep no order.
  ASSERT_EQ(ids.size(), 9u);
  EXPECT_EQ(ids.front(), 71);
  for (SkillSelItem* r : page->rows()) {
    SCOPED_TRACE(r->getInstanceId());
    EXPECT_EQ(r->getType(), SKILL_ITEM_UPGRADE);
    EXPECT_NE(r->getUpgradeButton(), nullptr);
    EXPECT_EQ(r->getCheckedBox(), nullptr);
    const bool worn = r->getInstanceId() == 71 || r->getInstanceId() == 72;
    EXPECT_EQ(r->getUserText() != nullptr, worn);
    EXPECT_EQ(r->getRecord()->pWin, page);
  }
  delete made;
}

TEST_F(SkillPages, AnEmptyListHasNoRowsAndNoEntryAnimation) {
  DataCenter::sharedDataCenter()->skillDataSource.getData().vecSkillSimpleInfo.clear();
  refresh();
  SkillScene page;
  EXPECT_TRUE(page.rows().empty());
  EXPECT_TRUE(page.getListWidget()->empty());
  page.excuteListAction();
  EXPECT_FALSE(page.getListWidget()->hasRunActions());
}

TEST_F(SkillPages, ANotificationRebuildsTheRows) {
  SkillScene page;
  ASSERT_EQ(page.rows().size(), 9u);
  DataCenter::sharedDataCenter()->skillDataSource.getData().vecSkillSimpleInfo.pop_back();
  refresh();
  EXPECT_EQ(page.rows().size(), 8u);
  for (SkillSelItem* r : page.rows()) EXPECT_EQ(r->getRecord(), record(r->getInstanceId()));
}

// ---- the selection ----

TEST_F(SkillPages, TheSelectionListsAllButTheTargetWeakestFirst) {
  SkillSelScene page({}, {73}, 5);
  page.initSelectList();
  std::vector<int> ids;
  for (SkillSelItem* r : page.rows()) ids.push_back(r->getInstanceId());
  // Quality 0 level 1: 72 (40002), then 74 to 79 (40003) in the model's order; 71 (quality 3) last.
  EXPECT_EQ(ids, (std::vector<int>{72, 74, 75, 76, 77, 78, 79, 71}));
  for (SkillSelItem* r : page.rows()) EXPECT_EQ(r->getType(), SKILL_ITEM_CHECK);
}

TEST_F(SkillPages, TheSelectionStopsAtItsLimit) {
  SkillSelScene page({}, {73}, 5);
  page.initSelectList();
  for (int id : {74, 75, 76, 77, 78}) tap(row(page, id));
  EXPECT_EQ(page.checkedCount(), 5);
  EXPECT_TRUE(toastText().empty());
  tap(row(page, 79));
  EXPECT_EQ(toastText(), "技能选择数量已经达到最大值");
  EXPECT_FALSE(row(page, 79)->isChecked());
  EXPECT_FALSE(row(page, 79)->getCheckedBox()->isVisible());
  EXPECT_EQ(page.checkedCount(), 5);
  // Unchecking one makes room again.
  tap(row(page, 74));
  EXPECT_EQ(page.checkedCount(), 4);
  tap(row(page, 79));
  EXPECT_TRUE(row(page, 79)->isChecked());
  EXPECT_EQ(page.checkedCount(), 5);
}

TEST_F(SkillPages, CarriedSkillsNeverCheckAndRowsWithoutACallbackNeverStay) {
  SkillSelScene page({}, {73}, 5);
  page.initSelectList();
  for (int carried : {71, 72}) {
    SCOPED_TRACE(carried);
    Toast::destroyInstance();
    tap(row(page, carried));
    EXPECT_EQ(toastText(), "主公请注意，这件技能已佩戴上阵！");
    EXPECT_FALSE(row(page, carried)->isChecked());
  }
  EXPECT_EQ(page.checkedCount(), 0);
  SkillSelItem loose(SKILL_ITEM_CHECK, nullptr);
  loose.setSkillItemData(record(74));
  tap(&loose);
  EXPECT_FALSE(loose.isChecked());
}

struct Confirmed : Component {
  void take(Component*, void* selection) {
    ++calls;
    if (selection) got = *static_cast<_TSelectSkillInfo*>(selection);
  }
  int calls = 0;
  _TSelectSkillInfo got;
};

TEST_F(SkillPages, TheConfirmationHandsOverTheCheckedSkills) {
  // 999 is no longer owned: it counts, though no row shows it.
  SkillSelScene page({75, 999}, {73}, 5);
  page.initSelectList();
  EXPECT_EQ(page.checkedCount(), 2);
  EXPECT_TRUE(row(page, 75)->isChecked());
  Confirmed owner;
  page.setOkNotify(&owner, static_cast<SkillSelScene::OkCallback>(&Confirmed::take));
  tap(row(page, 78));
  page.checkItemSelectState();
  ASSERT_EQ(owner.calls, 1);
  EXPECT_EQ(owner.got.vecGID, (std::vector<int>{75, 78}));
  ASSERT_EQ(owner.got.vecBaseInfo.size(), 2u);
  EXPECT_EQ(owner.got.vecBaseInfo[1].iSkillID, 40003);
  EXPECT_EQ(owner.got.vecBaseInfo[1].iLevel, 1);
  tap(row(page, 75));
  tap(row(page, 78));
  page.checkItemSelectState();
  EXPECT_TRUE(owner.got.vecGID.empty());
  EXPECT_TRUE(owner.got.vecBaseInfo.empty());
}

// ---- the upgrade ----

TEST_F(SkillPages, TheUpgradePreviewsGainsAndCapsTheBar) {
  world.lua.run("pickExp = 45");
  SkillUpgradeScene page(record(73));
  EXPECT_EQ(utf8(page.levelText()), "1");
  EXPECT_EQ(utf8(page.powerText()), "146");  // 73 x 2 + 0.9, cut
  EXPECT_EQ(utf8(page.expText()), "技能经验：10/30");
  EXPECT_EQ(page.levelGainText(), nullptr);
  _TSelectSkillInfo pick = pickOf({74, 75});
  page.okSelNotify(nullptr, &pick);
  EXPECT_EQ(utf8(page.levelGainText()), " +2");
  EXPECT_EQ(utf8(page.powerGainText()), " +14");
  EXPECT_EQ(utf8(page.pickExpText()), "共提供45点经验");
  // 10 + 45 of 30: a full bar, the whole sum in the text.
  EXPECT_FLOAT_EQ(page.getProgressPreviewPercent(), 1.0f);
  EXPECT_EQ(utf8(page.expText()), "技能经验：55/30");
  EXPECT_EQ(page.materialIcons().size(), 2u);
  // A confirmation with nothing checked clears the preview.
  _TSelectSkillInfo none;
  page.okSelNotify(nullptr, &none);
  EXPECT_EQ(page.levelGainText(), nullptr);
  EXPECT_EQ(page.powerGainText(), nullptr);
  EXPECT_EQ(page.pickExpText(), nullptr);
  EXPECT_EQ(utf8(page.expText()), "技能经验：10/30");
  EXPECT_TRUE(page.materialIcons().empty());
}

TEST_F(SkillPages, PreviewsNeverDivideByZeroOrByTheTopLevelsMark) {
  world.lua.run("pickExp = 45");
  struct Case {
    const char* name;
    int level;
    const char* text;
    const char* toast;
  } cases[] = {{"a level needing nothing", 2, "技能经验：55/0", ""},
               {"the top level", 3, "技能经验：10/0", "技能已经强化到最高等级！！！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toast::destroyInstance();
    setSkill(73, c.level, 10);
    refresh();
    SkillUpgradeScene page(record(73));
    ASSERT_NE(page.currentBar(), nullptr);
    EXPECT_EQ(page.currentBar()->getProgress(), 0);
    EXPECT_EQ(utf8(page.expText()), "技能经验：10/0");
    _TSelectSkillInfo pick = pickOf({74});
    page.okSelNotify(nullptr, &pick);
    EXPECT_EQ(toastText(), c.toast);
    EXPECT_FLOAT_EQ(page.getProgressPreviewPercent(), 0.0f);
    ASSERT_NE(page.previewBar(), nullptr);
    EXPECT_GE(page.previewBar()->getProgress(), 0);
    EXPECT_EQ(utf8(page.expText()), c.text);
  }
}

TEST_F(SkillPages, TheUpgradeKeepsAtMostFiveMaterialsAndSkipsSkillsGone) {
  SkillUpgradeScene page(record(73));
  _TSelectSkillInfo pick = pickOf({74, 999, 75, 76, 77, 78, 79});
  page.okSelNotify(nullptr, &pick);
  EXPECT_EQ(page.pick().vecGID.size(), 7u);
  EXPECT_EQ(page.materialIcons().size(), 5u);
}

TEST_F(SkillPages, EvolvingNeedsAPickAndTheAnswerRefreshesTheScreen) {
  SkillUpgradeScene page(record(73));
  EXPECT_EQ(page.itemActionForBtn(nullptr, nullptr), false);  // not one of its buttons
  _TSelectSkillInfo none;
  page.okSelNotify(nullptr, &none);
  EXPECT_TRUE(page.pick().vecGID.empty());
  // Other notices change nothing; the evolution's refreshes the target.
  _TSelectSkillInfo pick = pickOf({74, 75});
  page.okSelNotify(nullptr, &pick);
  setSkill(73, 2, 5);
  ObserverParam other;
  other.id = 1;
  refresh(&other);
  EXPECT_EQ(page.current().skillLevel, 1);
  EXPECT_EQ(page.pick().vecGID.size(), 2u);
  ObserverParam evolved;
  evolved.id = SkillModel::kNotifyEvolved;
  evolved.bUpdateAll = true;
  refresh(&evolved);
  EXPECT_EQ(page.current().skillLevel, 2);
  EXPECT_EQ(page.current().iEvolution, 5);
  EXPECT_EQ(page.opening().skillLevel, 1);
  EXPECT_TRUE(page.pick().vecGID.empty());
  EXPECT_TRUE(page.materialIcons().empty());
  EXPECT_EQ(utf8(page.levelText()), "2");
  // A confirmation whose target is gone.
  auto& skills = DataCenter::sharedDataCenter()->skillDataSource.getData().vecSkillSimpleInfo;
  skills.erase(skills.begin() + 2);
  refresh(&evolved);
  EXPECT_EQ(toastText(), "进化失败!");
  EXPECT_EQ(page.current().skillLevel, 2);
}

TEST(SkillUpgradePower, WrittenAsAFloatsDefaultForm) {
  EXPECT_EQ(SkillUpgradeScene::powerString(146.0f), "146");
  EXPECT_EQ(SkillUpgradeScene::powerString(12.5f), "12.5");
  EXPECT_EQ(SkillUpgradeScene::powerString(1234567.0f), "1.23457e+06");
}

}  // namespace
}  // namespace zelframe
