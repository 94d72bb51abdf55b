#include "client/Scene/Fight/Card/HeroCard.h"

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Fight/Card/CardItem.h"

namespace zelframe {

HeroCard::HeroCard(StudioWindow* win, CProject* characterPackage, int r, int c, int icon, int quality,
                   int rank, E_PROFESSION prof, bool me, _E_Fight_Type type, bool isHuman,
                   _E_ADDITIONAL_BUFF buff)
    : cardItem(new CardItem(win, characterPackage, icon, quality, rank, prof, me, type, isHuman, buff)),
      iconId(icon),
      row(r),
      col(c),
      window(win),
      profession(prof),
      isMe(me) {
  setVisible(false);
  if (window) window->append(cardItem);
}

HeroCard::~HeroCard() {
  if (window) window->remove(cardItem);
  delete cardItem;
}

void HeroCard::die(ZelObject* target, SEL_CardCallback callback) { cardItem->setDie(target, callback); }

void HeroCard::runAction(ZCAction* action) {
  if (action) cardItem->runAction(action);
}

void HeroCard::setCardDamage(int damage) {
  lastDamage = damage;
  // In 64 bits: a damage at the integer limits must not wrap.
  long long left = static_cast<long long>(soldiers) - damage;
  if (left < 0) left = 0;
  if (left > maxSoldiers) left = maxSoldiers;
  soldiers = static_cast<int>(left);
}

opoint* HeroCard::keepTrailPoint(opoint point) {
  m_trailPoints.push_back(point);
  return &m_trailPoints.back();
}

void HeroCard::startTrailAction(Component*, void* point) {
  if (opoint* p = static_cast<opoint*>(point)) cardItem->startTrail(*p);
}

void HeroCard::clearTrailEffect() { cardItem->stopTrail(); }

}  // namespace zelframe
