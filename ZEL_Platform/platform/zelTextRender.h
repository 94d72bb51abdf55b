// System-font text: measure a UTF-8 line, or paint it into an RGBA buffer.
#pragma once
#include <cstddef>

struct _zelRect {
  float left, top, right, bottom;
};

struct _zelColor {
  float red, green, blue, alpha;
};

enum { ZEL_TEXT_MEASURE = 1 };

// Measuring (flags bit 0): reads left/top, writes right/bottom, grown by at
// least one in each direction. Painting: fills width x height RGBA pixels of
// `pixels` (bottom row first, as the text textures are drawn) with the
// colour and glyph coverage as alpha, wrapping at word boundaries and
// centring each line. fontName and style are accepted and not used. Always 1.
// Never throws: a buffer it cannot make leaves the pixels as they were
// (logged).
int zelRenderText(const char* utf8Text, _zelRect* rect, const char* fontName, float fontSize, int style,
                  const _zelColor& colour, int flags, unsigned char* pixels);

// The bytes of the longest start of the UTF-8 text, in whole characters,
// that measures on one line (as measuring does: the width plus one,
// truncated) at most maxWidth.
size_t zelFitText(const char* utf8Text, float fontSize, float maxWidth);
