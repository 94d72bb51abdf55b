#include "client/Scene/NewerGuide/MaskPanel.h"

namespace zelframe {

MaskComponent::MaskComponent(const MaskRect& rect) : m_target(rect.target), m_callback(rect.callback) {}

bool MaskComponent::touchEventUp(int x, int y) { return Component::touchEventUp(x, y); }

MaskPanel::MaskPanel() {}

MaskPanel::~MaskPanel() {}

void MaskPanel::setMaskRects(const std::vector<MaskRect>& rects) { m_rects = rects; }

void MaskPanel::clearParts() {}

void MaskPanel::initDisplay() {}

void MaskPanel::showNotify() {
  Component::showNotify();
  initDisplay();
}

}  // namespace zelframe
