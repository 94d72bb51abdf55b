// The versus splash before a ladder fight: a combiner of "PVPScene.pakx"
// played on the caller's window, the music stopped and the start-of-battle
// sound played; the caller's callback comes when the animation ends.
#pragma once
#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "client/AppEntry/ResManager.h"

namespace zelframe {

class Component;
class CProject;

// The ladder's package, one of whose combiners is the splash.
constexpr const char* kPvpPackage = "PVPScene.pakx";

typedef void (ZelObject::*SEL_EntryAnimationEnd)(Component*, void*);

struct EntryAnimationPara {
  CProject* project = nullptr;  // the caller's; not read
  int combinerId = 0;
  int unused = 0;
  Component* window = nullptr;
  ZelObject* target = nullptr;
  SEL_EntryAnimationEnd callback = nullptr;
};

class FightEntryAnimation : public ZelObject {
 public:
  FightEntryAnimation();
  ~FightEntryAnimation() override;
  FightEntryAnimation(const FightEntryAnimation&) = delete;
  FightEntryAnimation& operator=(const FightEntryAnimation&) = delete;

  void createPVPFightAnimation(EntryAnimationPara* para);

  Component* getLayer() { return m_layer; }

 private:
  void animationEnded();

  EntryAnimationPara m_para;
  bool m_hasPara = false;
  Component* m_layer = nullptr;  // on the window's recycle list
  HeldPackage m_held;            // for the splash's life
  CProject* m_package;
};

}  // namespace zelframe
