// The visible items of a list fly in from the left one after the other.
#pragma once
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "base/util/Geometry.h"

namespace zelframe {

class CAction;
class CProject;
class List;
class ZCSequence;

class ListEntryAction : public ZCActionInterval {
 public:
  // Each item waits this much longer than the one before it.
  static constexpr float kStagger = 0.16f;
  // The flight back to its place.
  static constexpr float kFlight = 0.4f;
  // The effect after each item's flight: the first action of this sprite of
  // the actions package.
  static constexpr int kEffectSprite = 3;

  // Stops the list, scrolls it to the top and hides the visible items.
  static ListEntryAction* create(List* list, orect rect, float duration);
  ~ListEntryAction() override;

  void startWithTarget(Component* target) override;
  void update(float t) override;
  void stop() override;

  const std::vector<Component*>& items() const { return m_items; }
  const std::vector<ZCSequence*>& sequences() const { return m_sequences; }
  // The effect shown after item i's flight; empty without the package.
  const std::vector<CAction*>& effects() const { return m_effects; }

 private:
  struct Placer;

  ListEntryAction() = default;
  // A rewound copy of the effect, or null without it.
  CAction* makeEffect() const;

  List* m_list = nullptr;
  std::vector<Component*> m_items;
  std::vector<ZCSequence*> m_sequences;  // retained
  std::vector<std::unique_ptr<Placer>> m_placers;
  std::vector<CAction*> m_effects;  // owned; shown on their items by the sequences
  CProject* m_actions = nullptr;
  orect m_rect;
};

}  // namespace zelframe
