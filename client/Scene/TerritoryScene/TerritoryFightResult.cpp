#include "client/Scene/TerritoryScene/TerritoryFightResult.h"

#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/FightResult/UpgradePanel.h"
#include "client/Scene/Util/GuideCenter.h"

namespace zelframe {

namespace {

const char* const kWinPicturePackage = "Territory.pakx";
const float kScaleInSeconds = 0.2f;

int currency(const GameSvrClientProto::TRewardBag& bag, int key) {
  auto it = bag.mapCurrency.find(key);
  return it == bag.mapCurrency.end() ? 0 : it->second;
}

}  // namespace

PVEFightData* TerritoryFightResultModel::fightRecord() {
  DataCenter* d = DataCenter::sharedDataCenter();
  return d ? &d->territoryFightDataSource.getData() : nullptr;
}

void* TerritoryFightResultModel::convertWyz2UiData(void*) {
  DataCenter* d = DataCenter::sharedDataCenter();
  if (!d) return nullptr;
  const GameSvrClientProto::TTerritoryFightRsp& rsp = d->territoryDataSource.getData().tLastFightRsp;
  isWin = rsp.stFightSequence.iWin == 0;
  expGained = currency(rsp.stRewardBag, kCurrencyExp);
  coinGained = currency(rsp.stRewardBag, kCurrencyCoin);
  grade = rsp.stCity.iParam7;
  stars = grade;
  questId = -1;
  handleRewardBag(rsp.stRewardBag);
  handleRewardBag(rsp.stRewardBag2);
  handleLvlUpHero(d->territoryFightDataSource.getData().levelUpHero);
  return nullptr;
}

TerritoryFightResultScene::TerritoryFightResultScene(FightResultModel* model) : FightResultScene(model) {
  fightType = TERRITORY_FIGHT_TYPE;
  initUI();
}

void TerritoryFightResultScene::initUI() {
  FightResultModel* model = getModel();
  isWin = model && model->isWin ? 1 : 0;
  int replay = kLoseReplaySprite;
  if (isWin) {
    loadMapScene(kTerritoryWinScene);
    initIconWindow();
    replay = kTerritoryWinReplay;
  } else {
    loadMapScene(kLoseScene);
    m_backKeyHides = true;
  }
  if (CSprite* b = button(replay))
    b->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&TerritoryFightResultScene::callBackReplay));
  if (CSprite* b = button(kHideSprite))
    b->registerItemActionCallback(this,
                                  static_cast<SEL_ComponentAction>(&TerritoryFightResultScene::callBackHide));
  fightresult::centreOnScreen(this);
  if (model && model->lordUpgraded) {
    setShownButtonsFocusable(false);
  } else if (GuideCenter* g = GuideCenter::existingInstance()) {
    g->onFightResultShowed(TERRITORY_FIGHT_TYPE, -1, -1, isWin != 0);
  }
}

void TerritoryFightResultScene::setShownButtonsFocusable(bool on) {
  for (int id : {replaySprite(), kHideSprite})
    if (CSprite* b = button(id)) b->setFocusable(on);
}

void TerritoryFightResultScene::show(Component* parent) {
  FightResultScene::show(parent);
  // A lost page plays no animation that would bring the lord's panel: it
  // comes at once, or the held buttons would never come back.
  FightResultModel* model = getModel();
  if (!isWin && model && model->lordUpgraded) lordUpgradeCallback(nullptr, nullptr);
}

void TerritoryFightResultScene::lordUpgradeCallback(Component*, void*) {
  if (m_lordPanel) return;
  auto* panel = new UpgradePanel(getModel(), TERRITORY_FIGHT_TYPE);
  panel->setPosition((getWidth() - panel->getWidth()) / 2, (getHeight() - panel->getHeight()) / 2);
  panel->show(this);
  m_lordPanel = panel;
  setShownButtonsFocusable(true);
}

FightWinAnimation::FightWinAnimation() {
  setProject(m_kit.loadPackage(kWinPicturePackage));
  loadMapScene(kScene);
  m_kit.schedule(this, &FightWinAnimation::callBackUnLockScreen, 0, 0, kLockSeconds);
}

FightWinAnimation::~FightWinAnimation() { remvoveAllActions(); }

void FightWinAnimation::callBackUnLockScreen(float) { m_unlocked = true; }

void FightWinAnimation::show(Component* parent) {
  StudioDialog::show(parent);
  setScaleX(0);
  setScaleY(0);
  setScaleCenter(getWidth() / 2, getHeight() / 2);
  runAction(ZCScaleTo::create(kScaleInSeconds, 1.0f));
}

bool FightWinAnimation::touchEventDown(int, int) {
  if (m_unlocked) {
    dispose();
    if (GuideCenter* g = GuideCenter::existingInstance()) g->onTerritoryWinAniHided();
  }
  return true;
}

}  // namespace zelframe
