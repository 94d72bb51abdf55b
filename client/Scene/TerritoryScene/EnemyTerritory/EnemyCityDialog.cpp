#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyCityDialog.h"

#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryController.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryMainScene.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"

namespace zelframe {

EnemyCityDialog::EnemyCityDialog(int cityId) : CastleFightPanelScene(false), m_cityId(cityId) {
  m_city = currentCity();
  if (m_city) initUI();
}

CityInfo* EnemyCityDialog::currentCity() const {
  EnemyTerritoryModel* model = EnemyTerritoryModel::existingInstance();
  return model ? model->searchCityInfoById(m_cityId) : nullptr;
}

void EnemyCityDialog::initUI() {
  loadMapScene(kScene);
  setCastleInfo(false);
  setCastleIcon();
  if (CSprite* attack = screenkit::sceneSprite(this, kAttackSprite)) {
    attack->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&EnemyCityDialog::startFight));
    const bool open = m_city && m_city->enemyState == E_ENEMY_ATTACKABLE;
    attack->SetSubIndex(open ? 0 : 2);
    attack->setClickAni(open);
  }
  if (CSprite* close = screenkit::sceneSprite(this, kCloseSprite))
    close->registerItemActionCallback(this,
                                      static_cast<SEL_ComponentAction>(&EnemyCityDialog::callBackClose));
}

bool EnemyCityDialog::startFight(ZelNode*, ZelNode*) {
  CityInfo* city = currentCity();
  if (!city) return true;
  switch (city->enemyState) {
    case E_ENEMY_TAKEN: screenkit::toast("主公，该城池已攻下"); return true;
    case E_ENEMY_NOT_YET: screenkit::toast("主公，只能攻打已攻下城池的相邻城池"); return true;
    default: break;
  }
  EnemyTerritoryModel* model = EnemyTerritoryModel::existingInstance();
  if (!model || model->troops() < 1) {
    screenkit::toast("主公，兵力不足");
    return true;
  }
  const uint32_t enemy =
      DataCenter::sharedDataCenter()->enemyTerritoryDataSource.getData().tMatcherInfo.iParam0;
  EnemyTerritoryController::sendMatcherTerritoryFightReq(enemy, m_cityId);
  // Closing hands this dialog to deferred deletion: nothing of it is read after.
  if (m_screen) m_screen->disposeEnemyCityDialog();
  return true;
}

bool EnemyCityDialog::callBackClose(ZelNode*, ZelNode*) {
  if (m_screen) m_screen->disposeEnemyCityDialog();
  return true;
}

}  // namespace zelframe
