// The dragon's transitions between the dragon-defence pages: combiners 0,
// 1 and 2 of the event's package (entry, out, fade-in), their child trees
// 6, 5 and 4 run on the page, ending in the parameter's call-back.
#pragma once
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

enum DragonAnimationType {
  DRAGON_ANIMATION_ENTRY = 0,
  DRAGON_ANIMATION_OUT = 1,
  DRAGON_ANIMATION_FADE_IN = 2
};

typedef void (ZelObject::*SEL_DragonCallBack)(Component*, void*);

struct DragonAnimationParam {
  Component* page = nullptr;
  DragonAnimationType type = DRAGON_ANIMATION_ENTRY;
  ZelObject* target = nullptr;
  SEL_DragonCallBack callback = nullptr;
};

class DragonAnimation : public StudioWindow {
 public:
  static constexpr int kEntryY = -657, kFadeInY = -257;
  static constexpr int kOverlayPriority = 4;

  DragonAnimation();
  ~DragonAnimation() override;

  // Each false (no call-back to come) without its combiner or tree.
  bool createDragonEntryAnimation(DragonAnimationParam* param);
  bool createDragonOutAnimation(DragonAnimationParam* param);
  bool createDragonFadeInAnimation(DragonAnimationParam* param);
  Component* overlay() const { return m_overlay; }
  // Takes the overlay off its page and deletes it; the owner calls it
  // before its pages go.
  void releaseOverlay();

 private:
  bool run(DragonAnimationParam* param, int combiner, int childTree);
  void ended();

  ScreenKit m_kit;  // first: it goes last
  CProject* m_package = nullptr;
  Component* m_overlay = nullptr;  // owned
  Component* m_host = nullptr;     // the page the overlay is on
  DragonAnimationParam m_running;
};

}  // namespace zelframe
