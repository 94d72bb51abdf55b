#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryMainSceneHeader.h"

#include <string>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/RollImageText.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {
const char* const kHeaderPackage = "Territory.pakx";
const char* const kHeaderDigits = "0123456789";
const float kBlinkSeconds = 0.2f;
}  // namespace

EnemyTerritoryMainSceneHeader::EnemyTerritoryMainSceneHeader(EnemyTerritoryMainScene* screen)
    : m_screen(screen) {
  setProject(m_kit.loadPackage(kHeaderPackage));
  loadMapScene(kScene);
  setFocusable(false);
  initUI();
  updateSelf(nullptr);
}

EnemyTerritoryMainSceneHeader::~EnemyTerritoryMainSceneHeader() {
  if (m_troops) m_troops->remvoveAllActions();
  if (m_rollMarker) m_rollMarker->remvoveAllActions();
}

RollImageText* EnemyTerritoryMainSceneHeader::number(int item, CSprite* glyphs) {
  RollImageText* t = RollImageText::create(kHeaderDigits, glyphs, -2);
  const orect at = screenkit::layoutRect(this, item);
  t->setPosition(at.iax, at.iay);
  append(t);
  addToRecycleList(t);
  return t;
}

void EnemyTerritoryMainSceneHeader::initUI() {
  CSprite* glyphs = packageSprite(getProject(), kDigitSprite);
  if (glyphs) {
    m_troops = number(kTroopsItem, glyphs);
    m_troops->setStartRollCallBack(
        this, static_cast<RollImageText::Callback>(&EnemyTerritoryMainSceneHeader::callBackStartScroll));
    m_troops->setEndRollCallBack(
        this, static_cast<RollImageText::Callback>(&EnemyTerritoryMainSceneHeader::callBackEndScroll));
    m_silver = number(kSilverItem, glyphs);
    m_honour = number(kHonourItem, glyphs);
  }
  m_rollMarker = copyPackageSprite(getProject(), kMarkerSprite);
  if (m_rollMarker) {
    const orect at = screenkit::layoutRect(this, kTroopsItem);
    m_rollMarker->setPosition(at.iax + at.getw() - m_rollMarker->getWidth(),
                              at.iay - (m_rollMarker->getHeight() - at.geth()) / 2);
    m_rollMarker->setVisible(false);
    m_rollMarker->setFocusable(false);
    if (CAction* a = dynamic_cast<CAction*>(m_rollMarker->GetAction(0))) a->StartAnim(false);
    append(m_rollMarker);
    addToRecycleList(m_rollMarker);
  }
  m_name = StringItemUtils::appendString(this, "", screenkit::layoutRect(this, kNameItem),
                                         static_cast<int>(kNameColour), 1, true);
}

void EnemyTerritoryMainSceneHeader::updateSelf(void*) {
  EnemyTerritoryModel* model = EnemyTerritoryModel::existingInstance();
  if (m_troops) m_troops->setEndNumber(model ? model->troops() : 0);
  if (m_silver) m_silver->setEndNumber(model ? model->capturedSilver() : 0);
  if (m_honour) m_honour->setEndNumber(model ? model->capturedHonour() : 0);
  if (m_name) {
    const int w = m_name->getWidth();
    m_name->setString(((model ? model->enemyName() : std::string()) + screenkit::gbk("的疆域")).c_str());
    m_name->setWidth(w);
  }
}

void EnemyTerritoryMainSceneHeader::showNotify() {
  StudioWindow::showNotify();
  for (RollImageText* n : {m_troops, m_silver, m_honour})
    if (n) n->play();
}

void EnemyTerritoryMainSceneHeader::callBackStartScroll() {
  if (!m_rollMarker) return;
  m_rollMarker->setVisible(true);
  if (CAction* a = dynamic_cast<CAction*>(m_rollMarker->GetAction(0))) a->StartAnim(false);
}

void EnemyTerritoryMainSceneHeader::callBackEndScroll() {
  // The marker shows while the troops roll.
  if (m_rollMarker) m_rollMarker->setVisible(false);
  EnemyTerritoryModel* model = EnemyTerritoryModel::existingInstance();
  if (!m_troops || m_blinking || (model && model->troops() > 0)) return;
  m_blinking = true;
  m_troops->runAction(ZCRepeatForever::create(ZCSequence::create(
      ZCTintTo::create(kBlinkSeconds, 255, 255, 255), ZCTintTo::create(kBlinkSeconds, 255, 0, 0), nullptr)));
}

}  // namespace zelframe
