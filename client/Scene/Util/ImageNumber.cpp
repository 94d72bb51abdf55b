#include "client/Scene/Util/ImageNumber.h"

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const long long kDecimal = 10;
}

ImageNumber::ImageNumber() { setFocusable(false); }

ImageNumber::~ImageNumber() { clearGlyphs(); }

void ImageNumber::clearGlyphs() {
  for (CAction* g : m_glyphs) {
    remove(g);
    delete g;
  }
  m_glyphs.clear();
}

void ImageNumber::setNumberComp(int number, CProject* project, int spriteId, bool withSign) {
  if (!project) return;
  clearGlyphs();
  removeAll();
  m_value = number;
  setFocusable(false);
  CSprite* glyphs = packageSprite(project, spriteId);
  if (!glyphs) {
    setSize(0, 0);
    return;
  }
  setHeight(glyphs->getHeight());
  auto add = [&](int action) {
    CAction* source = dynamic_cast<CAction*>(glyphs->GetAction(action));
    if (!source) return;
    CAction* copy = new CAction(project);
    copy->CopyFrom(source);
    append(copy);
    m_glyphs.push_back(copy);
  };
  // |number| without overflow for the most negative int.
  long long magnitude = number < 0 ? -static_cast<long long>(number) : number;
  do {
    add(static_cast<int>(magnitude % kDecimal));
    magnitude /= kDecimal;
  } while (magnitude > 0);
  if (withSign) add(kSignAction);
  int x = 0;
  for (auto it = m_glyphs.rbegin(); it != m_glyphs.rend(); ++it) {
    (*it)->setPosition(x, 0);
    x += (*it)->getWidth();
  }
  setWidth(x);
  addToFreshRect(0, 0, getWidth(), getHeight());
}

}  // namespace zelframe
