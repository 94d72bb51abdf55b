// A window whose children form a content larger than the panel, moved under
// a view port by dragging, flinging and keys, with a rubber band past the
// ends, bounce-back and a fading scroll bar.
#pragma once
#include <cstdint>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/core/Window.h"

namespace zelframe {

class CABase;

// The animation of one scroll (viscous-fluid curve) or fling (constant
// deceleration), read against the engine clock.
class Scroller {
 public:
  // Deceleration of a fling per unit of friction, in pixels per second².
  static constexpr float kDecelerationPerFriction = 925.9823f;
  // The viscous-fluid scale of a scroll's curve.
  static constexpr float kViscousFluidScale = 8.0f;

  explicit Scroller(float friction = 1.0f);
  void startScroll(int sx, int sy, int dx, int dy, int durationMs);
  void fling(int sx, int sy, int vx, int vy, int minX, int maxX, int minY, int maxY);
  // False when finished; else moves the current position to now.
  bool computeScrollOffset();
  void abortAnimation();
  bool isFinished() const { return m_finished; }
  int getCurrX() const { return m_currX; }
  int getCurrY() const { return m_currY; }
  int getFinalX() const { return m_finalX; }
  int getFinalY() const { return m_finalY; }
  int getDuration() const { return m_duration; }
  int getMode() const { return m_mode; }

 private:
  float viscousFluid(float x) const;
  int m_mode = 0;
  int m_startX = 0, m_startY = 0, m_finalX = 0, m_finalY = 0;
  int m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
  int m_currX = 0, m_currY = 0;
  int64_t m_startTime = 0;
  int m_duration = 0;
  float m_durationReciprocal = 0;
  float m_deltaX = 0, m_deltaY = 0;
  float m_viscousFluidScale = kViscousFluidScale;
  float m_viscousFluidNormalize = 1.0f;
  bool m_finished = true;
  float m_coeffX = 0.0f, m_coeffY = 1.0f;
  float m_velocity = 0.0f;
  float m_deceleration;
};

// Velocity from the touch points of the last 200 ms (ten samples at most).
class VelocityTracker final : public TouchVelocityTracker {
 public:
  static const int kSamples = 10;
  // Samples older than this before the newest one are dropped.
  static constexpr int64_t kHorizonMs = 200;
  static VelocityTracker* obtain();
  void recycle() override;
  void clear();
  void addPoint(float x, float y, int64_t timeMs) override;
  void computeCurrentVelocity(int units);
  float getXVelocity() const { return m_xVelocity; }
  float getYVelocity() const { return m_yVelocity; }
  int sampleCount() const;

 private:
  float m_x[kSamples] = {};
  float m_y[kSamples] = {};
  int64_t m_time[kSamples] = {};
  float m_xVelocity = 0, m_yVelocity = 0;
};

// Draws a bar from a sprite whose sub-actions are the top cap, the middle
// piece repeated and the bottom cap.
class ScrollBarRender {
 public:
  explicit ScrollBarRender(CABase* sprite) : m_sprite(sprite) {}
  virtual ~ScrollBarRender() {}
  virtual void draw(bool overSlip, int x, int y, int width, int viewHeight, int viewPortY, int contentHeight);

 private:
  CABase* m_sprite;
};

enum Touch_Mode {
  TOUCH_MODE_REST = 0,
  TOUCH_MODE_DOWN = 1,
  TOUCH_MODE_TAP = 2,
  TOUCH_MODE_DONE_WAITING = 3,
  TOUCH_MODE_SCROLL = 4,
  TOUCH_MODE_FLING = 5,
  TOUCH_MODE_OVERSCROLL = 6,
  TOUCH_MODE_SLIDE = 7
};

class ScrollPanel : public Window {
 public:
  // A press held this long (ms) without moving past the slop reaches the children.
  static constexpr int kPressDelayMs = 50;
  // Scrolling back into range after an overscroll takes this long (ms).
  static constexpr int kBounceBackMs = 400;
  // Frames the scroll bar stays after a release; while touched it stays
  // (as good as) for ever.
  static constexpr int kBarRestFrames = 30;
  static constexpr int kBarWhileTouchedFrames = 0xFFFFFF;
  // Over its last frames the bar fades out: alpha = frames left / this.
  static constexpr int kBarFadeFrames = 10;
  // Defaults of touchSlop (pixels), pixelPerSecond (velocity unit, ms) and
  // minFlingVelocity (pixels per second).
  static constexpr int kDefaultTouchSlop = 25;
  static constexpr int kDefaultPixelPerSecond = 1000;
  static constexpr int kDefaultMinFlingVelocity = 50;
  // A fling past an end with overSlip is spent once a step moves less.
  static constexpr int kSpentFlingStep = 20;

  ScrollPanel();
  ~ScrollPanel() override;

  void setSize(int w, int h) override;
  void handle(float dt) override;
  void paint() override;
  void paintComponents() override {}
  // The component's key handling; an arrow or centre key nobody took moves
  // the view or the focus (scrollAction).
  bool keyPressed(int key) override;
  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;
  bool touchEventDownComponents(int x, int y) override;
  bool touchEventMoveComponents(int x, int y) override;
  bool touchEventUpComponents(int x, int y) override;
  void hideNotify() override;

  virtual int touchEventUpScrolPanel(int, int) { return 0; }
  virtual int touchEventDownScrolPanel(int, int) { return 0; }
  virtual int touchEventMoveScrolPanel(int, int) { return 0; }
  virtual void updateView() {}
  virtual void drawScrollBar();
  virtual void paintPanel();
  virtual void paintItem(Component* c);
  virtual int scrollAction(int key);

  void setViewPortY(int y);
  void setViewPortX(int x);
  void setTouchMode(Touch_Mode mode);
  void setScrollBarAutoHideDeylay(int frames);
  void clearScrollBarHideDeylay() { m_barCountdown = 0; }
  void stopScroll();
  void slideHorizontal(int distance, int durationMs);
  void delayTouchCallBack(float dt);

  int getViewPortX() const { return m_viewPortX; }
  int getViewPortY() const { return m_viewPortY; }
  int getScrollStepX() const { return m_scrollStepX; }
  int getScrollStepY() const { return m_scrollStepY; }
  void setScrollStepX(int s) { m_scrollStepX = s; }
  void setScrollStepY(int s) { m_scrollStepY = s; }
  Touch_Mode getTouchMode() const { return m_touchMode; }
  bool isCanScrollH() const { return m_canScrollH; }
  bool isCanScrollV() const { return m_canScrollV; }
  void setCanScrollH(bool on) { m_canScrollH = on; }
  void setCanScrollV(bool on) { m_canScrollV = on; }
  bool isOverSlip() const { return m_overSlip; }
  void setOverSlip(bool on) { m_overSlip = on; }
  void setHideScrollBar(bool on) { m_hideScrollBar = on; }
  void setPixelPerSecond(int v) { m_pixelPerSecond = v; }
  void setTouchSlop(int v) { m_touchSlop = v; }
  void setTitleFieldHeight(int v) { m_titleFieldHeight = v; }
  int getScrollBarWidth() const { return m_scrollBarWidth; }
  void setScrollBarWidth(int w) { m_scrollBarWidth = w; }
  int getScrollBarTotalHeight() const { return m_contentHeight; }
  void setScrollBarTotalHeight(int h) { m_contentHeight = h; }
  int getScrollBarHTotalWidth() const { return m_contentWidth; }
  void setScrollBarHTotalWidth(int w) { m_contentWidth = w; }
  int getScrollFieldX() const { return m_workX; }
  int getScrollFieldY() const { return m_workY; }
  int getScrollFieldHeight() const { return m_workHeight; }
  bool canScrollUp() const { return m_viewPortY > 0; }
  bool canScrollDown() const { return m_viewHeight + m_viewPortY < m_contentHeight; }
  bool canScrollLeft() const { return m_viewPortX > 0; }
  bool canScrollRight() const { return m_viewWidth + m_viewPortX < m_contentWidth; }
  bool isShowScrolBarV() const { return m_canScrollV && (m_viewPortY > 0 || m_workHeight < m_contentHeight); }
  bool isShowScrolBarH() const { return m_canScrollH && (m_viewPortX > 0 || m_workWidth < m_contentWidth); }
  int getScrollActualBarWidth() const {
    return (!isShowScrolBarV() || m_hideScrollBar) ? 0 : m_scrollBarWidth;
  }
  int getScrollFieldWidth() const { return m_workWidth - getScrollActualBarWidth(); }
  int getBarCountdown() const { return m_barCountdown; }
  float getBarAlpha() const { return m_barAlpha; }
  bool isTouchPassedDown() const { return m_touchPassedDown; }
  Scroller& getScroller() { return m_scroller; }

  static int ScrollBar_Width;
  static ScrollBarRender* scrollBarRender;

 protected:
  int maxY() const;
  int maxX() const;
  bool outOfRangeY(int y) const;
  bool outOfRangeX(int x) const;
  void initScroll();
  void startFling(int vx, int vy);
  void startBounceBack();
  void handleDragged(Touch_Mode mode);
  void pressDelay();

  bool m_flag = true;
  bool m_hideScrollBar = false;
  Touch_Mode m_touchMode = TOUCH_MODE_REST;
  int m_titleFieldHeight = 0;
  int m_touchSlop = kDefaultTouchSlop;
  int m_lastFlingY = 0, m_lastFlingX = 0;
  int m_scrollBarX = 0, m_scrollBarY = 0;
  int m_scrollBarWidth;
  int m_viewHeight = 0;
  int m_contentHeight = 0;
  int m_viewWidth = 0;
  int m_contentWidth = 0;
  int m_viewPortY = 0, m_scrollStepY = 0;
  int m_viewPortX = 0, m_scrollStepX = 0;
  bool m_canScrollH = false;
  bool m_canScrollV = true;
  int m_lastTouchX = 0, m_lastTouchY = 0;
  int m_pendingDY = 0, m_pendingDX = 0;
  int64_t m_pressTime = -1;
  int m_pixelPerSecond = kDefaultPixelPerSecond;
  int m_minFlingVelocity = kDefaultMinFlingVelocity;
  bool m_overSlip = true;
  int m_lastScrollX = 0, m_lastScrollY = 0;
  int m_overscrollLimit = -1;
  bool m_edgeReached = false;
  Scroller m_scroller;
  int m_barCountdown = 0;
  float m_barAlpha = 1.0f;
  bool m_touchPassedDown = false;
  int m_scissorSave[4] = {};
};

}  // namespace zelframe
