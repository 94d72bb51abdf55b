#include "ZEL_Framework/framework/item/widget/ImageText.h"

#include <algorithm>

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelframe {

ImageText::ImageText(std::string const* charset, CSprite* sprite, int* frames, int count)
    : m_glyphSprite(sprite), m_charset(charset ? *charset : std::string()) {
  if (frames && count > 0) m_frames.assign(frames, frames + count);
  delete charset;
  delete[] frames;
  setHeight(firstFrameHeight());
}

ImageText::ImageText(char const* charset, CSprite* sprite)
    : m_glyphSprite(sprite), m_charset(charset ? charset : "") {
  for (int i = 0; i < (int)m_charset.size(); i++) m_frames.push_back(i);
  setHeight(firstFrameHeight());
}

ImageText::~ImageText() {}

int ImageText::getFrame(signed char c) const {
  const size_t p = m_charset.find((char)c);
  return p == std::string::npos ? -1 : (int)p;
}

CABase* ImageText::glyph(int position) const {
  if (!m_glyphSprite || position < 0 || position >= (int)m_frames.size()) return nullptr;
  return m_glyphSprite->GetAction(m_frames[position]);
}

// A glyph is measured by its own bounds: an animation's current key frame
// reports no size of its own, so asking through it would measure 0.
int ImageText::firstFrameHeight() const {
  CABase* f = glyph(0);
  return f ? f->getHeight() : 0;
}

int ImageText::totalWidth(bool animationsOnly) const {
  int w = 0;
  const int n = (int)m_text.size();
  for (int i = 0; i < n; i++) {
    CABase* f = glyph(getFrame((signed char)m_text[i]));
    if (!f || (animationsOnly && !dynamic_cast<CAction*>(f))) continue;
    w += f->getWidth();
    if (i != n - 1) w += m_charSpace;
  }
  return w;
}

void ImageText::setString(char const* text) {
  if (!text) return;
  m_text = text;
  m_hasText = true;
  setSize(totalWidth(false), firstFrameHeight());
}

void ImageText::handle(float dt) {
  StringItem::handle(dt);
  for (char c : m_text) {
    if (auto* a = dynamic_cast<CAction*>(glyph(getFrame((signed char)c)))) a->handle(dt);
  }
}

void ImageText::paintForeground() {
  if (!m_hasText) return;
  const int total = totalWidth(true);
  int x = 0;
  if (m_imageAlign == ALIGN_RIGHT)
    x = std::max(0, m_width - total);
  else if (m_imageAlign == ALIGN_CENTER)
    x = std::max(0, (m_width - total) >> 1);
  const int n = (int)m_text.size();
  for (int i = 0; i < n; i++) {
    CABase* f = glyph(getFrame((signed char)m_text[i]));
    if (!f || !dynamic_cast<CAction*>(f)) continue;
    const int y = (m_height - f->getHeight()) >> 1;
    // Frames are shared with the package: draw at an offset, not by moving them.
    const int dx = x - f->getX(), dy = y - f->getY();
    zelGlTranslate(dx, dy);
    f->draw();
    zelGlTranslate(-dx, -dy);
    x += f->getWidth();
    if (i != n - 1) x += m_charSpace;
  }
}

}  // namespace zelframe
