// A GL fixture for icons: draws one component alone on a black drawable and
// compares its pixels loosely, as scaled and blended images come out.
#pragma once
#include <cstdint>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/gl/GLFixture.h"

namespace zeltest {

class IconPaintTest : public GLTest {
 protected:
  std::vector<uint8_t> paint(zelframe::Component& c) {
    clear();
    zelGlLoadIdentity();
    c.draw();
    return readPixels();
  }
  // Each channel within 40 of 0xAARRGGBB's.
  static bool is(Pixel p, uint32_t argb) {
    auto near = [](int a, int b) { return a > b - 40 && a < b + 40; };
    return near(p.r, (argb >> 16) & 0xFF) && near(p.g, (argb >> 8) & 0xFF) && near(p.b, argb & 0xFF);
  }
};

}  // namespace zeltest
