#include "client/Scene/Fight/Card/CardManager.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/FightTypes.h"

namespace zelframe {

namespace {
const char* const kFightEffectPackage = "FightEffect.pakx";
// The shake's way out and back, each 0.8 eighteenths of a second.
const float kShakeSeconds = 0.8f / 18;
const int kShakeBackColour = static_cast<int>(0xff000000);
}  // namespace

CardManager::CardManager(StudioWindow* window) : m_window(window) {
  m_fightEffect = ResManager::sharedInstance()->loadRes(kFightEffectPackage);
  m_attackPara.cardManager = this;
  m_hurtPara.cardManager = this;
  m_attackPara.layer = window;
  m_hurtPara.layer = window;
}

CardManager::~CardManager() { ResManager::sharedInstance()->releaseRes(kFightEffectPackage); }

HeroCard* CardManager::getMainTarget(const std::vector<HeroCard*>& cards) {
  for (HeroCard* c : cards)
    if (c && c->isMainTarget) return c;
  return cards.empty() ? nullptr : cards.front();
}

bool CardManager::checkCardIsDieByRowCol(int row, int col) const {
  return std::find(m_dying.begin(), m_dying.end(), std::make_pair(row, col)) != m_dying.end();
}

bool CardManager::isSkillAttack(int skillClass) { return skillClass == E_SKILL_CLASS_GENERAL; }
bool CardManager::isBossAttack(int skillClass) { return skillClass == E_SKILL_CLASS_BOSS; }

void CardManager::bossSkillPrepareFinished() {
  if (m_bossPrepared) m_bossPrepared();
}

void CardManager::cardEnterCreateScreenViberate(Component*, void* point) {
  opoint* p = static_cast<opoint*>(point);
  int a = p && p->ix == 0 && p->iy == 0 ? kBigShake : kSmallShake;
  delete p;
  if (!m_window) return;
  if (SystemManager* s = SystemManager::getSystemInstance()) s->setBackColor(kShakeBackColour);
  m_window->runAction(ZCSequence::create(
      ZCMoveBy::create(kShakeSeconds, opoint(a, a)), ZCMoveBy::create(kShakeSeconds, opoint(-a, -a)),
      ZCCallFuncND::create(this, callfuncND_selector(CardManager::viberateEndCallback), nullptr), nullptr));
}

void CardManager::viberateEndCallback(Component*, void*) {
  if (SystemManager* s = SystemManager::getSystemInstance()) s->setBackColor(0);
}

}  // namespace zelframe
