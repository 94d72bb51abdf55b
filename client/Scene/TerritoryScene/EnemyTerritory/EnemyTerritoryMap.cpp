#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryMap.h"

#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const char* const kEnemyMapPackage = "Territory.pakx";
}  // namespace

EnemyTerritoryMap::EnemyTerritoryMap(AbstractTerritoryModel* model) : AbstractTerritoryMap(model) {
  setProject(m_kit.loadPackage(kEnemyMapPackage));
  initUI();
}

EnemyTerritoryMap::~EnemyTerritoryMap() {
  destroyAnimation();
  destroyUI();
  setProject(nullptr);
}

int EnemyTerritoryMap::toCityState(CityInfo* city, CityUI* ui) {
  const int size = sizeClass(city->level);
  for (CSprite* mark : {ui->enemyMark, ui->attackMark, ui->silverMark})
    if (mark) mark->setVisible(false);
  if (!city->owned) return 3 + size;
  if (city->enemyState == E_ENEMY_TAKEN) {
    createRuinsAni(ui);
    if (ui->enemyMark) ui->enemyMark->SetSubIndex(size);
    return 6 + size;
  }
  if (city->enemyState == E_ENEMY_ATTACKABLE) createAttackAni(ui);
  if (city->cityKind == E_CITY_KIND_SILVER && city->silverNow >= city->silverCap) createSilverAni(ui);
  return size;
}

void EnemyTerritoryMap::createRuinsAni(CityUI* ui) {
  if (!ui || !ui->citySprite) return;
  if (!ui->enemyMark) {
    ui->enemyMark = copyPackageSprite(getProject(), kRuinsSprite);
    if (!ui->enemyMark) return;
    ui->enemyMark->setFocusable(false);
    ui->citySprite->append(ui->enemyMark);
  }
  ui->enemyMark->setVisible(true);
}

}  // namespace zelframe
