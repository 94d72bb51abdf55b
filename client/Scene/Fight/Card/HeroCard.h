// The logical battle card the replay works with: where it stands, its
// soldiers and the outcome of the current hurt. Never drawn itself; its
// picture (CardItem) stands in the window.
#pragma once
#include <deque>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "base/util/Geometry.h"
#include "client/Scene/Fight/FightTypes.h"

namespace zelframe {

class CardItem;
class CProject;
class StudioWindow;

typedef void (ZelObject::*SEL_CardCallback)(Component*, void*);

class HeroCard : public Component {
 public:
  HeroCard(StudioWindow* window, CProject* characterPackage, int row, int col, int iconId, int quality,
           int rank, E_PROFESSION profession, bool isMe, _E_Fight_Type type, bool isHuman,
           _E_ADDITIONAL_BUFF buff);
  ~HeroCard() override;

  virtual void born(int const&, int const&) {}
  virtual bool invokeAttact(HeroCard*) { return true; }
  virtual bool isAttacted(HeroCard*) { return true; }
  virtual void die(ZelObject* target, SEL_CardCallback callback);
  virtual void actionStartCallback(Component*) {}
  virtual void actionEndCallback(Component*) {}
  void update(float) override {}

  // Runs the action on the picture.
  void runAction(ZCAction* action);
  void setCardAlive(bool isAlive) { alive = isAlive; }
  // Soldiers after a hurt of `damage` (a negative one heals): never below 0
  // nor above the start.
  void setCardDamage(int damage);
  // Action callbacks: the trail towards a point, and its end. The point is
  // one the card keeps (keepTrailPoint): a call dropped with its fight
  // before it ran has nothing to free.
  opoint* keepTrailPoint(opoint point);
  void startTrailAction(Component*, void* point);
  void clearTrailEffect();

  CardItem* cardItem;
  int iconId;
  int row, col;
  int maxSoldiers = 0;
  int lastDamage = 0;
  int soldiers = 0;
  StudioWindow* window;
  bool alive = true;
  bool isMainTarget = false;
  int profession;
  bool isMe;
  bool isCritical = false, isDodged = false, isParried = false;

 private:
  std::deque<opoint> m_trailPoints;  // a deque keeps the points in place
};

}  // namespace zelframe
