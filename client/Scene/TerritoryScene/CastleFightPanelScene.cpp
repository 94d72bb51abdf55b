#include "client/Scene/TerritoryScene/CastleFightPanelScene.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "client/Scene/TerritoryScene/TerritoryScene.h"
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

const char* const kFightPackage = "Territory.pakx";
const char* const kFightHeroPackage = "Character.pakx";
const int kFightCityTable = 0, kFightCityPicture = 6;
const int kFightPicturePlace = 8, kFightBackFrame = 4, kFightBackSprite = 1, kBadgeArea = 5, kTypeText = 2,
          kValueText = 3, kFightDescription = 5, kCostRect = 7, kCostDecoration = 2;
const int kFightBadgeSprite = 158, kFightDigitSprite = 159;

int fightUserInt(CABase* b, int i, int fallback) {
  return b && b->getUserDefinedIntLength() > i ? b->getUserDefinedInt(i) : fallback;
}

orect fightRectOf(CABase* b) {
  return b ? orect(b->getX(), b->getY(), b->getX() + b->getWidth(), b->getY() + b->getHeight()) : orect();
}

}  // namespace

CastleFightPanelScene::CastleFightPanelScene(bool ownMap) : m_ownMap(ownMap) {
  m_kit.loadPackage(kFightHeroPackage);
  setProject(m_kit.loadPackage(kFightPackage));
}

CastleFightPanelScene::CastleFightPanelScene(int cityId, bool ownMap) : CastleFightPanelScene(ownMap) {
  TerritoryModel* model = TerritoryModel::sharedModel();
  m_city = model ? model->searchCityInfoById(cityId) : nullptr;
  if (m_city) initUI();
}

CastleFightPanelScene::~CastleFightPanelScene() { removeAll(); }

StringItem* CastleFightPanelScene::makeStringItem(std::string text, CABase* box, int fontHeight, int colour) {
  return screenkit::makeText(text, fightRectOf(box), fontHeight, colour);
}

void CastleFightPanelScene::initUI() {
  loadMapScene(kScene);
  setCastleInfo(true);
  setCastleIcon();
  if (CSprite* attack = screenkit::sceneSprite(this, kAttackSprite)) {
    attack->registerItemActionCallback(this,
                                       static_cast<SEL_ComponentAction>(&CastleFightPanelScene::startFight));
    const bool open = m_city && m_city->attackable;
    attack->SetSubIndex(open ? 0 : 2);
    attack->setClickAni(open);
  }
  if (CSprite* close = screenkit::sceneSprite(this, kCloseSprite))
    close->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&CastleFightPanelScene::callBackClose));
}

void CastleFightPanelScene::setCastleInfo(bool showCost) {
  if (!m_city) return;
  const CityInfo& c = *m_city;
  std::string type, label, value;
  switch (c.cityKind) {
    case E_CITY_KIND_SILVER:
      type = "此城可产出银两", label = "银两产量：";
      value = std::to_string(c.silverNow) + "/" + std::to_string(c.silverCap);
      break;
    case E_CITY_KIND_TROOP:
      type = "此城可提供出征兵力", label = "出征兵力：", value = "+" + std::to_string(c.troopBonus);
      break;
    case E_CITY_KIND_DEFENCE:
      type = "此城可提高防御", label = "提高防御：", value = std::to_string(c.defence);
      break;
    default: break;
  }
  CABase* typeBox = getBaseInLayout(0, kTypeText);
  const int font = fightUserInt(typeBox, 0, 20);
  const std::string shown = screenkit::gbk(m_ownMap ? type : label);
  m_typeText = makeStringItem(shown, typeBox, font, fightUserInt(typeBox, 1, -1));
  append(m_typeText);
  addToRecycleList(m_typeText);
  if (!m_ownMap) {
    CABase* valueBox = getBaseInLayout(0, kValueText);
    m_valueText =
        screenkit::makeText(value, orect(), fightUserInt(valueBox, 0, font), fightUserInt(valueBox, 1, -1));
    m_valueText->setPosition(m_typeText->getX() + StringItem::getGBKStringWidth(shown.c_str(), font),
                             m_typeText->getY());
    append(m_valueText);
    addToRecycleList(m_valueText);
  }
  CABase* descBox = getBaseInLayout(0, kFightDescription);
  if (StringItem* d = StringItemUtils::createStringItem(
          TerritoryUtil::searchCityDescription(getProject(), c.cityId), fightRectOf(descBox),
          fightUserInt(descBox, 0, 18), fightUserInt(descBox, 1, -1), -1, 0, false)) {
    append(d);
    addToRecycleList(d);
  }
  if (showCost) {
    CABase* costBox = getBaseInLayout(0, kCostRect);
    m_costText = StringItemUtils::appendString(this, std::to_string(c.forageCost), fightRectOf(costBox),
                                               fightUserInt(costBox, 1, -1), 1, false);
  }
  if (CABase* decoration = getBaseInLayout(1, kCostDecoration)) decoration->setVisible(showCost);
}

void CastleFightPanelScene::setCastleIcon() {
  if (!m_city) return;
  CProject* p = getProject();
  auto* picture = TableDataSearcher::searchComponent<CAction>(p, kFightCityTable, 0, m_city->cityId,
                                                              kFightCityPicture, ATYPE_ACTION);
  const orect place = screenkit::layoutRect(this, kFightPicturePlace);
  if (picture) {
    picture->setPosition(place.iax, place.iay);
    picture->setFocusable(false);
    append(picture);
  }
  if (m_ownMap) {
    if (CABase* area = getBaseInLayout(1, kBadgeArea)) area->setVisible(false);
  } else {
    const int px = picture ? picture->getX() + picture->getWidth() : place.ibx;
    const int py = (picture ? picture->getY() : place.iay) + 10;
    if (CSprite* badge = copyPackageSprite(p, kFightBadgeSprite)) {
      badge->setPosition(px, py);
      append(badge);
      addToRecycleList(badge);
      const int bx = px + badge->getWidth();
      if (CSprite* digits = packageSprite(p, kFightDigitSprite)) {
        char charset[] = "0123456789";
        if (ImageText* n = StringItemUtils::createImageText(std::to_string(m_city->level).c_str(),
                                                            orect(bx, py, bx + 20, py + 20), charset, digits,
                                                            ImageText::ALIGN_LEFT, 0)) {
          append(n);
          addToRecycleList(n);
        }
      }
    }
  }
  // A copy in the frame of the kind's place, under everything the panel
  // adds, as the holder sprite would show it: the package's scene and its
  // objects stay as they are.
  CAction* source = TerritoryUtil::searchCityBack(p, m_city->cityKind);
  CABase* frame = getBaseInLayout(0, kFightBackFrame);
  CABase* holder = getBaseInLayout(1, kFightBackSprite);
  if (source && frame && holder && source->getWidth() > 0 && source->getHeight() > 0) {
    auto* back = new CAction(nullptr);
    back->CopyFrom(source);
    back->setPosition(frame->getX(), frame->getY());
    back->setScaleX(static_cast<float>(frame->getWidth()) / source->getWidth());
    back->setScaleY(static_cast<float>(frame->getHeight()) / source->getHeight());
    back->setFocusable(false);
    insert(back, 0);
    addToRecycleList(back);
  }
}

bool CastleFightPanelScene::startFight(ZelNode*, ZelNode*) {
  if (!m_city) return true;
  if (!m_city->attackable) {
    screenkit::toast("主公，只能攻打和我们道路相邻的城池");
    return true;
  }
  const int cityId = m_city->cityId, cost = m_city->forageCost;
  TerritoryScene* parent = m_parent;
  // Closing hands this panel to deferred deletion: nothing of it is read after.
  if (parent) parent->disposeCityInfoPanel();
  MainModel* main = MainModel::sharedModel();
  if (main && main->hasEnoughForage(cost)) {
    // The forage the panel names, taken as the fight starts.
    Promise(AbstractFightResultScene::kShownMilestone).movesBy("grain", -cost).log();
    auto* gauge = new FightGaugeScene(nullptr, nullptr, TERRITORY_FIGHT_TYPE, false, false);
    gauge->show(LumoGameSystem::getSystemInstance());
    TerritoryController::sendTerritoryFightMsg(cityId);
  } else if (parent) {
    parent->showBuyForageMsgBox();
  }
  return true;
}

bool CastleFightPanelScene::callBackClose(ZelNode*, ZelNode*) {
  if (m_parent) m_parent->disposeCityInfoPanel();
  return true;
}

}  // namespace zelframe
