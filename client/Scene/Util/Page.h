// A list that shows its items page by page under the finger and passes taps
// through to them once the gesture is known to be a tap.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "base/util/Geometry.h"

namespace zelframe {

enum SliderDir { LEFTORRIGHT = 0, UPORDOWN = 1, NOSLIDER = 2 };

// A touch held back for the items, replayed one per frame.
struct QueuedTouch {
  enum Kind { kDown = 0, kMoved = 1, kUp = 2 };
  int x, y, kind;
};

// Hands the oldest held-back touch to `host`'s children, as the component
// base dispatches it; nothing when none is held.
void replayNextTouch(std::deque<QueuedTouch>& queue, Component& host);

// Moves under this many pixels in both axes are not a drag.
constexpr int kListTapSlop = 25;

class Page : public Component {
 public:
  typedef void (Component::*MoveEndCallback)(Page*);
  typedef void (Component::*ItemSelectedCallback)(Component*);

  enum State { kIdle = 0, kDragging = 1, kSettling = 2, kForwarding = 3 };

  Page(SliderDir direction, orect rect);
  ~Page() override;

  virtual void pagePre();
  virtual void pageNext();
  virtual void removeAllPageItem();
  virtual void removePageItemtByIndex(int index);
  virtual void removePageItem(Component* item);
  virtual void deleteAllPageItem();
  virtual void deletePageItemtByIndex(int index);
  virtual void deletePageItem(Component* item);
  virtual void addComponent(Component* item, int index);
  virtual void setCurPageIndex(int index);
  virtual void setMoveEndCallBack(Component* target, MoveEndCallback callback);
  virtual void setItemSelectedCallBack(Component* target, ItemSelectedCallback callback);
  virtual void setStartPointAndItemSize(opoint start, osize itemSize);
  virtual void setLineNumAndPageMaxSHowNum(int perLine, int perPage);
  virtual void setLRAndTBDis(int itemGapX, int itemGapY, int pageGapX, int pageGapY);
  virtual void setTouchDisalbe(bool disabled);
  virtual void setItemMoveSpeed(int pixelsPerFrame);

  Component* getItemByIndex(int index);
  int getItemCount() const { return (int)m_items.size(); }
  int getPageCount() const;
  int getCurPageIndex() const;
  int getPageMaxShowNum() const { return m_perPage; }
  bool isCanPageNext() const { return m_curPage < m_pageCount - 1; }
  bool isCanPagePrev() const { return m_curPage > 0; }
  void setPageAutoEdgeBack(bool on) { m_edgeBack = on; }
  void setScriptHandlerMoveEnd(int handler);
  void removeScriptHandlerMoveEnd();
  int getScriptHandlerMoveEnd() const { return m_scriptMoveEnd; }

  void handle(float dt) override;
  void paintComponents() override;
  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;

  // Inspection.
  int getState() const { return m_state; }
  int getScrollOffset() const { return m_offset; }
  int getFirstChildIndex() const { return m_first; }
  int getLastChildIndex() const { return m_last; }
  size_t pendingTouchCount() const { return m_queue.size(); }

 private:
  int pageStep() const;
  int axisOf(int x, int y) const { return m_dir == UPORDOWN ? y : x; }
  int viewLength() const { return m_dir == UPORDOWN ? m_height : m_width; }
  int pageGap() const { return m_dir == UPORDOWN ? m_pageGapY : m_pageGapX; }
  void recomputePages();
  void recomputeContent();
  void rebuildWindow();
  void layoutItems();
  void pointerMoveLogic(int x, int y);
  Component* itemOfCurrentPageAt(int x, int y);
  void removeAt(int index, bool destroy);
  void clearItems(bool destroy);
  void queueTouch(int x, int y, int kind) { m_queue.push_back({x, y, kind}); }
  void finishSettling();

  osize m_itemSize;
  int m_itemGapX = 3, m_itemGapY = 3;
  int m_pageGapX = 10, m_pageGapY = 10;
  opoint m_start;
  int m_first = 0, m_last = -1, m_shown = 0;
  int m_perLine = 0, m_perPage = 0;
  orect m_content, m_view, m_touchRect;
  int m_offset = 0;
  SliderDir m_dir;
  int m_curPage = 0, m_pageCount = 0;
  Component* m_moveEndTarget = nullptr;
  MoveEndCallback m_moveEnd = nullptr;
  int m_scriptMoveEnd = 0;
  Component* m_selectedTarget = nullptr;
  ItemSelectedCallback m_selected = nullptr;
  bool m_touchDisabled = false;
  int m_moveSpeed = 30;
  bool m_down = false;
  opoint m_lastPt, m_refPt;
  int m_state = kIdle;
  bool m_pageTurned = false;
  std::vector<Component*> m_items;
  std::deque<QueuedTouch> m_queue;
  uint64_t m_downTime = 0;
  Component* m_touched = nullptr;
  bool m_edgeBack = true;
};

}  // namespace zelframe
