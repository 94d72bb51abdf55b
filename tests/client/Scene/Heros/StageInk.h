// Whether a part of a screen can be seen: the frames drawn with and without
// it differ within a rectangle of the screen.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "tools/screens/Stage.h"

namespace herostage {

// A glyph's edge against its ground: channels this far apart.
constexpr int kInkStep = 40;

// Pixels of (x, y, w, h) on the screen that change when `part` is hidden;
// the part is shown again afterwards.
inline int inkOf(screens::Stage& stage, zelframe::Component* part, int x, int y, int w, int h) {
  if (!part) return 0;
  stage.frames(2);
  std::vector<screens::Pixel> shown;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) shown.push_back(stage.at(i, j));
  part->setVisible(false);
  stage.frames(2);
  int changed = 0, k = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i, ++k) {
      screens::Pixel a = shown[k], b = stage.at(i, j);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >= kInkStep) ++changed;
    }
  part->setVisible(true);
  stage.frames(2);
  return changed;
}

// Enough changed pixels for a stroke or two of a glyph.
constexpr int kGlyphInk = 12;

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two.
inline double luminance(int r, int g, int b) {
  auto lin = [](int c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
inline double contrast(unsigned argb, screens::Pixel ground) {
  const double a = luminance((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  const double b = luminance(ground.r, ground.g, ground.b);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
// WCAG's bar for text.
constexpr double kReadable = 4.5;

// What is drawn at (x, y) of the screen with `part` hidden.
inline screens::Pixel groundUnder(screens::Stage& stage, zelframe::Component* part, int x, int y) {
  part->setVisible(false);
  stage.frames(2);
  screens::Pixel p = stage.at(x, y);
  part->setVisible(true);
  stage.frames(2);
  return p;
}

}  // namespace herostage
