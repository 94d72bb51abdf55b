// FreeType rasteriser behind zelRenderText, with the CJK font of the system
// (path from the setting "zel.font_path").
#include "ZEL_Platform/platform/zelTextRender.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <exception>
#include <string>
#include <vector>

#include "base/system/zelSettings.h"
#include "base/util/zelLog.h"

namespace {

const char kDefaultFont[] = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

struct FontState {
  std::mutex lock;
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  std::string path;
  bool failed = false;
};

FontState& font() {
  static FontState* s = new FontState;
  return *s;
}

// The face for the configured path at `px` pixels, or null. Caller holds the lock.
FT_Face faceAt(float px) {
  FontState& f = font();
  const std::string path = zelframe::Settings::get("zel.font_path", kDefaultFont);
  if (path != f.path) {
    if (f.face) FT_Done_Face(f.face);
    f.face = nullptr;
    f.failed = false;
  }
  if (!f.face && !f.failed) {
    if (!f.lib && FT_Init_FreeType(&f.lib) != 0) f.lib = nullptr;
    if (!f.lib || FT_New_Face(f.lib, path.c_str(), 0, &f.face) != 0) {
      f.face = nullptr;
      f.failed = true;
    }
    f.path = path;
  }
  if (!f.face) return nullptr;
  unsigned size = unsigned(px < 1.0f ? 1.0f : px);
  if (FT_Set_Pixel_Sizes(f.face, 0, size) != 0) return nullptr;
  return f.face;
}

// One UTF-8 character at p (not at the end): its code and its length; a
// malformed byte becomes U+FFFD and decoding goes on after it.
uint32_t decodeOne(const unsigned char* p, int* length) {
  uint32_t c = *p;
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0) {
    *length = 1;
    return 0xFFFD;
  }
  c &= extra == 0 ? 0x7F : (0x3F >> extra);
  int i = 1;
  for (; i <= extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) break;
    c = (c << 6) | (p[i] & 0x3F);
  }
  *length = i <= extra ? i : extra + 1;
  return i <= extra ? 0xFFFD : c;
}

std::vector<uint32_t> decodeUtf8(const char* s) {
  std::vector<uint32_t> out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    int length = 1;
    out.push_back(decodeOne(p, &length));
    p += length;
  }
  return out;
}

struct Metrics {
  float ascender = 0, lineHeight = 0;
};

Metrics metricsOf(FT_Face face) {
  Metrics m;
  m.ascender = float(face->size->metrics.ascender) / 64.0f;
  m.lineHeight = float(face->size->metrics.ascender - face->size->metrics.descender) / 64.0f;
  return m;
}

float advanceOf(FT_Face face, uint32_t c) {
  if (c == '\n' || c == '\r') return 0.0f;
  if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) return 0.0f;
  return float(face->glyph->advance.x) / 64.0f;
}

bool isWide(uint32_t c) { return c >= 0x2E80; }

// Splits into lines no wider than `width`: breaks after spaces and around
// wide (CJK) characters; a single word wider than the line breaks anywhere.
std::vector<std::vector<uint32_t>> wrap(FT_Face face, const std::vector<uint32_t>& text, float width) {
  std::vector<std::vector<uint32_t>> lines(1);
  float lineW = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      lines.emplace_back();
      lineW = 0;
      ++i;
      continue;
    }
    size_t j = i;
    if (isWide(text[i]) || text[i] == ' ') {
      j = i + 1;
    } else {
      while (j < text.size() && text[j] != ' ' && text[j] != '\n' && !isWide(text[j])) ++j;
      if (j < text.size() && text[j] == ' ') ++j;  // a word keeps its trailing space
    }
    float wordW = 0;
    for (size_t k = i; k < j; ++k) wordW += advanceOf(face, text[k]);
    if (lineW > 0 && lineW + wordW > width) {
      if (text[i] == ' ') {  // a space at a break is dropped
        ++i;
        continue;
      }
      lines.emplace_back();
      lineW = 0;
    }
    if (wordW > width) {
      for (size_t k = i; k < j; ++k) {
        float a = advanceOf(face, text[k]);
        if (lineW > 0 && lineW + a > width) {
          lines.emplace_back();
          lineW = 0;
        }
        lines.back().push_back(text[k]);
        lineW += a;
      }
    } else {
      lines.back().insert(lines.back().end(), text.begin() + long(i), text.begin() + long(j));
      lineW += wordW;
    }
    i = j;
  }
  return lines;
}

float lineWidth(FT_Face face, const std::vector<uint32_t>& line) {
  float w = 0;
  for (uint32_t c : line) w += advanceOf(face, c);
  // Trailing spaces do not count for centring.
  for (size_t k = line.size(); k > 0 && line[k - 1] == ' '; --k) w -= advanceOf(face, ' ');
  return w;
}

// Paints one line with its pen starting at (penX, baseline), top-down rows.
void paintLine(FT_Face face, const std::vector<uint32_t>& line, float penX, int baseline,
               std::vector<uint8_t>& cov, int w, int h) {
  for (uint32_t c : line) {
    if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    const int x0 = int(std::floor(penX)) + g->bitmap_left;
    const int y0 = baseline - g->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r) {
      const int y = y0 + int(r);
      if (y < 0 || y >= h) continue;
      const unsigned char* src = bm.buffer + long(r) * bm.pitch;
      for (unsigned col = 0; col < bm.width; ++col) {
        const int x = x0 + int(col);
        if (x < 0 || x >= w) continue;
        uint8_t v =
            bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255 : src[col];
        uint8_t& d = cov[size_t(y) * size_t(w) + size_t(x)];
        if (v > d) d = v;
      }
    }
    penX += float(g->advance.x) / 64.0f;
  }
}

int renderText(const char* utf8Text, _zelRect* rect, float fontSize, const _zelColor& colour, int flags,
               unsigned char* pixels);

}  // namespace

int zelRenderText(const char* utf8Text, _zelRect* rect, const char*, float fontSize, int,
                  const _zelColor& colour, int flags, unsigned char* pixels) {
  try {
    return renderText(utf8Text, rect, fontSize, colour, flags, pixels);
  } catch (const std::exception&) {
    // Only its buffers can fail (memory).
    zelframe::log("ZEL", "a text of %zu bytes is too large to render", utf8Text ? std::strlen(utf8Text) : 0);
    return 1;
  }
}

size_t zelFitText(const char* utf8Text, float fontSize, float maxWidth) {
  if (!utf8Text) return 0;
  std::lock_guard<std::mutex> guard(font().lock);
  FT_Face face = faceAt(fontSize);
  if (!face) return std::strlen(utf8Text);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8Text);
  size_t fits = 0;
  float width = 0;
  while (p[fits]) {
    int length = 1;
    width += advanceOf(face, decodeOne(p + fits, &length));
    if (std::trunc(width + 1.0f) > maxWidth) break;
    fits += size_t(length);
  }
  return fits;
}

namespace {

int renderText(const char* utf8Text, _zelRect* rect, float fontSize, const _zelColor& colour, int flags,
               unsigned char* pixels) {
  if (!rect) return 1;
  const std::vector<uint32_t> text = decodeUtf8(utf8Text ? utf8Text : "");
  std::lock_guard<std::mutex> guard(font().lock);
  FT_Face face = faceAt(fontSize);

  if (flags & ZEL_TEXT_MEASURE) {
    float mw = 0, mh = 0;
    if (face) {
      Metrics m = metricsOf(face);
      for (uint32_t c : text) mw += advanceOf(face, c);
      mh = text.empty() ? 0.0f : m.lineHeight;
    }
    rect->right = rect->left + std::trunc(mw + 1.0f);
    rect->bottom = rect->top + std::trunc(mh + 1.0f);
    return 1;
  }

  const int w = int(std::trunc(rect->right - rect->left));
  const int h = int(std::trunc(rect->bottom - rect->top));
  if (!pixels || w <= 0 || h <= 0) return 1;
  memset(pixels, 0, size_t(w) * size_t(h) * 4);
  std::vector<uint8_t> cov(size_t(w) * size_t(h), 0);
  if (face && !text.empty()) {
    Metrics m = metricsOf(face);
    const auto lines = wrap(face, text, float(w));
    float top = 0;
    for (const auto& line : lines) {
      if (top >= float(h)) break;  // what does not fit is cut off
      const float lw = lineWidth(face, line);
      paintLine(face, line, (float(w) - lw) / 2.0f, int(std::lround(top + m.ascender)), cov, w, h);
      top += m.lineHeight;
    }
  }
  const uint8_t r = uint8_t(std::trunc(colour.red * 255.0f));
  const uint8_t g = uint8_t(std::trunc(colour.green * 255.0f));
  const uint8_t b = uint8_t(std::trunc(colour.blue * 255.0f));
  // Bottom row first: the text texture's first row is drawn at the quad's bottom.
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = &cov[size_t(h - 1 - y) * size_t(w)];
    unsigned char* dst = pixels + size_t(y) * size_t(w) * 4;
    for (int x = 0; x < w; ++x) {
      dst[4 * x] = r;
      dst[4 * x + 1] = g;
      dst[4 * x + 2] = b;
      dst[4 * x + 3] = src[x];
    }
  }
  return 1;
}

}  // namespace
