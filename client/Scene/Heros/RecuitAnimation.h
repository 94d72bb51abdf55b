// The page a recruit plays over the main UI: the recruited hero's card runs
// the recruit effect of "Actions.pakx", then the page goes back. A tap
// leaves once the effect raised "close"; without a playable effect the page
// goes back at once.
#pragma once

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;

class RecuitAnimation : public StudioWindow {
 public:
  static constexpr int kScene = 0;
  static constexpr int kCombiner = 3;
  static constexpr int kIconNode = 10;

  static RecuitAnimation* create();
  ~RecuitAnimation() override;
  RecuitAnimation(const RecuitAnimation&) = delete;
  RecuitAnimation& operator=(const RecuitAnimation&) = delete;

  // The card the effect shows (a copy of it is placed; the caller keeps it).
  void setIconComponent(Component* icon) { m_icon = icon; }
  void showRecuitAnimation();
  void onRecuitAnimationEnd();
  void onCloseCallBack();
  bool touchEventUp(int x, int y) override;

  Component* holder() const { return m_holder; }
  bool closable() const { return m_closable; }
  // Whether the effect's sequence is still running on the holder.
  bool running() const;

 private:
  RecuitAnimation();
  void goBackSoon();

  ScreenKit m_kit;  // first: it goes last
  CProject* m_actions = nullptr;
  Component* m_icon = nullptr;
  Component* m_holder = nullptr;
  bool m_closable = false;
  bool m_left = false;
};

}  // namespace zelframe
