// The fight-status stamp of a friend row: combiner 0 of the friend package
// with the stamp of the status placed on its nodes and its named call
// (the row's shake) keyed to the row.
#pragma once
#include <string>

namespace zelframe {

class CProject;
class Component;
class ZCFiniteTimeAction;

class FriendAnimationFactory {
 public:
  static constexpr int kStampCombiner = 0, kStampSprite = 0;
  static constexpr int kStampNodes[2] = {7, 13};
  static constexpr int kCallNode = 8;
  static constexpr int kHolderPriority = 4;

  FriendAnimationFactory() = default;
  ~FriendAnimationFactory();
  FriendAnimationFactory(const FriendAnimationFactory&) = delete;
  FriendAnimationFactory& operator=(const FriendAnimationFactory&) = delete;

  // Plays the stamp of `status` (1 to 3; 0 plays nothing, above 3 no stamp)
  // after `delay` seconds on `parent`, the named call `callName` at its
  // impact and `callback` at its end. The callback is taken in every case.
  void showFriendAnimation(CProject* project, Component* parent, ZCFiniteTimeAction* callback, int status,
                           const std::string& callName, float delay);
  Component* holder() const { return m_holder; }
  // Takes the holder off its parent before the parent goes.
  void detach();

 private:
  Component* m_holder = nullptr;  // owned
  Component* m_parent = nullptr;
};

}  // namespace zelframe
