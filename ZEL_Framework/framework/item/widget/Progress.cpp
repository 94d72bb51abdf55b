#include "ZEL_Framework/framework/item/widget/Progress.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/core/ComponentRender.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelTime.h"

namespace zelframe {

namespace {
// A piece's size is its own: an animation is as large as its first key
// frame, a sprite as its first animation. Asking the shown key frame
// instead would give 0, as frames report no size of their own.
int pieceWidth(CABase* part) { return part ? part->getWidth() : 0; }
int pieceHeight(CABase* part) { return part ? part->getHeight() : 0; }
}  // namespace

void drawSpritePart(CABase* part, int x, int y, float sx, float sy) {
  if (!part) return;
  // Part positions inside the sprite are ignored: (x, y) is its corner.
  const int dx = x - part->getX(), dy = y - part->getY();
  zelGlTranslate(dx, dy);
  const bool scale = sx != 1.0f || sy != 1.0f;
  if (scale) zelBeginScale(sx, sy, 1.0f, part->getX(), part->getY());
  part->draw();
  if (scale) zelEndScale();
  zelGlTranslate(-dx, -dy);
}

// ---- Progress ---------------------------------------------------------------

Progress::Progress(CSprite* sprite) : m_sprite(sprite) { setClipRectSetting(true); }

void Progress::paint() {
  Component::paint();
  if (!m_sprite || m_progress == 0) return;
  CABase* left = m_sprite->GetAction(0);
  CABase* middle = m_sprite->GetAction(1);
  CABase* right = m_sprite->GetAction(2);
  if (!left || !middle || !right) return;
  const int w = m_progress, L = pieceWidth(left), R = pieceWidth(right);
  const int y = (m_height - pieceHeight(left)) / 2;
  if (w - L - R >= 1) {
    drawSpritePart(left, 0, y, 1.0f, 1.0f);
    const int mw = pieceWidth(middle);
    if (mw > 0) drawSpritePart(middle, L, y, (float)(w - L - R) / (float)mw, 1.0f);
    drawSpritePart(right, w - R, y, 1.0f, 1.0f);
  } else if (w >= 1) {
    if (m_sidesShowedCompletly) {
      drawSpritePart(left, 0, y, 1.0f, 1.0f);
      drawSpritePart(right, L, y, 1.0f, 1.0f);
    } else {
      if (L > 0) drawSpritePart(left, 0, y, ((float)w / 2.0f) / (float)L, 1.0f);
      if (w < L) return;
      if (R > 0) drawSpritePart(right, w / 2, y, ((float)w / 2.0f) / (float)R, 1.0f);
    }
  }
}

// ---- Slider -----------------------------------------------------------------

Slider::Slider(CABase* track, CABase* thumb, Progress* progress) : m_progress(progress), m_thumb(thumb) {
  if (track) initBound(track->getX(), track->getY(), track->getWidth(), track->getHeight());
  if (m_thumb) {
    m_thumb->SetSubIndex(0);
    // The thumb and the bar are drawing only: the slider takes the touch.
    m_thumb->setFocusable(false);
    m_thumb->setPosition(0, (m_height - pieceHeight(m_thumb)) / 2);
  }
  if (m_progress) {
    m_progress->setFocusable(false);
    m_progress->setSize(m_width, m_height);
    append(m_progress);
  }
  if (m_thumb) append(m_thumb);
}

Slider::~Slider() {
  removeScriptHandlerOnSliderChange();
  removeAll();
  delete m_progress;
  delete m_thumb;
}

void Slider::setScriptHandlerOnSliderChange(int handler) {
  removeScriptHandlerOnSliderChange();
  m_scriptHandler = handler;
}

void Slider::removeScriptHandlerOnSliderChange() {
  if (m_scriptHandler != 0) {
    if (ZCScriptEngineProtocol* e = componentScriptEngine()) e->removeScriptHandler(m_scriptHandler);
  }
  m_scriptHandler = 0;
}

void Slider::notify(int event) {
  if (m_scriptHandler == 0) return;
  if (ZCScriptEngineProtocol* e = componentScriptEngine()) e->executeSliderChanged(event, this, m_value);
}

void Slider::setValue(float v) {
  m_value = v;
  doSlideProgress(v);
}

void Slider::doSlide(int x) {
  const int T = pieceWidth(m_thumb);
  const int span = m_width - T;
  float v = m_minValue;
  if (span > 0) v = m_minValue + (float)x / (float)span * (m_maxValue - m_minValue);
  v = std::max(m_minValue, std::min(m_maxValue, v));
  m_value = v;
  doSlideProgress(v);
}

void Slider::doSlideProgress(float value) {
  const int T = pieceWidth(m_thumb);
  const float range = m_maxValue - m_minValue;
  // An empty range has no position: the thumb stays at the start.
  const int p = range != 0.0f ? (int)((value - m_minValue) / range * (float)(m_width - T)) : 0;
  if (m_thumb) m_thumb->setPosition(p, m_thumb->getY());
  if (m_progress) m_progress->setProgress(p + T);
  addToFreshRect(0, 0, m_width, m_height);
}

bool Slider::touchEventDown(int x, int y) {
  if (touchEventDownComponents(x, y)) return false;
  doSlide(x);
  if (m_thumb) m_thumb->SetSubIndex(1);
  notify(SLIDE_StartTrackingTouch);
  return false;
}

bool Slider::touchEventMoved(int x, int y) {
  if (touchEventMoveComponents(x, y)) return false;
  if (haveAbsoluteFocus()) doSlide(x);
  if (m_thumb) m_thumb->SetSubIndex(1);
  notify(SLIDE_ProgressChanged);
  return false;
}

bool Slider::touchEventUp(int x, int y) {
  if (touchEventUpComponents(x, y)) return false;
  if (m_thumb) m_thumb->SetSubIndex(0);
  notify(SLIDE_StopTrackingTouch);
  return false;
}

// ---- Grid9 ------------------------------------------------------------------

Grid9::Grid9(CSprite* sprite) { setSprite9(sprite); }

Grid9::~Grid9() { delete m_sprite; }

void Grid9::setSprite9(CSprite* sprite) {
  if (!sprite || sprite->GetActionCount() < 9) return;
  delete m_sprite;
  m_sprite = new CSprite(sprite->getProject());
  m_sprite->CopyFrom(sprite);
  for (int i = 0; i < 9; i++) m_parts[i] = m_sprite->GetAction(i);
  updateGrid();
}

void Grid9::setBorderOffset(int o) {
  m_borderOffset = o;
  updateGrid();
}

void Grid9::setWidth(int w) {
  Component::setWidth(w);
  updateGrid();
}

void Grid9::setHeight(int h) {
  Component::setHeight(h);
  updateGrid();
}

void Grid9::setSize(int w, int h) {
  Component::setSize(w, h);
  updateGrid();
}

void Grid9::updateGrid() {
  for (Place& p : m_places) p = Place();
  for (CABase* p : m_parts)
    if (!p) return;
  const int o = m_borderOffset, w = m_width, h = m_height;
  auto W = [&](int i) { return pieceWidth(m_parts[i]); };
  auto H = [&](int i) { return pieceHeight(m_parts[i]); };
  auto put = [&](int i, int x, int y, float sx, float sy) {
    m_places[i].x = x, m_places[i].y = y, m_places[i].sx = sx, m_places[i].sy = sy,
    m_places[i].hidden = false;
  };
  const int innerW = w + 2 * o - W(0) - W(2);
  const int innerH = h + 2 * o - H(0) - H(6);
  const float sx = W(1) > 0 ? (float)std::max(innerW, 0) / (float)W(1) : 0.0f;
  const float sy = H(3) > 0 ? (float)std::max(innerH, 0) / (float)H(3) : 0.0f;
  put(0, -o, -o, 1, 1);
  if (innerW < 1) {
    put(2, W(0) - o, -o, 1, 1);
  } else {
    put(1, W(0) - o, -o, sx, 1);
    put(2, w + o - W(2), -o, 1, 1);
  }
  const int y1 = H(0) - o;
  int y2;
  if (innerH < 1) {
    y2 = y1;
  } else {
    put(3, -o, y1, 1, sy);
    if (innerW >= 1) put(4, W(3) - o, y1, sx, sy);
    put(5, innerW < 1 ? W(3) - o : w + o - W(5), y1, 1, sy);
    y2 = h + o - H(6);
  }
  put(6, -o, y2, 1, 1);
  if (innerW < 1) {
    put(8, W(6) - o, y2, 1, 1);
  } else {
    put(7, W(6) - o, y2, sx, 1);
    put(8, w + o - W(8), y2, 1, 1);
  }
}

void Grid9::paint() {
  if (!m_sprite || m_sprite->GetActionCount() < 9) return;
  Component::paint();
  for (int i = 0; i < 9; i++) {
    if (m_places[i].hidden || !m_parts[i]) continue;
    drawSpritePart(m_parts[i], m_places[i].x, m_places[i].y, m_places[i].sx, m_places[i].sy);
  }
}

// ---- Timer ------------------------------------------------------------------

Timer::Timer() { setSize(0, 0); }

Timer::~Timer() { close(); }

void Timer::setActionListener(Component* l) {
  Component::setActionListener(l);
  if (isClosed() && l) show(l);
}

void Timer::start(int frequencyMs, int times) {
  m_frequency = frequencyMs;
  m_times = times;
  m_lastTick = m_startTime = (int64_t)zelGetCurTime();
  if (Component* l = getActionListener()) setActionListener(l);
}

void Timer::start(int frequencyMs, int times, int preWarnMs) {
  start(frequencyMs, times);
  m_preWarnTime = preWarnMs;
}

void Timer::show(Component* parent) {
  close();
  if (!parent) return;
  parent->append(this);
  m_motherWindow = parent;
}

void Timer::close() {
  if (m_motherWindow && m_motherWindow->getComponentIndexOf(this) >= 0) m_motherWindow->remove(this);
  m_motherWindow = nullptr;
}

int Timer::getRemainTime() { return (int)(m_lastTick + m_frequency - (int64_t)zelGetCurTime()); }

void Timer::handle(float dt) {
  Component::handle(dt);
  if (m_times < 1) return;
  const int64_t now = (int64_t)zelGetCurTime();
  if (m_preWarnTime >= 0 && now >= m_startTime + m_preWarnTime) {
    m_preWarnTime = -1;
    // The device's warning is left to the game; only the flags are kept.
    (void)m_preWarnVibarte;
    (void)m_preWarnSound;
  }
  if (now >= m_lastTick + m_frequency) {
    m_times -= 1;
    m_lastTick = now;
    Component* mother = m_motherWindow;
    if (Component* l = getActionListener()) {
      l->itemAction(this, mother);
      if (m_times == 0) close();
    }
    if (isVisible()) addToFreshRect(0, 0, m_width, m_height);
  }
}

}  // namespace zelframe
