// The formation screen's drawer over the demo login: which records each list
// takes, their order (destinies first, then the strongest), the marks of an
// item, what the action button puts where, and the hints of empty lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/GroupScene/GroupScene.h"
#include "client/Scene/GroupScene/GroupSceneHooks.h"
#include "client/Scene/GroupScene/IconListPanel.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Skill/SkillModel.h"
#include "tools/screens/Stage.h"

namespace {

using namespace zelframe;

std::string utf8(const char* gbk) { return gbk ? ZAduzev::G_CodeConverter::toUtf8(gbk) : std::string(); }

class IconListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    std::string error;
    ASSERT_TRUE(screens::renderScreen("formation", stage, &error)) << error;
    realDetail = groupSceneHooks().showDetailScene;
    groupSceneHooks().showDetailScene = [this](Component*, int id, int kind) {
      details.push_back({id, kind});
    };
    scene = dynamic_cast<GroupScene*>(stage.system().getComponent(0));
    ASSERT_NE(scene, nullptr);
    model = GroupModel::sharedModel();
    ASSERT_NE(model, nullptr);
  }
  void TearDown() override {
    groupSceneHooks().showDetailScene = realDetail;
    // What the screen queued for deletion goes in a frame, while the stage lives.
    stage.frames(1);
  }

  IconListPanel* open(int kind) {
    scene->showListPanel(kind);
    return scene->getListPanel();
  }
  std::string hint() {
    IconListPanel* p = scene->getListPanel();
    return p && p->getHintLine() ? utf8(p->getHintLine()->getString()) : std::string("<none>");
  }
  // The first occupied place that is not the lord's.
  GroupItemModel* heroPlace() {
    for (GroupItemModel* r : model->getGroupInfo())
      if (r->gHeroId != 1) return r;
    return nullptr;
  }
  opoint emptyPlace() {
    for (int row = 0; row < GroupModel::kRows; ++row)
      for (int col = 0; col < GroupModel::kColumns; ++col)
        if (!model->findGroupItemModel(row, col)) return opoint(row, col);
    return opoint(-1, -1);
  }
  static bool visible(CSprite* s) { return s && s->isVisible(); }

  screens::Stage stage;
  GroupScene* scene = nullptr;
  GroupModel* model = nullptr;
  std::vector<std::pair<int, int>> details;  // (id, detail kind)
  std::function<void(Component*, int, int)> realDetail;
};

// The item lists of pieces and skills -------------------------------------

// What a list should hold, read from the models by the list's own rule.
struct Expected {
  int id, tableId, value;
  std::string name;
  std::vector<int> keys;  // the order's keys, each larger first
};

struct ListCase {
  const char* label;
  int list;
  int kind;
  int attributeKind;
  const char* emptyHint;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.label; }

class ItemLists : public IconListTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  std::vector<Expected> expected() {
    std::vector<Expected> out;
    const ListCase& c = GetParam();
    if (c.kind == EQUIP_TYPE_SKILL) {
      GroupItemModel* cur = model->getCurGroupItemModel();
      if (!cur) return out;
      for (_TSkillPara* s : SkillModel::sharedModel()->getSkillParaInfoList())
        if (s->iClass == -1 || s->iClass == cur->profession)
          out.push_back(
              {s->iId, s->skillId, s->fSword, s->skillName, {s->quality, s->skillLevel, s->skillId}});
      return out;
    }
    for (_TEquipmentPara* e : *EquipModel::sharedModel()->getEquipParaInfoList()) {
      if (e->equipType != c.kind) continue;
      const int value = c.kind == 0 ? e->equipAttack : c.kind == 1 ? e->equipDefense : e->equipHP;
      out.push_back({e->iID,
                     e->equipId,
                     value,
                     e->equipName,
                     {e->quality, e->iEvolutionLevel, e->equipLevel, e->equipId}});
    }
    return out;
  }
};

TEST_P(ItemLists, HoldTheirRecordsDestiniesFirstThenTheStrongest) {
  const ListCase& c = GetParam();
  // The place where most of the list's records meet a destiny (a hero's,
  // whose profession filters the skills), so that the destinies move some.
  GroupItemModel* place = heroPlace();
  ASSERT_NE(place, nullptr);
  opoint best = place->pos;
  size_t most = 0;
  for (GroupItemModel* r : model->getGroupInfo()) {
    const opoint at = r->pos;
    model->setCurGroupItemPos(at);
    size_t n = 0;
    for (const Expected& e : expected()) n += model->hasDestiny(e.tableId, c.kind);
    if (n > most) {
      most = n;
      best = at;
    }
  }
  model->setCurGroupItemPos(best);
  stage.frames(1);
  const std::vector<Expected> want = expected();
  IconListPanel* panel = open(c.list);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getListKind(), c.list);
  const std::vector<IconListItem*> items = panel->items();
  ASSERT_EQ(items.size(), want.size());
  EXPECT_EQ(hint(), want.empty() ? c.emptyHint : "");
  std::vector<std::pair<bool, std::vector<int>>> shown;
  for (IconListItem* item : items) {
    auto it = std::find_if(want.begin(), want.end(), [&](const Expected& e) { return e.id == item->id; });
    ASSERT_NE(it, want.end()) << "item " << item->id << " is not one of the list's records";
    EXPECT_EQ(item->kind, c.kind);
    EXPECT_EQ(item->tableId, it->tableId);
    EXPECT_EQ(item->value, it->value);
    EXPECT_EQ(item->name, it->name);
    EXPECT_EQ(item->attributeKind, c.attributeKind);
    const bool destiny = model->hasDestiny(it->tableId, c.kind);
    EXPECT_EQ(visible(item->destinyMark), destiny) << item->id;
    shown.push_back({destiny, it->keys});
  }
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_FALSE(!shown[i - 1].first && shown[i].first) << "a destiny item after one without, at " << i;
    if (shown[i - 1].first == shown[i].first) {
      EXPECT_GE(shown[i - 1].second, shown[i].second) << "at " << i;
    }
  }
}

TEST_P(ItemLists, MarkTheCurrentPlacesItemAndHeadEveryWornOneWithItsWearer) {
  const ListCase& c = GetParam();
  GroupItemModel* cur = model->getCurGroupItemModel();
  ASSERT_NE(cur, nullptr);
  IconListPanel* panel = open(c.list);
  ASSERT_NE(panel, nullptr);
  auto held = [&](GroupItemModel* r, int id) {
    switch (c.kind) {
      case EQUIP_TYPE_WEAPON: return r->weaponInfo && r->weaponInfo->iID == id;
      case EQUIP_TYPE_ARMOR: return r->armorInfo && r->armorInfo->iID == id;
      case EQUIP_TYPE_SPECIAL: return r->specialInfo && r->specialInfo->iID == id;
      default: return r->skillInfo && r->skillInfo->iId == id;
    }
  };
  for (IconListItem* item : panel->items()) {
    bool worn = false;
    for (GroupItemModel* r : model->getGroupInfo()) worn = worn || held(r, item->id);
    EXPECT_EQ(visible(item->onFormationMark), held(cur, item->id)) << item->id;
    EXPECT_EQ(item->wearerHead != nullptr, worn) << item->id;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drawer, ItemLists,
    ::testing::Values(
        ListCase{"weapons", IconListPanel::LIST_WEAPONS, EQUIP_TYPE_WEAPON, 0, "没有可装备武器"},
        ListCase{"armour", IconListPanel::LIST_ARMOR, EQUIP_TYPE_ARMOR, 1, "没有可装备防具"},
        ListCase{"special", IconListPanel::LIST_SPECIAL, EQUIP_TYPE_SPECIAL, 2, "没有可装备配件"},
        ListCase{"skills", IconListPanel::LIST_SKILLS, EQUIP_TYPE_SKILL, 0, "没有可装备技能"}));

TEST_F(IconListTest, WeaponsMeetingADestinyComeBeforeStrongerOnes) {
  // The demo's general 101 has a destiny with equipment 500, its weakest
  // weapon: the three pieces of it lead, the strongest weapon follows.
  GroupItemModel* place = nullptr;
  for (GroupItemModel* r : model->getGroupInfo())
    if (r->heroId == 101) place = r;
  ASSERT_NE(place, nullptr);
  model->setCurGroupItemPos(place->pos);
  stage.frames(1);
  IconListPanel* panel = open(IconListPanel::LIST_WEAPONS);
  ASSERT_NE(panel, nullptr);
  const std::vector<IconListItem*> items = panel->items();
  ASSERT_GE(items.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->tableId, 500) << i;
    EXPECT_TRUE(visible(items[i]->destinyMark)) << i;
  }
  EXPECT_NE(items[3]->tableId, 500);
  EXPECT_FALSE(visible(items[3]->destinyMark));
  _TEquipmentPara* strongest = nullptr;
  for (_TEquipmentPara* e : *EquipModel::sharedModel()->getEquipParaInfoList())
    if (e->equipType == 0 && e->equipId != 500 && (!strongest || EquipComparator1()(e, strongest)))
      strongest = e;
  ASSERT_NE(strongest, nullptr);
  EXPECT_EQ(items[3]->id, strongest->iID);
}

TEST_F(IconListTest, TheSkillsFollowTheProfessionOfThePlace) {
  // The demo set holds skills of more than one class: some are left out.
  GroupItemModel* place = heroPlace();
  ASSERT_NE(place, nullptr);
  model->setCurGroupItemPos(place->pos);
  const size_t all = SkillModel::sharedModel()->getSkillParaInfoList().size();
  IconListPanel* panel = open(IconListPanel::LIST_SKILLS);
  ASSERT_NE(panel, nullptr);
  size_t open = 0;
  for (_TSkillPara* s : SkillModel::sharedModel()->getSkillParaInfoList())
    open += s->iClass == -1 || s->iClass == place->profession;
  ASSERT_LT(open, all) << "the demo skills should not all suit profession " << place->profession;
  EXPECT_EQ(panel->items().size(), open);
}

TEST_F(IconListTest, WithoutACurrentPlaceTheSkillsAndDestiniesAreEmptyWithTheirHints) {
  const opoint empty = emptyPlace();
  ASSERT_GE(empty.ix, 0);
  model->setCurGroupItemPos(empty);
  ASSERT_EQ(model->getCurGroupItemModel(), nullptr);
  IconListPanel* panel = open(IconListPanel::LIST_SKILLS);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->items().empty());
  EXPECT_EQ(hint(), "没有可装备技能");
  panel->initList(IconListPanel::LIST_DESTINY);
  EXPECT_EQ(hint(), "请给主公洗髓，增加主公缘分");
  for (StringItem* line : panel->getInfoLines()) EXPECT_EQ(utf8(line->getString()), "");
}

TEST_F(IconListTest, TheDestinyListWritesThePlacesFirstSixDestiniesInTheirColours) {
  GroupItemModel* place = nullptr;
  for (GroupItemModel* r : model->getGroupInfo())
    if (!r->destinyInfo.empty() && (!place || r->destinyInfo.size() > place->destinyInfo.size())) place = r;
  ASSERT_NE(place, nullptr) << "a demo place has destinies";
  model->setCurGroupItemPos(place->pos);
  IconListPanel* panel = open(IconListPanel::LIST_DESTINY);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->items().empty());
  EXPECT_EQ(hint(), "");
  const std::vector<StringItem*>& lines = panel->getInfoLines();
  ASSERT_EQ(lines.size(), 6u);
  int active = -1, inactive = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i >= place->destinyInfo.size()) {
      EXPECT_EQ(utf8(lines[i]->getString()), "") << i;
      continue;
    }
    const DestinyParam& d = place->destinyInfo[i];
    EXPECT_EQ(lines[i]->getString() ? std::string(lines[i]->getString()) : std::string(),
              d.infinityName + ":" + d.infinityDes)
        << i;
    int& colour = d.isActive ? active : inactive;
    if (colour == -1) colour = lines[i]->getFrontColor();
    EXPECT_EQ(lines[i]->getFrontColor(), colour) << i;
  }
  if (active != -1 && inactive != -1) {
    EXPECT_NE(active, inactive);
  }
}

// The action button ----------------------------------------------------------

TEST_F(IconListTest, AWeaponWornElsewhereMovesToTheCurrentPlaceAndItsMarksFollow) {
  // A place and another whose weapon would fit it (a piece that does not
  // fit would only be taken off).
  GroupItemModel *cur = nullptr, *other = nullptr;
  for (GroupItemModel* a : model->getGroupInfo())
    for (GroupItemModel* b : model->getGroupInfo())
      if (!cur && a != b && b->weaponInfo &&
          (b->weaponInfo->iClass < 0 || b->weaponInfo->iClass == a->profession)) {
        cur = a;
        other = b;
      }
  ASSERT_NE(other, nullptr) << "the demo formation has a weapon that fits another place";
  model->setCurGroupItemPos(cur->pos);
  stage.frames(1);
  cur = model->getCurGroupItemModel();
  other = model->findGroupItemModel(other->pos.ix, other->pos.iy);
  ASSERT_NE(cur, nullptr);
  ASSERT_NE(other, nullptr);
  const opoint here = cur->pos;
  const int moved = other->weaponInfo->iID;
  const opoint there = other->pos;
  IconListPanel* panel = open(IconListPanel::LIST_WEAPONS);
  ASSERT_NE(panel, nullptr);
  IconListItem* item = nullptr;
  for (IconListItem* i : panel->items())
    if (i->id == moved) item = i;
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(visible(item->onFormationMark));
  EXPECT_FALSE(visible(panel->getActionButton()));
  panel->callBackItemSelected(item, nullptr);
  EXPECT_EQ(panel->getSelectedItem(), item);
  EXPECT_TRUE(visible(panel->getActionButton()));
  // A finger moving over the drawer takes the button away; choosing brings it back.
  panel->touchEventMoved(5, 5);
  EXPECT_FALSE(visible(panel->getActionButton()));
  panel->callBackItemSelected(item, nullptr);
  panel->callBackReplace(nullptr, nullptr);
  stage.frames(1);
  EXPECT_FALSE(visible(panel->getActionButton()));
  // The places are built again on every change: read them afresh.
  GroupItemModel* now = model->findGroupItemModel(here.ix, here.iy);
  GroupItemModel* before = model->findGroupItemModel(there.ix, there.iy);
  ASSERT_NE(now, nullptr);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(now->weaponInfo, nullptr);
  EXPECT_EQ(now->weaponInfo->iID, moved);
  EXPECT_TRUE(before->weaponInfo == nullptr || before->weaponInfo->iID != moved);
  // The same item, its marks refreshed: now on this place, worn here.
  const std::vector<IconListItem*> after = panel->items();
  ASSERT_EQ(std::count(after.begin(), after.end(), item), 1) << "a piece put on keeps the list";
  EXPECT_TRUE(visible(item->onFormationMark));
  EXPECT_NE(item->wearerHead, nullptr);
  EXPECT_EQ(model->searchInGroup(moved, EQUIP_TYPE_WEAPON), now);
}

// The heroes -----------------------------------------------------------------

TEST_F(IconListTest, TheLordsPlaceListsNoHeroes) {
  for (int list : {IconListPanel::LIST_HEROES, IconListPanel::LIST_LORD_HEROES}) {
    model->focusLord();
    ASSERT_NE(model->getCurGroupItemModel(), nullptr);
    ASSERT_EQ(model->getCurGroupItemModel()->gHeroId, 1);
    IconListPanel* panel = open(list);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->items().empty()) << list;
    EXPECT_EQ(hint(), "主公必须上阵，可与上阵英雄互换位置") << list;
  }
  // Asked from the lord's card, even while a hero's place is current.
  GroupItemModel* place = heroPlace();
  ASSERT_NE(place, nullptr);
  model->setCurGroupItemPos(place->pos);
  IconListPanel* panel = open(IconListPanel::LIST_LORD_HEROES);
  EXPECT_TRUE(panel->items().empty());
  EXPECT_EQ(hint(), "主公必须上阵，可与上阵英雄互换位置");
}

TEST_F(IconListTest, TheHeroListLeavesOutEveryGeneralThatStandsAndPutsTheStrongestFirst) {
  const opoint empty = emptyPlace();
  ASSERT_GE(empty.ix, 0);
  model->setCurGroupItemPos(empty);
  std::set<int> standingHeroes, standingGenerals;
  for (GroupItemModel* r : model->getGroupInfo()) {
    standingHeroes.insert(r->gHeroId);
    standingGenerals.insert(r->heroId);
  }
  std::set<int> want;
  size_t sharedGeneral = 0;  // heroes left out only for their general
  for (THeroParam* h : HeroModel::sharedModel()->getHeroParamList()) {
    const bool stands = standingHeroes.count(h->gHeroID) > 0;
    if (!stands && standingGenerals.count(h->heroID)) ++sharedGeneral;
    if (!stands && !standingGenerals.count(h->heroID)) want.insert(h->gHeroID);
  }
  ASSERT_GT(sharedGeneral, 0u) << "the demo login has a second hero of a standing general";
  IconListPanel* panel = open(IconListPanel::LIST_HEROES);
  ASSERT_NE(panel, nullptr);
  std::set<int> listed;
  std::vector<std::tuple<int, int, int, int, int>> keys;
  for (IconListItem* item : panel->items()) {
    listed.insert(item->id);
    EXPECT_EQ(item->kind, EQUIP_TYPE_HERO);
    EXPECT_EQ(item->value, -1);
    EXPECT_EQ(item->attributeKind, -1);
    EXPECT_FALSE(visible(item->destinyMark)) << "heroes carry no destiny mark";
    EXPECT_EQ(item->wearerHead, nullptr);
    THeroParam* h = HeroModel::getHeroParam(item->id);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(item->tableId, h->heroID);
    keys.emplace_back(h->category, h->rank, h->level, h->experience, h->heroID);
  }
  EXPECT_EQ(listed, want);
  for (size_t i = 1; i < keys.size(); ++i) EXPECT_GE(keys[i - 1], keys[i]) << "at " << i;
  EXPECT_EQ(hint(), want.empty() ? "没有可上阵武将，可到商城进行招募" : "");

  // A hero put in: the list is built again without it or its general.
  ASSERT_FALSE(panel->items().empty());
  IconListItem* first = panel->items().front();
  const int chosen = first->id, general = first->tableId;
  panel->callBackItemSelected(first, nullptr);
  panel->callBackReplace(nullptr, nullptr);
  ASSERT_NE(model->getCurGroupItemModel(), nullptr);
  EXPECT_EQ(model->getCurGroupItemModel()->gHeroId, chosen);
  for (IconListItem* item : panel->items()) {
    EXPECT_NE(item->id, chosen);
    EXPECT_NE(item->tableId, general);
  }
}

// Long presses -----------------------------------------------------------------

TEST_F(IconListTest, ALongPressOpensTheDetailOfTheItemsKind) {
  struct Case {
    int list, detailKind;
  } cases[] = {{IconListPanel::LIST_WEAPONS, 1},
               {IconListPanel::LIST_ARMOR, 2},
               {IconListPanel::LIST_SPECIAL, 3},
               {IconListPanel::LIST_SKILLS, 4}};
  for (const Case& c : cases) {
    IconListPanel* panel = open(c.list);
    ASSERT_NE(panel, nullptr);
    if (panel->items().empty()) continue;
    IconListItem* item = panel->items().back();
    details.clear();
    EXPECT_TRUE(item->onLongPressed(item, nullptr));
    ASSERT_EQ(details.size(), 1u) << c.list;
    EXPECT_EQ(details[0], std::make_pair(item->id, c.detailKind)) << c.list;
  }
}

// The orders -------------------------------------------------------------------

TEST(IconListOrders, EachKeyDecidesOnlyWhenTheOnesBeforeItAreEqual) {
  _TEquipmentPara base;
  base.quality = 2;
  base.iEvolutionLevel = 1;
  base.equipLevel = 5;
  base.equipId = 500;
  struct Case {
    const char* label;
    std::function<void(_TEquipmentPara&)> stronger;
  } cases[] = {
      {"quality over everything",
       [](_TEquipmentPara& e) {
         e.quality = 3;
         e.iEvolutionLevel = 0;
         e.equipLevel = 1;
         e.equipId = 1;
       }},
      {"rank over level and id",
       [](_TEquipmentPara& e) {
         e.iEvolutionLevel = 2;
         e.equipLevel = 1;
         e.equipId = 1;
       }},
      {"level over id",
       [](_TEquipmentPara& e) {
         e.equipLevel = 6;
         e.equipId = 1;
       }},
      {"the larger id last", [](_TEquipmentPara& e) { e.equipId = 501; }},
  };
  EquipComparator1 before;
  for (const Case& c : cases) {
    _TEquipmentPara a = base;
    c.stronger(a);
    EXPECT_TRUE(before(&a, &base)) << c.label;
    EXPECT_FALSE(before(&base, &a)) << c.label;
  }
  _TEquipmentPara same = base;
  EXPECT_FALSE(before(&base, &same));
  EXPECT_FALSE(before(&base, &base));
  EXPECT_FALSE(before(nullptr, &base));
  EXPECT_FALSE(before(&base, nullptr));

  THeroParam h;
  h.category = 2;
  h.rank = 1;
  h.level = 5;
  h.experience = 100;
  h.heroID = 101;
  struct HeroCase {
    const char* label;
    std::function<void(THeroParam&)> stronger;
  } heroCases[] = {
      {"quality",
       [](THeroParam& x) {
         x.category = 3;
         x.rank = 0;
         x.level = 1;
         x.experience = 0;
         x.heroID = 1;
       }},
      {"rank",
       [](THeroParam& x) {
         x.rank = 2;
         x.level = 1;
         x.experience = 0;
         x.heroID = 1;
       }},
      {"level",
       [](THeroParam& x) {
         x.level = 6;
         x.experience = 0;
         x.heroID = 1;
       }},
      {"experience",
       [](THeroParam& x) {
         x.experience = 101;
         x.heroID = 1;
       }},
      {"general id", [](THeroParam& x) { x.heroID = 102; }},
  };
  HeroComparator1 heroBefore;
  for (const HeroCase& c : heroCases) {
    THeroParam a = h;
    c.stronger(a);
    EXPECT_TRUE(heroBefore(&a, &h)) << c.label;
    EXPECT_FALSE(heroBefore(&h, &a)) << c.label;
  }
  EXPECT_FALSE(heroBefore(&h, &h));
  EXPECT_FALSE(heroBefore(nullptr, &h));
}

}  // namespace
