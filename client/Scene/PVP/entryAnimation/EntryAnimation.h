// The editor-made entry and exit animations of the ladder's rows and
// stages: combiners 3 (up to six rows), 2 (the own stage), 0 (an opponent
// coming in) and 1 (an opponent going out) of the page's project.
#pragma once
#include <vector>

namespace zelframe {

class CProject;
class Component;
class ZCAction;
class ZelObject;

struct AnimationDataPara {
  using Callback = void (ZelObject::*)(Component*, void*);
  ZelObject* target = nullptr;
  Callback callback = nullptr;  // may be empty
  CProject* project = nullptr;
  Component* node = nullptr;
  std::vector<Component*> components;
};

class EntryAnimation {
 public:
  static constexpr int kListCombiner = 3;
  static constexpr int kMeCombiner = 2;
  static constexpr int kEnemyEntryCombiner = 0;
  static constexpr int kEnemyOutCombiner = 1;
  // Child trees of the list combiner, the last component first.
  static const int kListTrees[6];
  static constexpr int kStageTree = 2;

  // Runs child tree `index` of `tree` on the component, then the para's
  // callback; false when the tree yields no action.
  static bool createItemEntryAnimation(const AnimationDataPara& para, Component* component, ZCAction* tree,
                                       int index);
  // Nothing with more than six components.
  static void createPVPListEntryAnimation(const AnimationDataPara& para);
  static void createMeEntryAnimation(const AnimationDataPara& para);
  static void createEnemyEntryAnimation(const AnimationDataPara& para);
  static void createEnemyOutAnimation(const AnimationDataPara& para);
};

}  // namespace zelframe
