// A carousel of figures on an ellipse; the figure at the front (the bottom
// of the ellipse) is the chosen one and shows its poem.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "base/util/Geometry.h"

namespace zelframe {

struct ShapeSwitcherItem {
  Component* figure = nullptr;
  Component* poem = nullptr;
  opoint position;
  double angle = 0;
  // Carried for the caller.
  int value = -1;
  bool flag = true;
  int extra = -1;
};

class ShapeSwitcher : public Component {
 public:
  typedef void (Component::*StopCallback)();
  enum State { kIdle = 0, kDragging = 2, kReturning = 3, kFlinging = 4 };
  static constexpr double kFrontAngle = 90, kBackAngle = 270, kFirstAngle = 35;
  static constexpr double kMinScale = 0.5, kMinAlpha = 0.9;

  ShapeSwitcher();
  ~ShapeSwitcher() override;

  void setCharacter(std::vector<ShapeSwitcherItem>& items, orect view, orect poem);
  ShapeSwitcherItem* getCurCharacter();
  bool isScrolling() const { return m_state != kIdle; }
  void setStopCallBack(Component* target, StopCallback callback);

  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;

  opoint getRunningPoint(double angle) const;
  void resetCharacterAfterAngleChanged(ShapeSwitcherItem& item);
  std::vector<ShapeSwitcherItem>& items() { return m_items; }
  double step() const { return m_step; }
  int state() const { return m_state; }
  // The rotation and end step of a release at `v` pixels per 500 ms.
  void fling(int v);

  static double normalise(double angle);

 private:
  void init();
  void returnCharacterState();
  void endStep();
  void poemFadeIn();
  void poemFadeOut();
  void stopAll();
  void sortByPriority();

  orect m_view, m_poemRect;
  std::vector<ShapeSwitcherItem> m_items;
  bool m_poemFaded = false;
  int m_state = kIdle;
  int m_downX = 0, m_curX = 0, m_prevX = 0;
  double m_step = 0;
  double m_minScale = kMinScale, m_minAlpha = kMinAlpha;
  int m_backY = 0, m_frontY = 0;
  Component* m_stopTarget = nullptr;
  StopCallback m_stop = nullptr;
  bool m_firstReturn = true;
};

// Turns every figure of a carousel by `to - from` degrees.
class ZCAngleAction : public ZCActionInterval {
 public:
  static ZCAngleAction* create(float duration, double from, double to);
  void startWithTarget(Component* target) override;
  void update(float t) override;

 private:
  ShapeSwitcher* m_switcher = nullptr;
  std::vector<double> m_start;
  bool m_started = false;
  double m_from = 0, m_to = 0;
};

}  // namespace zelframe
