// The visible items of a list fly in from the left one after the other.
#pragma once
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/util/Geometry.h"

namespace zelframe {

class List;
class ZCSequence;

class ListEntryAction : public ZCActionInterval {
 public:
  // Each item waits this much longer than the one before it.
  static constexpr float kStagger = 0.16f;
  // The flight back to its place.
  static constexpr float kFlight = 0.4f;

  // Stops the list, scrolls it to the top and hides the visible items.
  static ListEntryAction* create(List* list, orect rect, float duration);
  ~ListEntryAction() override;

  void startWithTarget(Component* target) override;
  void update(float t) override;
  void stop() override;

  const std::vector<Component*>& items() const { return m_items; }
  const std::vector<ZCSequence*>& sequences() const { return m_sequences; }

 private:
  struct Placer;

  ListEntryAction() = default;

  List* m_list = nullptr;
  std::vector<Component*> m_items;
  std::vector<ZCSequence*> m_sequences;  // retained
  std::vector<std::unique_ptr<Placer>> m_placers;
  orect m_rect;
};

}  // namespace zelframe
