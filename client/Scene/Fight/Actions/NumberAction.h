// Pops a damage or healing number up over a card: the number in the fight
// package's glyphs, grown and faded by its pop-up combiner.
#pragma once
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "base/util/Geometry.h"
#include "client/AppEntry/ResManager.h"

namespace zelframe {

class CProject;
class ImageNumber;

class NumberAction : public ZCActionInterval {
 public:
  // Glyph sprites of the fight package: damage (0 or less) and healing,
  // plain and critical; the pop-up combiner; the number's priority.
  static constexpr int kDamageSprite = 4, kHealSprite = 5, kCriticalDamageSprite = 6, kCriticalHealSprite = 7;
  static constexpr int kPopUpCombiner = 23;
  static constexpr int kNumberPriority = 11;

  NumberAction();
  ~NumberAction() override;

  static NumberAction* create(float duration, Component* layer, const int& number, const opoint& position,
                              const osize& size, bool critical, bool unused);
  bool initWithDuration(float duration, Component* layer, const int& number, const opoint& position,
                        const osize& size, bool critical, bool unused);

  // Nothing without a target.
  void startWithTarget(Component* target) override;
  void update(float t) override;

  static int glyphSprite(int number, bool critical);
  ImageNumber* getNumber() { return m_image; }

  // A component for the action's users; the action never reads it.
  Component* m_pNumberComp = nullptr;

 private:
  // Takes the number off its layer and lets go of the pop-up.
  void dropNumber();

  int m_number = 0;
  opoint m_position;
  ZCAction* m_popUp = nullptr;   // retained
  Component* m_layer = nullptr;  // reached only while it is live
  unsigned int m_layerID = 0;
  ImageNumber* m_image = nullptr;  // owned
  HeldPackage m_held;              // "FightRes.pakx", for the action's life
  CProject* m_project;
};

}  // namespace zelframe
