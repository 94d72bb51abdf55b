#include "client/Scene/Fight/Card/CardItem.h"

#include <cmath>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {

const char* const kActionsPackage = "Actions.pakx";
const char* const kEffectsPackage = "FightEffect.pakx";
// The blood bar's front stands this far right of its own place.
const int kBloodFrontShift = 6;
// The portrait sits 2 pixels left of centre and 10 above the bottom.
const int kPortraitLeft = 2, kPortraitBottom = 10;
const float kRadiansPerDegree = 3.1415926f / 180.0f;

// Profession light: the action of the light sprite for professions 0 to 3.
const int kProfessionLightAction[kProfessionsWithArt] = {2, 0, 3, 3};

int buffAction(_E_ADDITIONAL_BUFF buff) { return buff == E_ADDITIONAL_BUFF_2 ? 1 : 0; }
bool hasBuff(_E_ADDITIONAL_BUFF buff) { return buff == E_ADDITIONAL_BUFF_1 || buff == E_ADDITIONAL_BUFF_2; }

void dropPart(Component* parent, CAction*& part) { removeAndDelete(parent, part); }

}  // namespace

int CardItem::borderLevel(int quality, int rank) {
  if (rank < 1) return quality;
  return quality + 1 < kMaxBorderLevel ? quality + 1 : kMaxBorderLevel;
}

CAction* CardItem::part(CProject* p, int table, int keyColumn, int key, int valueColumn) {
  CAction* source =
      TableDataSearcher::searchComponent<CAction>(p, table, keyColumn, key, valueColumn, ATYPE_ACTION);
  if (!source) return nullptr;
  CAction* copy = new CAction(p);
  copy->CopyFrom(source);
  return copy;
}

CAction* CardItem::spriteAction(CProject* p, int sprite, int action) {
  CSprite* s = packageSprite(p, sprite);
  CAction* source = s ? dynamic_cast<CAction*>(s->GetAction(action)) : nullptr;
  if (!source) return nullptr;
  CAction* copy = new CAction(p);
  copy->CopyFrom(source);
  return copy;
}

CardItem::CardItem(StudioWindow* window, CProject* P, int iconId, int quality, int rank,
                   E_PROFESSION profession, bool isMe, _E_Fight_Type type, bool isHuman,
                   _E_ADDITIONAL_BUFF buff)
    : m_window(window),
      m_character(P),
      m_actionsHeld(kActionsPackage),
      m_effectsHeld(kEffectsPackage),
      m_actions(m_actionsHeld.project()),
      m_effects(m_effectsHeld.project()),
      m_buff(buff) {
  setFocusable(false);
  m_borderLevel = borderLevel(quality, rank);
  if (hasBuff(buff)) {
    m_buffBorder = spriteAction(m_effects, kBuffBorderSprite, buffAction(buff));
    if (m_buffBorder) {
      m_buffBorder->setVisible(false);
      append(m_buffBorder);
    }
  }
  m_border = part(P, kBorderTable, kBorderLevelColumn, m_borderLevel, kBorderColumn);
  if (m_border) {
    append(m_border);
    setSize(m_border->getWidth(), m_border->getHeight());
  }
  bool ownArt = isMe || isHuman || type == PVP_FIGHT_TYPE || type == FRIEND_FIGHT_TYPE;
  m_portrait = part(P, ownArt ? kHeroTable : kMonsterTable, kIconColumn, iconId, kPortraitColumn);
  if (m_portrait) {
    m_portrait->setPosition((getWidth() - m_portrait->getWidth()) / 2 - kPortraitLeft,
                            getHeight() - m_portrait->getHeight() - kPortraitBottom);
    append(m_portrait);
  }
  m_borderMask = part(P, kBorderTable, kBorderLevelColumn, m_borderLevel, kBorderMaskColumn);
  if (m_borderMask) append(m_borderMask);
  m_bloodFrame = spriteAction(P, kBloodSprite, 0);
  m_bloodFront = spriteAction(P, kBloodSprite, isMe ? 2 : 1);
  m_bloodThird = spriteAction(P, kBloodSprite, 3);
  for (CAction* a : {m_bloodFrame, m_bloodFront, m_bloodThird})
    if (a) append(a);
  if (m_bloodFront) m_bloodFront->setPosition(m_bloodFront->getX() + kBloodFrontShift, m_bloodFront->getY());
  if (m_bloodThird) m_bloodThird->setVisible(false);
  if (CSprite* badge = packageSprite(P, isMe ? kOwnBadgeSprite : kOtherBadgeSprite)) {
    m_badge = new CSprite(P);
    m_badge->CopyFrom(badge);
    append(m_badge);
  }
  setCardIdentity(profession);
  m_hurtLight = spriteAction(P, kLightSprite, kHurtLightAction);
  m_death = spriteAction(m_effects, kDeathSprite, 0);
  if (m_death) m_death->setCirclePlay(false);
}

CardItem::~CardItem() {
  remvoveAllActions();
  if (m_dying) m_dying->release();
  removeAll();
  for (CAction** a : {&m_border, &m_borderMask, &m_portrait, &m_bloodFrame, &m_bloodFront, &m_bloodThird,
                      &m_buffBorder, &m_blink, &m_professionLight, &m_hurtLight, &m_death})
    dropPart(this, *a);
  removeAndDelete(this, m_badge);
}

void CardItem::setCardIdentity(E_PROFESSION profession) {
  int p = static_cast<int>(profession);
  if (p < 0 || p >= kProfessionsWithArt) return;
  if (m_badge) m_badge->SetSubIndex(p);
  dropPart(this, m_professionLight);
  m_professionLight = spriteAction(m_character, kLightSprite, kProfessionLightAction[p]);
}

void CardItem::insertHurtLight() {
  if (!m_hurtLight || !m_border) return;
  int border = getComponentIndexOf(m_border);
  if (border < 0) return;
  if (getComponentIndexOf(m_hurtLight) >= 0) return;
  insert(m_hurtLight, border + 1);
}

void CardItem::removeHurtLight() {
  if (m_hurtLight && getComponentIndexOf(m_hurtLight) >= 0) remove(m_hurtLight);
}

void CardItem::showCardBorderLight() {
  if (m_buffBorder) m_buffBorder->setVisible(true);
}

void CardItem::startCardBlink(float delay) {
  if (!hasBuff(m_buff)) return;
  runAction(ZCSequence::create(ZCDelayTime::create(delay),
                               ZCCallFunc::create(this, callfunc_selector(CardItem::showCardBlinkAnimation)),
                               nullptr));
}

void CardItem::showCardBlinkAnimation() {
  if (!hasBuff(m_buff)) return;
  showCardBorderLight();
  dropPart(this, m_blink);
  m_blink = spriteAction(m_effects, kBlinkSprite, buffAction(m_buff));
  if (!m_blink) return;
  m_blink->resetAction();
  m_blink->setHideWhenFinish(true);
  m_blink->StartAnim(false);
  append(m_blink);
}

void CardItem::setDie(ZelObject* target, SEL_CardCallback callback) {
  m_dieTarget = target;
  m_dieCallback = callback;
  runAction(ZCCallFunc::create(this, callfunc_selector(CardItem::playDieAnim)));
}

void CardItem::playDieAnim() {
  if (m_dying) return;
  float seconds = m_death ? m_death->GetActionTotalTimeOfSecond() : 0;
  removeAllItem();
  if (m_actions) {
    CCombiner* shake = dynamic_cast<CCombiner*>(m_actions->GetObject(kDeathShakeCombiner, ATYPE_COMBINER));
    ZCAction* a = shake ? shake->getZCAction() : nullptr;
    Component* scene = m_window ? dynamic_cast<Component*>(m_window->getScene()) : nullptr;
    if (a && scene)
      scene->runAction(a);
    else if (a)
      zcDiscardUnowned(a);
  }
  ZCFiniteTimeAction* play = nullptr;
  if (m_death) {
    m_death->resetAction();
    m_death->StartAnim(false);
    opoint centre((getWidth() - m_death->getWidth()) / 2, (getHeight() - m_death->getHeight()) / 2);
    play = TimeAction::create(seconds, this, m_death, &centre, nullptr, false, false, false);
  } else {
    play = ExtraAction::create();
  }
  ZCFiniteTimeAction* call =
      m_dieTarget && m_dieCallback
          ? static_cast<ZCFiniteTimeAction*>(ZCCallFuncND::create(m_dieTarget, m_dieCallback, nullptr))
          : ExtraAction::create();
  m_dying = ZCSequence::create(play, call, nullptr);
  m_dying->retain();
  runAction(m_dying);
}

void CardItem::removeAllItem() { removeAll(); }

void CardItem::startTrail(opoint target) {
  m_trail = true;
  m_trailTarget = target;
}

void CardItem::stopTrail() { m_trail = false; }

std::vector<CardItem::TrailImage> CardItem::trailImages() {
  std::vector<TrailImage> out;
  if (!m_trail) return out;
  float vx = static_cast<float>(m_trailTarget.ix - getX()),
        vy = static_cast<float>(m_trailTarget.iy - getY());
  float length = std::sqrt(vx * vx + vy * vy);
  // A target on the picture itself gives no direction: straight up.
  float theta = length > 0 ? std::acos(-vy / length) / kRadiansPerDegree : 0;
  int dx = getX() - m_trailTarget.ix;
  if (dx < 1 && dx != 0) theta = -theta;
  for (int k = 1; k <= kTrailImages; ++k) {
    float d = static_cast<float>(kTrailStep * k);
    float a = theta * kRadiansPerDegree;
    out.push_back({opoint(static_cast<int>(d * std::sin(a)), static_cast<int>(d * std::cos(a))),
                   static_cast<float>(kTrailImages + 1 - k) * 0.1f});
  }
  return out;
}

void CardItem::draw() {
  if (!m_trail) {
    Component::draw();
    return;
  }
  int x = getX(), y = getY();
  float alpha = getAlpha();
  for (const TrailImage& t : trailImages()) {
    setPosition(x + t.offset.ix, y + t.offset.iy);
    setAlpha(t.alpha);
    Component::draw();
  }
  setPosition(x, y);
  setAlpha(alpha);
  Component::draw();
}

}  // namespace zelframe
