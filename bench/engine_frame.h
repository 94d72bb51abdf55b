// One engine frame as the frame loop runs it (no clear: the screen paints
// every pixel): the root's per-frame work, then its paint, waited for to
// the end of GL work.
#pragma once
#include <GLES/gl.h>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelbench {

// The paint alone, waited for to the end of GL work.
inline void enginePaint(zelframe::Component& root) {
  zelGlLoadIdentity();
  root.draw();
  root.clearFreshRect();
  glFinish();
}

inline void engineFrame(zelframe::Component& root, float seconds) {
  root.handle(seconds);
  enginePaint(root);
}

}  // namespace zelbench
