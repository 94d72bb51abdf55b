#include "client/Scene/NewerGuide/MaskPanel.h"
#include "base/util/MemberCall.h"

namespace zelframe {

namespace {
const float kAlphaMax = 255.0f;
}

MaskComponent::MaskComponent(const MaskRect& rect) : m_target(rect.target), m_callback(rect.callback) {}

bool MaskComponent::touchEventUp(int x, int y) {
  if (Component::touchEventUp(x, y)) return true;
  if (haveTouchFocus() && m_target && m_callback) return callMember(m_target, m_callback, this, x, y);
  return false;
}

MaskPanel::MaskPanel() {}

MaskPanel::~MaskPanel() { clearParts(); }

void MaskPanel::setMaskRects(const std::vector<MaskRect>& rects) { m_rects = rects; }

void MaskPanel::clearParts() {
  removeAll();
  for (MaskComponent* h : m_holes) delete h;
  for (Component* s : m_shades) delete s;
  m_holes.clear();
  m_shades.clear();
}

void MaskPanel::initDisplay() {
  clearParts();
  std::vector<orect> covers;
  for (const MaskRect& r : m_rects) {
    MaskComponent* hole = new MaskComponent(r);
    hole->initBound(r.rect.iax, r.rect.iay, r.rect.getw(), r.rect.geth());
    hole->setAlpha(static_cast<float>((static_cast<unsigned>(r.color) >> 24) & 0xFFu) / kAlphaMax);
    hole->setBackColor(r.color);
    append(hole);
    m_holes.push_back(hole);
    covers.push_back(r.rect);
  }
  for (const orect& piece : orect::splitRectWithRects(orect(0, 0, getWidth(), getHeight()), covers)) {
    Component* shade = new Component();
    shade->initBound(piece.iax, piece.iay, piece.getw(), piece.geth());
    shade->setBackColor(m_shadowColor);
    append(shade);
    m_shades.push_back(shade);
  }
  addToFreshRect(0, 0, getWidth(), getHeight());
}

void MaskPanel::showNotify() {
  Component::showNotify();
  initDisplay();
}

}  // namespace zelframe
