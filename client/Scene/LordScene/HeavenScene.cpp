#include "client/Scene/LordScene/HeavenScene.h"

#include <string>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "client/Scene/GroupScene/GroupItemModel.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

const int kHeavenCellColumn = 1;
const int kHeavenStrokeWidth = 3;
const int kHeavenMaxChosen = 6;

int heavenTableInt(CProject* p, int row, int fallback) {
  int v = fallback;
  TableDataSearcher::searchValue(p, HeavenScene::kColourTable, row, kHeavenCellColumn, DTYPE_INT, v);
  return v;
}

}  // namespace

HeavenScene::HeavenScene() : m_control(this) {
  CProject* p = m_kit.loadPackage(kPackage);
  setProject(p);
  if (p) loadMapScene(kScene);
  m_kit.listenReconnection(this);
  for (int slot = 0; slot < kSlots; ++slot)
    if (CSprite* s = screenkit::sceneSprite(this, slot))
      s->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&HeavenScene::selectItemAction));
  if (CSprite* worship = screenkit::sceneSprite(this, kWorshipSprite))
    worship->registerItemActionCallback(this,
                                        static_cast<SEL_ComponentAction>(&HeavenScene::confirmItemAction));
  if (CSprite* back = screenkit::sceneSprite(this, kBackSprite))
    back->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&HeavenScene::onBack));
  if (CSprite* help = screenkit::sceneSprite(this, kHelpSprite))
    if (GuideCenter* guide = GuideCenter::sharedInstance())
      help->registerItemActionCallback(guide, static_cast<SEL_ComponentAction>(&GuideCenter::onHelpGuide));
  clearIcons();
}

HeavenScene::~HeavenScene() { removeAll(); }

bool HeavenScene::onBack(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene* root = RootScene::shareRootScene()) root->goBack();
  return true;
}

void HeavenScene::clearIcons() {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (m_icons[slot]) m_icons[slot]->setVisible(false);
    if (m_names[slot]) m_names[slot]->setVisible(false);
  }
  m_chosen.clear();
}

Component* HeavenScene::getHeaderIcon(unsigned i) { return i < m_chosen.size() ? m_icons[i] : nullptr; }

HeroIcon* HeavenScene::makeAnimationIcon(unsigned i) {
  if (!getHeaderIcon(i)) return nullptr;
  THeroParam* hero = HeroModel::getHeroParam(m_chosen[i]);
  if (!hero) return nullptr;
  THeroHeadParam head;
  head.setValue(hero, nullptr);
  auto* icon = new HeroIcon();
  icon->set(this, screenkit::layoutRect(this, static_cast<int>(i)), false, &head);
  icon->setFocusable(false);
  return icon;
}

void HeavenScene::toastRow(int row) {
  std::string text;
  TableDataSearcher::searchValue(getProject(), kTextTable, row, kHeavenCellColumn, DTYPE_STRING, text);
  if (!text.empty()) screenkit::toastGbk(text);
}

bool HeavenScene::selectItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  std::vector<int> excluded;
  if (GroupModel* group = GroupModel::sharedModel())
    for (GroupItemModel* entry : group->getGroupInfo())
      if (entry) excluded.push_back(entry->gHeroId);
  auto* picker = new HeroSelectScene(-1, m_chosen, excluded, kHeavenMaxChosen, E_HERO_COMPARATOR_2, false,
                                     true, nullptr);
  picker->setOkNotify(this, static_cast<SelectOkHandler>(&HeavenScene::onHeroSelected));
  if (RootScene* root = RootScene::isInitialized() ? RootScene::shareRootScene() : nullptr)
    root->replaceMainUI(picker, POS_FROM_HEAD, opoint(0, 0), false, false);
  else
    delete picker;
  return true;
}

bool HeavenScene::confirmItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  std::vector<int> ids = m_chosen;
  m_control.requestHeaven(ids);
  return true;
}

void HeavenScene::onHeroSelected(std::vector<int>& ids) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (m_icons[slot]) m_icons[slot]->setVisible(false);
    if (m_names[slot]) m_names[slot]->setVisible(false);
  }
  CProject* p = getProject();
  const int colour = heavenTableInt(p, kNameColourRow, -1);
  const int stroke = heavenTableInt(p, kNameStrokeRow, 0xFF000000);
  const int shown = static_cast<int>(ids.size()) < kSlots ? static_cast<int>(ids.size()) : kSlots;
  for (int a = 0; a < shown; ++a) {
    THeroParam* hero = HeroModel::getHeroParam(ids[a]);
    if (!hero) continue;
    THeroHeadParam head;
    head.setValue(hero, nullptr);
    if (!m_icons[a]) {
      m_icons[a] = new HeroIcon();
      m_icons[a]->setFocusable(false);
      append(m_icons[a]);
      addToRecycleList(m_icons[a]);
    }
    m_icons[a]->set(this, screenkit::layoutRect(this, a), false, &head);
    m_icons[a]->setVisible(true);
    if (!m_names[a]) {
      const orect r = screenkit::layoutRect(this, kNameElementFirst + a);
      m_names[a] = StringItemUtils::createStringItem(std::string(), r, r.geth(), colour, stroke,
                                                     Graphics_HCENTER, true);
      m_names[a]->setStrokeEffect(stroke, kHeavenStrokeWidth);
      append(m_names[a]);
      addToRecycleList(m_names[a]);
    }
    m_names[a]->setString(hero->heroName.c_str());
    m_names[a]->setVisible(true);
  }
  m_chosen = ids;
}

}  // namespace zelframe
