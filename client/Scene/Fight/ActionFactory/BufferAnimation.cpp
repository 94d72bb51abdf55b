#include "client/Scene/Fight/ActionFactory/BufferAnimation.h"

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "base/util/zelLog.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/ActionFactory/ActionFactory.h"
#include "client/Scene/Fight/FightTypes.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

const int BufferAnimation::kFigureNodes[4] = {16, 22, 28, 33};

namespace {
const char* const kBeautyEffectPackage = "FightEffect.pakx";
const float kAfterBeautySeconds = 0.2f;
BeautyArt* g_beautyArt = nullptr;
}  // namespace

void BufferAnimation::setBeautyArt(BeautyArt* art) { g_beautyArt = art; }

BufferAnimation::BufferAnimation(BufferAnimationPara* para)
    : m_effectsHeld(kBeautyEffectPackage), m_effects(m_effectsHeld.project()) {
  if (para) m_para = *para;
  SystemManager* s = SystemManager::getSystemInstance();
  initBound(0, 0, s ? s->getWidth() : 0, s ? s->getHeight() : 0);
  m_ownHolder = new Component();
  m_enemyHolder = new Component();
  for (Component* h : {m_ownHolder, m_enemyHolder}) {
    h->setShowPriority(kHolderPriority);
    append(h);
  }
  initBufferAnimation();
}

BufferAnimation::~BufferAnimation() {
  for (Component* h : {m_ownHolder, m_enemyHolder}) {
    h->remvoveAllActions();
    remove(h);
    delete h;
  }
  for (Component* d : m_descriptions) delete d;
}

void BufferAnimation::initBufferAnimation() {
  if (m_para.showOwn)
    showSide(m_ownHolder, kOwnCombiner, kOwnRow, kOwnDrop, kOwnSprite, m_para.ownBeautyId, true);
  if (m_para.showEnemy)
    showSide(m_enemyHolder, kEnemyCombiner, kEnemyRow, -kEnemyRise, kEnemySprite, m_para.enemyBeautyId,
             !m_para.showOwn);
}

void BufferAnimation::showSide(Component* holder, int combiner, int row, int shift, int sprite, int beautyId,
                               bool closes) {
  ZCFiniteTimeAction* end = closes ? static_cast<ZCFiniteTimeAction*>(ZCCallFunc::create(
                                         this, callfunc_selector(BufferAnimation::dispose)))
                                   : ExtraAction::create();
  CCombiner* c =
      m_effects ? dynamic_cast<CCombiner*>(m_effects->GetObject(combiner, ATYPE_COMBINER)) : nullptr;
  ZCAction* tree = c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
  if (!tree) {
    log(kFightLogTag, "no beauty combiner %d: the buff shows nothing", combiner);
    holder->runAction(ZCSequence::create(ZCDelayTime::create(m_para.delay), end, nullptr));
    return;
  }
  opoint centre = fightfx::middleCellCentre(m_para.cardManager, row);
  Component* shown = c->getComponent();
  int w = shown ? shown->getWidth() : 0, h = shown ? shown->getHeight() : 0;
  holder->setPosition(centre.ix - w / 2, centre.iy + shift - h / 2);
  CSprite* figure = packageSprite(m_effects, sprite);
  Component* description = nullptr;
  if (g_beautyArt) {
    if (figure) g_beautyArt->setBeautySprite(figure, beautyId);
    description = g_beautyArt->createBeautyBufferDesc(beautyId, false, 0);
    m_descriptions[holder == m_ownHolder ? 0 : 1] = description;
  }
  if (figure && description) {
    for (int node : kFigureNodes)
      if (SuperZCAction* n = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, node)))
        n->setComponent(figure, true);
    if (SuperZCAction* n =
            dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, kDescriptionNode)))
      n->setComponent(description, false);
  }
  ZCFiniteTimeAction* built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
  zcDiscardUnowned(tree);
  holder->runAction(ZCSequence::create(ZCDelayTime::create(m_para.delay),
                                       built ? built : ExtraAction::create(),
                                       ZCDelayTime::create(kAfterBeautySeconds), end, nullptr));
}

void BufferAnimation::dispose() {
  if (Component* shownOn = getMotherWindow()) shownOn->setIntValue(kFinishedSlot, 1);
  StudioDialog::dispose();
}

}  // namespace zelframe
