// What the host's own drawing of native views shares: visibility, colours,
// frames in logical units and text pictures placed at a point.
#pragma once

#include <algorithm>
#include <cmath>

#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "compat/uikit/UIView.h"

namespace zelhost {

inline bool canShow(const UIView* v) { return !v->isHidden() && v->alpha() > 0; }

inline unsigned argbOf(const UIColor& c) {
  auto channel = [](double f) { return unsigned(std::lround(std::min(1.0, std::max(0.0, f)) * 255.0)); };
  return channel(c.alpha) << 24 | channel(c.red) << 16 | channel(c.green) << 8 | channel(c.blue);
}

inline double zoomX() { return getWidthZoom() > 0 ? getWidthZoom() : 1; }
inline double zoomY() { return getHeightZoom() > 0 ? getHeightZoom() : 1; }

// A rectangle of the GL view (points) in logical units.
struct Logical {
  int x, y, w, h;
};

inline Logical logicalOf(const CGRect& f) {
  const double s = globalScaleFactor;
  Logical l;
  l.x = int(std::lround((f.origin.x * s - getGlobalScreenX()) / zoomX()));
  l.y = int(std::lround((f.origin.y * s - getGlobalScreenY()) / zoomY()));
  l.w = int(std::lround(f.size.width * s / zoomX()));
  l.h = int(std::lround(f.size.height * s / zoomY()));
  return l;
}

inline void drawTextAt(const zelframe::GLTextTexture* t, int x, int y) {
  if (!t || t->getGLTextureID() == 0) return;
  zelGlTranslate(x, y);
  drawBitmap(int(t->getGLTextureID()), t->getGLVertexBuffer(), t->getGLTexCoordBuffer());
  zelGlTranslate(-x, -y);
}

}  // namespace zelhost
