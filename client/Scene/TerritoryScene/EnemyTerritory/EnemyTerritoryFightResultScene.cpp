#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryFightResultScene.h"

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryController.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

int enemyResultInt(CABase* b, int i, int fallback) {
  return b && b->getUserDefinedIntLength() > i ? b->getUserDefinedInt(i) : fallback;
}

int enemyCurrency(const GameSvrClientProto::TRewardBag& bag, int key) {
  auto it = bag.mapCurrency.find(key);
  return it == bag.mapCurrency.end() ? 0 : it->second;
}

}  // namespace

EnemyTerritoryFightResultScene::EnemyTerritoryFightResultScene() {
  fightType = ENEMY_TERRITORY_FIGHT_TYPE;
  // A replay that ended before the delayed store would show the fight
  // before this one.
  if (EnemyTerritoryController* c = EnemyTerritoryController::live()) c->flushPendingFight();
  initUI();
}

StringItem* EnemyTerritoryFightResultScene::makeStringItem(std::string text, CABase* box, int fontHeight,
                                                           int colour, int alignment, int strokeColour,
                                                           int strokeWidth) {
  auto* s = new StringItem(false);
  s->setFocusable(false);
  s->setFrontColor(colour);
  if (strokeColour != -1) s->setStrokeEffect(strokeColour, strokeWidth);
  s->setFontHeight(fontHeight);
  s->setString(text.c_str());
  s->setAlign(alignment);
  if (box) {
    s->setPosition(box->getX(), box->getY());
    s->setSize(box->getWidth(), box->getHeight());
  }
  return s;
}

void EnemyTerritoryFightResultScene::showAmount(int item, int amount, std::string& shown) {
  CSprite* glyphs = packageSprite(getProject(), kDigitSprite);
  shown = std::to_string(amount);
  if (!glyphs) return;
  static char digits[] = "0123456789";
  ImageText* t = StringItemUtils::createImageText(shown.c_str(), screenkit::layoutRect(this, item), digits,
                                                  glyphs, ImageText::ALIGN_LEFT, 0);
  append(t);
  addToRecycleList(t);
}

void EnemyTerritoryFightResultScene::initUI() {
  const gs::TMatcherTerritoryFightRsp& fight =
      DataCenter::sharedDataCenter()->enemyTerritoryDataSource.getData().tLastFightRsp;
  isWin = fight.stFightSequence.iWin == 0 ? 1 : 0;
  auto bind = [this](int id, SEL_ComponentAction action) {
    if (CSprite* b = screenkit::sceneSprite(this, id)) b->registerItemActionCallback(this, action);
  };
  const auto replay = static_cast<SEL_ComponentAction>(&EnemyTerritoryFightResultScene::callBackReplay);
  const auto hide = static_cast<SEL_ComponentAction>(&EnemyTerritoryFightResultScene::callBackHide);
  m_backKeyHides = true;
  if (!isWin) {
    loadMapScene(kLostScene);
    bind(kLostReplay, replay);
    bind(kLostHide, hide);
    fightresult::centreOnScreen(this);
    return;
  }
  loadMapScene(kWonScene);
  if (const GameDBConfigProto::TTerritory* row =
          DBSearcher::sharedInstance()->getTerritoryCityInfo(fight.stCity.iCityID)) {
    CABase* box = getBaseInLayout(0, kCityNameItem);
    m_cityName = makeStringItem(row->sName, box, enemyResultInt(box, 0, 24), enemyResultInt(box, 1, -1), 1,
                                enemyResultInt(box, 2, -1), enemyResultInt(box, 3, 1));
    append(m_cityName);
    addToRecycleList(m_cityName);
  }
  showAmount(kSilverItem, enemyCurrency(fight.stRewardBag, kSilverCurrency), m_silverShown);
  showAmount(kHonourItem, enemyCurrency(fight.stRewardBag, kHonourCurrency), m_honourShown);
  bind(kWonReplay, replay);
  bind(kWonHide, hide);
  fightresult::centreOnScreen(this);
}

}  // namespace zelframe
