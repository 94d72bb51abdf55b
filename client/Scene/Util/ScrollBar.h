// One strip of items that scrolls item by item under the finger; a touch
// that rests on an item is forwarded to it, a quick drag scrolls instead.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "base/util/Geometry.h"
#include "client/Scene/Util/Page.h"

namespace zelframe {

enum ScrollBarSliderDir { LEFTRIGHT = 0, UPDOWN = 1, ITEMNOSLIDE_LEFTRIGHT = 2, ITEMNOSLIDE_UPDOWN = 3 };

class ScrollBar : public Component {
 public:
  typedef void (Component::*MoveEndCallback)(ScrollBar*);

  ScrollBar(ScrollBarSliderDir direction, orect rect);
  ~ScrollBar() override;

  virtual void tableListPre(bool animate);
  virtual void tableListNext(bool animate);
  virtual void tableListTo(int index, bool animate);
  virtual void deleteAllScrollBarItem();
  virtual void deleteScrollBarItemtByIndex(int index);
  virtual void deleteScrollBarItem(Component* item);
  virtual void addComponent(Component* item, int index);
  virtual void setCallBackTargetComponent(Component* target, MoveEndCallback callback);
  virtual void setStartPointAndItemSize(opoint start, osize itemSize);
  virtual void setLineNum(int visible);
  virtual void setLRAndTBDis(int gapX, int gapY);

  int getItemCount() const { return (int)m_items.size(); }
  Component* getItemByIndex(int index);
  int getCurrentItemIndex() const { return m_index; }
  void setScriptHandlerMoveEnd(int handler);
  void removeScriptHandlerMoveEnd();
  int getScriptHandlerMoveEnd() const { return m_scriptMoveEnd; }

  void handle(float dt) override;
  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;

  int getState() const { return m_state; }
  int getScrollOffset() const { return m_offset; }
  size_t pendingTouchCount() const { return m_queue.size(); }

 private:
  bool horizontal() const { return m_dir == LEFTRIGHT || m_dir == ITEMNOSLIDE_LEFTRIGHT; }
  bool isStatic() const { return m_dir == ITEMNOSLIDE_LEFTRIGHT || m_dir == ITEMNOSLIDE_UPDOWN; }
  int step() const;
  int axisOf(int x, int y) const { return horizontal() ? x : y; }
  int maxIndex() const;
  void layoutItems();
  void pointerMoveLogic(int x, int y);
  Component* itemAt(int x, int y);
  void startForwarding();
  void settleTo(int index, bool animate);
  void finishSettling();

  osize m_itemSize;
  int m_gapX = 3, m_gapY = 3;
  opoint m_start;
  int m_first = 0, m_lastChild = -1;
  int m_index = 0;
  int m_lineNum = 0;
  orect m_content, m_view, m_touchRect;
  int m_offset = 0;
  ScrollBarSliderDir m_dir;
  bool m_animate = true;
  Component* m_moveEndTarget = nullptr;
  MoveEndCallback m_moveEnd = nullptr;
  int m_scriptMoveEnd = 0;
  bool m_down = false;
  opoint m_lastPt, m_refPt;
  int m_state = Page::kIdle;
  std::vector<Component*> m_items;
  std::deque<QueuedTouch> m_queue;
  uint64_t m_downTime = 0;
  Component* m_touched = nullptr;
};

}  // namespace zelframe
