// Flies one copy of a projectile animation from the attacker to each
// target, turned to face it, over the action's duration.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "base/util/Geometry.h"

namespace zelframe {

class CAction;
class HeroCard;

class ShootAction : public ZCActionInterval {
 public:
  ~ShootAction() override;

  // The targets follow `target`, ended by null. Null without a layer, a
  // projectile, a first target or the attacker's picture.
  static ShootAction* create(float duration, Component* layer, HeroCard* attacker, CAction* projectile,
                             HeroCard* target, ...);
  bool initWithDuration(float duration, Component* layer, HeroCard* attacker, CAction* projectile,
                        std::vector<HeroCard*>& targets);

  void update(float t) override;
  void startWithTarget(Component* target) override;
  void stop() override;

  // Where a projectile from `from` to `to` (centres) is turned, in
  // degrees, and where a w x h copy ends.
  static double facingDegrees(opoint from, opoint to);
  static opoint endPoint(opoint to, double degrees, int w, int h);

  const std::vector<CAction*>& getCopies() const { return m_copies; }
  const std::vector<opoint>& getEndPoints() const { return m_ends; }

 private:
  ShootAction() = default;

  Component* m_layer = nullptr;  // reached only while it is live
  unsigned int m_layerID = 0;
  std::vector<Component*> m_targets;
  std::vector<CAction*> m_copies;  // owned
  std::vector<opoint> m_ends;
  std::vector<ZCAction*> m_moves;  // retained
};

}  // namespace zelframe
