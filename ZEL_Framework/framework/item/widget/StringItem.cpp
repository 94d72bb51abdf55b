#include "ZEL_Framework/framework/item/widget/StringItem.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "ZEL_Framework/framework/item/widget/Face.h"
#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Platform/platform/zelLineBreak.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/util/Geometry.h"
#include "base/util/zelLog.h"

namespace zelframe {

int g_Default_fontSize = 20;
int g_Default_fontBold = 40;
int StringItem::preLoadCount = 0;

namespace {

char tempChar[4];
int charenWidthBufferMap[128][128];
int charcnWidthBufferList[128];
int charenHeightBufferList[128];
int charcnHeightBufferList[128];

// Sizes above 100 (negatives too, compared unsigned) fall back to 24.
int boundedFontSize(int h) { return (unsigned)h > 100u ? 24 : h; }

// Copies the character at s (one byte, or two when the high bit is set and
// a second byte exists) into tempChar; returns its byte length.
int copyChar(char const* s) {
  const unsigned char b = (unsigned char)s[0];
  int n = 1;
  if (b >= 0x80 && s[1] != 0) n = 2;
  std::memcpy(tempChar, s, n);
  tempChar[n] = 0;
  return n;
}

int measureChar(char const* s, unsigned size) {
  copyChar(s);
  return getCharWidth(tempChar, size);
}

// Whether the wide character at s converts to text. A pair the code page
// does not map measures as nothing: its figures must not stand in the cache
// for every wide character of the size, nor theirs for it.
bool wideMaps(char const* s) {
  return s[1] != 0 && ZAduzev::G_CodeConverter::getInstance()->gbkToUtf8Packed((unsigned char)s[0] * 256u +
                                                                               (unsigned char)s[1]) != 0;
}

int charLength(char const* s) { return ((unsigned char)s[0] >= 0x80 && s[1] != 0) ? 2 : 1; }

// The most of a text one item lays out: far beyond what any screen shows,
// small enough that the lines and textures of a longer text (a script's, a
// reply's) stay within memory. A longer one is cut on a character.
const size_t kTextBytesLimit = 64 * 1024;

size_t textCut(char const* text) {
  if (strnlen(text, kTextBytesLimit + 1) <= kTextBytesLimit) return 0;
  size_t at = 0;
  while (at + charLength(text + at) <= kTextBytesLimit) at += (size_t)charLength(text + at);
  return at;
}

// Read as unsigned longs, as the mark-up has always been: a sign wraps
// (a shadow of "-2" is -2 once stored in an int); hex allows "0x".
unsigned long parseNumber(char const* v, int base) { return std::strtoul(v, nullptr, base); }

unsigned long parseColourValue(char const* v) {
  if (v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) return parseNumber(v, 16);
  return parseNumber(v, 10);
}

// A face picture placed in a line; draws the face sprite's frame.
class FaceSprite : public Component {
 public:
  explicit FaceSprite(CABase* frame) : m_frame(frame) {
    setFocusable(false);
    if (frame) setSize(frame->GetActWidth(), frame->GetActHeight());
  }
  void paintForeground() override {
    if (m_frame) m_frame->draw();
  }

 private:
  CABase* m_frame;
};

}  // namespace

// ---- construction -----------------------------------------------------------

void StringItem::init() {
  m_fontHeight = boundedFontSize(g_Default_fontSize);
  setHandleSeq(true);
  setFrontColor((int)0xFFFFFFFF);
}

StringItem::StringItem() { init(); }

StringItem::StringItem(bool focusable) {
  init();
  setFocusable(focusable);
}

StringItem::StringItem(char const* text, int fontHeight) {
  init();
  m_fontHeight = boundedFontSize(fontHeight);
  setString(text, 0, 0, false);
}

StringItem::~StringItem() { clear(); }

void StringItem::clear() {
  m_string.clear();
  m_hasString = false;
  m_textures.clear();
  m_lines.clear();
  while (getComponentsCount() > 0) {
    Component* c = getComponent(getComponentsCount() - 1);
    remove(getComponentsCount() - 1);
    delete c;
  }
  m_firstLineOffsetY = 0;
  m_lastLineOffsetY = 0;
  m_firstLineFaces.clear();
  m_lastLineFaces.clear();
  m_commonLineRows.clear();
  m_next = nullptr;
  m_facesShiftedX = false;
}

// ---- properties -------------------------------------------------------------

void StringItem::setFontHeight(int h) { m_fontHeight = boundedFontSize(h); }

void StringItem::setMultiLine(bool on) {
  m_multiLine = on;
  setClipRectSetting(!on);
}

void StringItem::setAutoScroll(bool on) {
  m_autoScroll = on;
  setClipRectSetting(on);
}

void StringItem::setAutoScroll_OnFocus(bool on, Component* owner) {
  m_autoScrollFocusOwner = owner;
  m_autoScrollOnFocus = on;
  setClipRectSetting(on);
}

std::string StringItem::getLine(int i) const {
  if (i < 0 || i >= (int)m_lines.size()) return std::string();
  return m_lines[i];
}

GLTextTexture* StringItem::getLineTexture(int i) const {
  if (i < 0 || i >= (int)m_textures.size()) return nullptr;
  return m_textures[i].get();
}

int StringItem::lineTextWidth(int i) {
  if (i < 0 || i >= (int)m_lines.size()) return 0;
  GLTextTexture* t = getLineTexture(i);
  if (t && t->getGLTextureID() != 0) return t->getTextureWidth();
  return getGBKStringWidth(m_lines[i].c_str(), (unsigned)m_fontHeight);
}

// ---- measurement ------------------------------------------------------------

int StringItem::getGBKCharWidth(char const* s, unsigned size) {
  if (!s || !*s) return 0;
  const unsigned char b = (unsigned char)s[0];
  if (b < 0x80) {
    if (size > 127) return measureChar(s, size);
    int& slot = charenWidthBufferMap[size][b];
    if (slot == 0) slot = measureChar(s, size);
    return slot;
  }
  if ((b >= 0xA1 && b <= 0xA9) || size > 127 || !wideMaps(s)) return measureChar(s, size);
  int& slot = charcnWidthBufferList[size];
  if (slot == 0) slot = measureChar(s, size);
  return slot;
}

int StringItem::getGBKStringWidth(char const* s, unsigned size) {
  if (!s) return 0;
  long long w = 0;
  while (*s) {
    w += getGBKCharWidth(s, size);
    s += charLength(s);
  }
  return saturatedInt(w);
}

int StringItem::getGBKCharHeight(char const* s, unsigned size) {
  if (!s || !*s) return 0;
  const unsigned char b = (unsigned char)s[0];
  int* slot = nullptr;
  if (size <= 127) {
    if (b < 0x80)
      slot = &charenHeightBufferList[size];
    else if (!(b >= 0xA1 && b <= 0xA9) && wideMaps(s))
      slot = &charcnHeightBufferList[size];
  }
  if (slot && *slot != 0) return *slot;
  copyChar(s);
  GLTextTexture t;
  drawText(t, tempChar, 0, 0, 0xFFFFFFFFu, size, 0, (unsigned)getFontBoldValue(), 0.0f);
  const int h = t.getTextureHeight() > 0 ? t.getTextureHeight() : t.getHeight();
  if (slot) *slot = h;
  return h;
}

int StringItem::indexOf(char const* str, char const* text, int pos) {
  if (!str || !text || pos < 0) return -1;
  const size_t len = std::strlen(str);
  if ((size_t)pos > len) return -1;
  const char* f = std::strstr(str + pos, text);
  return f ? (int)(f - str) : -1;
}

// ---- mark-up ----------------------------------------------------------------

bool StringItem::haveMeta(char const* s, int pos) {
  if (!s) return false;
  if (pos < 0) pos = 0;
  if ((size_t)pos >= std::strlen(s)) return false;
  const int start = indexOf(s, "[meta ", pos);
  if (start < 0) return false;
  return indexOf(s, "/]", start + 6) >= 0;
}

char* StringItem::getMeta(char const* s, int pos) {
  if (!haveMeta(s, pos)) return nullptr;
  const int start = indexOf(s, "[meta ", pos < 0 ? 0 : pos);
  const int end = indexOf(s, "/]", start + 6) + 2;
  char* r = new char[end - start + 1];
  std::memcpy(r, s + start, end - start);
  r[end - start] = 0;
  return r;
}

char* StringItem::getAttributeValue(char const* meta, char const* name) {
  if (!meta || !name || !*name) return nullptr;
  const char* at = std::strstr(meta, name);
  if (!at) return nullptr;
  const char* q1 = std::strchr(at + std::strlen(name), '"');
  if (!q1) return nullptr;
  const char* q2 = std::strchr(q1 + 1, '"');
  if (!q2) return nullptr;
  const size_t n = (size_t)(q2 - q1 - 1);
  char* r = new char[n + 1];
  std::memcpy(r, q1 + 1, n);
  r[n] = 0;
  return r;
}

char* StringItem::removeMetaFlag(char const* s) {
  if (!s) return nullptr;
  std::string out;
  int pos = 0;
  const int len = (int)std::strlen(s);
  while (pos < len) {
    const int start = indexOf(s, "[meta ", pos);
    if (start < 0) {
      out.append(s + pos);
      break;
    }
    out.append(s + pos, (size_t)(start - pos));
    const int end = indexOf(s, "/]", start + 6);
    if (end < 0) break;  // an unclosed tag swallows the rest
    pos = end + 2;
  }
  char* r = new char[out.size() + 1];
  std::memcpy(r, out.c_str(), out.size() + 1);
  return r;
}

void StringItem::applyMeta(char const* meta) {
  if (!meta) return;
  if (char* v = getAttributeValue(meta, "fontColor")) {
    unsigned long c = parseColourValue(v);
    if (c < 0x1000000ul) c |= 0xFF000000ul;
    setFrontColor((int)(unsigned)c);
    m_focusFrontColor = (int)(unsigned)c;
    m_unFocusFrontColor = (int)(unsigned)c;
    delete[] v;
  }
  if (char* v = getAttributeValue(meta, "fontSize")) {
    setFontHeightZoom((int)parseNumber(v, 10));
    delete[] v;
  }
  if (char* v = getAttributeValue(meta, "fontBold")) {
    if (std::strcmp(v, "true") == 0) m_fontBold = true;
    delete[] v;
  }
  struct Effect {
    const char* colour;
    const char* border;
    int defaultBorder;
    int* colourField;
    int* borderField;
  };
  const Effect effects[] = {
      {"strokeColor", "strokeBorder", 1, &m_strokeColor, &m_strokeBorder},
      {"shadeColor", "shadeBorder", 1, &m_shadeColor, &m_shadeBorder},
      {"underlineColor", "underlineBorder", 2, &m_underlineColor, &m_underlineBorder},
  };
  for (const Effect& e : effects) {
    char* v = getAttributeValue(meta, e.colour);
    if (!v) continue;
    *e.colourField = (int)(unsigned)parseNumber(v, 16);
    delete[] v;
    int border = e.defaultBorder;
    if (char* b = getAttributeValue(meta, e.border)) {
      border = (int)parseNumber(b, 10);
      delete[] b;
    }
    *e.borderField = border;
    if (e.colourField == &m_underlineColor) m_underlineGap = 3;
  }
}

// ---- line breaking ----------------------------------------------------------

std::vector<std::string*>* StringItem::splitBySeperator(char const* text, int size, int firstLineWidth,
                                                        int width, bool faces) {
  if (!text) return nullptr;
  auto* lines = new std::vector<std::string*>();
  const int len = (int)std::strlen(text);
  int start = 0, cur = 0, limit = firstLineWidth;
  // The characters and faces of the current line, so that a break can move
  // back to where the line may end and the next may begin.
  struct Unit {
    int at, width;
    bool mayStart, mayEnd;
  };
  std::vector<Unit> units;
  auto push = [&](int end) { lines->push_back(new std::string(text + start, (size_t)(end - start))); };
  auto newLine = [&](int at) { start = at, cur = 0, limit = width, units.clear(); };
  // Breaks the full line before `next`, or before the nearest unit behind
  // it where the rule allows; without such a place, before `next`.
  auto breakBefore = [&](const Unit& next) {
    size_t k = units.size();
    auto allowed = [&](size_t at) {
      const bool starts = at == units.size() ? next.mayStart : units[at].mayStart;
      return starts && units[at - 1].mayEnd;
    };
    while (k > 0 && !allowed(k)) --k;
    if (k == 0) k = units.size();
    const int at = k < units.size() ? units[k].at : next.at;
    push(at);
    start = at, limit = width;
    units.erase(units.begin(), units.begin() + (long)k);
    cur = next.width;
    for (const Unit& u : units) cur += u.width;
  };
  int i = 0;
  while (i < len) {
    const unsigned char c = (unsigned char)text[i];
    if (c == 0x0A) {
      push(i);
      i++;
      newLine(i);
      if (i == len) lines->push_back(new std::string());
      continue;
    }
    if ((c == 0x0D && text[i + 1] == 0x0A) || (c == '\\' && text[i + 1] == 'n')) {
      if (i > start) push(i);
      i += 2;
      newLine(i);
      if (i == len) lines->push_back(new std::string());
      continue;
    }
    if (c == '/' && faces) {
      const int id = Face::getFaceID(text + i);
      if (id >= 0) {
        const Unit face{i, m_facePlaceholderWidth, true, true};
        cur += face.width;
        if (cur > limit && i > start) breakBefore(face);
        units.push_back(face);
        i += (int)std::strlen(Face::FACE_TABLE[id]);
        if (i >= len) push(len);
        continue;
      }
    }
    const int n = charLength(text + i);
    // A figure is one word: none of its digits starts a line.
    const bool inFigure = std::isdigit(c) && i > start && std::isdigit((unsigned char)text[i - 1]);
    const Unit ch{i, getGBKCharWidth(text + i, (unsigned)size), zelGbkMayStartLine(text + i, n) && !inFigure,
                  zelGbkMayEndLine(text + i, n)};
    cur += ch.width;
    if (cur > limit && i != 0) breakBefore(ch);
    units.push_back(ch);
    i += n;
    if (i >= len) push(len);
  }
  return lines;
}

std::vector<std::string*>* StringItem::splitByFace(char const* s) {
  if (!s) return nullptr;
  auto* pieces = new std::vector<std::string*>();
  std::string plain;
  const int len = (int)std::strlen(s);
  for (int i = 0; i < len;) {
    const int id = s[i] == '/' ? Face::getFaceID(s + i) : -1;
    if (id >= 0) {
      if (!plain.empty()) pieces->push_back(new std::string(plain));
      plain.clear();
      const int n = (int)std::strlen(Face::FACE_TABLE[id]);
      pieces->push_back(new std::string(s + i, (size_t)n));
      i += n;
    } else {
      const int n = charLength(s + i);
      plain.append(s + i, (size_t)n);
      i += n;
    }
  }
  if (!plain.empty()) pieces->push_back(new std::string(plain));
  return pieces;
}

// ---- layout -----------------------------------------------------------------

void StringItem::setString(char const* text) { setString(text, 0, m_supportRichTxt); }

void StringItem::setString(char const* text, int fontHeight) {
  setFontHeightZoom(fontHeight);
  setString(text, 0, m_supportRichTxt);
}

void StringItem::setString(char const* text, int width, bool rich) { setString(text, width, width, rich); }

void StringItem::setString(char const* text, int firstLineWidth, int width, bool rich) {
  if (!text) text = "";
  std::string kept;
  if (const size_t cut = textCut(text)) {
    log("ZEL", "a text of %zu bytes is cut to the %zu an item lays out", std::strlen(text), cut);
    kept.assign(text, cut);
    text = kept.c_str();
  }
  clear();
  if (!m_multiLine) {
    firstLineWidth = width = (int)0x8FFFFFFFu;
  } else if (width == 0) {
    firstLineWidth = width = m_width;
  }
  m_supportRichTxt = rich;
  const bool tagged = rich && haveMeta(text, 0);
  if (tagged) {
    const int start = indexOf(text, "[meta ", 0);
    if (haveMeta(text, start + 1)) {
      setRichString(text, width, true);
      return;
    }
  }
  m_string = text;
  m_hasString = true;
  std::unique_ptr<char[]> stripped;
  const char* layoutText = text;
  if (tagged) {
    std::unique_ptr<char[]> meta(getMeta(text, 0));
    applyMeta(meta.get());
    stripped.reset(removeMetaFlag(text));
    layoutText = stripped.get();
  }
  const bool faces = rich && Face::mFaceSpriteWidth >= 1;
  if (faces) {
    m_facePlaceholder = " ";
    m_facePlaceholderWidth = getGBKStringWidth(m_facePlaceholder.c_str(), (unsigned)m_fontHeight);
    while (m_facePlaceholderWidth < Face::mFaceSpriteWidth) {
      m_facePlaceholder += ' ';
      const int w = getGBKStringWidth(m_facePlaceholder.c_str(), (unsigned)m_fontHeight);
      if (w <= m_facePlaceholderWidth) break;  // a blank that measures nothing would never end
      m_facePlaceholderWidth = w;
    }
  }
  int used;
  if (width < 1) {
    m_lines.assign(1, std::string(layoutText));
    used = getGBKStringWidth(layoutText, (unsigned)m_fontHeight);
    const int side = zelTextTextureSide();
    if (used > side && !faces) {
      // One line shows as one texture: cut where the widest would end.
      std::string& line = m_lines[0];
      size_t at = 0;
      used = 0;
      while (at < line.size()) {
        const int w = getGBKCharWidth(line.c_str() + at, (unsigned)m_fontHeight);
        if (used + w > side) break;
        used += w;
        at += (size_t)charLength(line.c_str() + at);
      }
      log("ZEL", "a text line of %zu bytes is cut to the %d pixels of the widest text texture", line.size(),
          side);
      line.resize(at);
    }
    if (faces) {
      // Face codes measure as their placeholders.
      std::vector<std::string*>* pieces = splitByFace(layoutText);
      used = 0;
      for (std::string* p : *pieces) {
        used += Face::getFaceID(p->c_str()) >= 0 ? m_facePlaceholderWidth
                                                 : getGBKStringWidth(p->c_str(), (unsigned)m_fontHeight);
        delete p;
      }
      delete pieces;
    }
    if (m_width == 0) setSize(used, m_fontHeight + 2 * m_spaceH);
  } else {
    std::unique_ptr<std::vector<std::string*>> split(
        splitBySeperator(layoutText, m_fontHeight, firstLineWidth, width, faces));
    for (std::string* line : *split) {
      m_lines.push_back(std::move(*line));
      delete line;
    }
    used = width;
  }
  for (size_t i = 0; i < m_lines.size(); i++) m_textures.emplace_back(new GLTextTexture());
  if (faces) replaceFaces();
  const int n = (int)m_lines.size();
  const int h = n > 0 ? n * m_fontHeight + (n - 1) * m_lineSpace : 0;
  setSize(m_multiLine ? used : m_width, h + 2 * m_spaceH);
  m_actWidth = used;
  addToFreshRect(0, 0, m_width, m_height);
}

void StringItem::replaceFaces() {
  const int n = (int)m_lines.size();
  for (int li = 0; li < n; li++) {
    std::string& line = m_lines[li];
    size_t i = 0;
    while (i < line.size()) {
      const int id = line[i] == '/' && Face::faceSprite ? Face::getFaceID(line.c_str() + i) : -1;
      if (id < 0) {
        i += charLength(line.c_str() + i);
        continue;
      }
      const size_t codeLen = std::strlen(Face::FACE_TABLE[id]);
      const int before = getGBKStringWidth(line.substr(0, i).c_str(), (unsigned)m_fontHeight);
      line.replace(i, codeLen, m_facePlaceholder);
      auto* face = new FaceSprite(Face::faceSprite->GetAction(id));
      face->setPosition(before + (m_facePlaceholderWidth - face->getWidth()) / 2,
                        li * (m_fontHeight + m_lineSpace) + (m_fontHeight - face->getHeight()) / 2);
      append(face);
      if (li == 0) {
        m_firstLineFaces.push_back(face);
      } else if (li == n - 1) {
        m_lastLineFaces.push_back(face);
      }
      i += m_facePlaceholder.size();
    }
  }
}

void StringItem::setRichString(char const* text, int width, bool rich) {
  m_supportRichTxt = rich;
  int y = m_spaceH;
  clear();
  int x = 0, room = width;
  const int len = (int)std::strlen(text);
  StringItem* prev = nullptr;
  StringItem* last = nullptr;
  std::vector<StringItem*> row;
  auto closeRow = [&]() {
    if (row.size() >= 2) m_commonLineRows.push_back(row);
    row.clear();
  };
  int p = 0;
  while (p < len) {
    const int end = haveMeta(text, p + 1) ? indexOf(text, "[meta ", p + 1) : len;
    const std::string segment(text + p, (size_t)(end - p));
    auto* child = new StringItem();
    child->setLineSpace(m_lineSpace);
    child->setViewScrollRect(m_viewScrollRect);
    child->setFocus(false);
    child->setFocusable(false);
    child->setUnFocusFrontColor(child->getFrontColor());
    child->setSpaceH(0);
    child->setString(segment.c_str(), room, width, rich);
    child->setPosition(0, y);
    append(child);
    const int nLines = child->getLineCount();
    if (width >= 1) {
      if (room < width) {
        child->m_firstLineOffsetX = x;
        if (nLines > 1) {
          row.push_back(child);
          closeRow();
        }
      } else {
        closeRow();
      }
      row.push_back(child);
    } else {
      child->m_firstLineOffsetX = x;
    }
    if (nLines > 0) {
      x = child->lineTextWidth(nLines - 1) + (nLines == 1 ? child->m_firstLineOffsetX : 0);
      room = width - x;
      y = child->getY() + child->getHeight() - child->getFontHeight();
    }
    if (end < len && width > 0) {
      int nextSize = g_Default_fontSize;
      if (char* meta = getMeta(text, end)) {
        if (char* v = getAttributeValue(meta, "fontSize")) {
          nextSize = (int)parseNumber(v, 10);
          delete[] v;
        }
        delete[] meta;
      }
      if (room < nextSize) {
        room = width, x = 0;
        y = child->getY() + child->getHeight() + m_lineSpace;
      }
    }
    if (prev) prev->m_next = child;
    prev = child;
    last = child;
    p = end;
  }
  closeRow();
  int w = width;
  if (width < 1) w = last ? last->getX() + last->m_firstLineOffsetX + last->getWidth() : 0;
  int h = y + 2 * m_spaceH;
  if (last && !(room >= width && width > 0)) h += last->getFontHeight();
  setSize(w, h);
  m_actWidth = w;
  m_lines.clear();
  fixLinesOffsetY();
}

int StringItem::getLastLineHeight() {
  return m_fontHeight + (getLineCount() == 1 ? m_firstLineOffsetY : m_lastLineOffsetY);
}

void StringItem::setLastLineOffsetY(int v) {
  const int dy = v - m_lastLineOffsetY;
  m_lastLineOffsetY = v;
  setSize(m_width, m_height + dy);
  fixFacesSpritesOnLastLine(dy);
}

void StringItem::setFirstLineOffsetY(int v) {
  const int dy = v - m_firstLineOffsetY;
  m_firstLineOffsetY = v;
  setSize(m_width, m_height + dy);
  fixFacesSpritesAll(dy);
}

void StringItem::fixFacesSpritesOnLastLine(int dy) {
  for (Component* f : m_lastLineFaces) f->setY(f->getY() + dy);
}

void StringItem::fixFacesSpritesAll(int dy) {
  if (!m_facesShiftedX && !m_firstLineFaces.empty()) {
    for (Component* f : m_firstLineFaces) f->setX(f->getX() + m_firstLineOffsetX);
    m_facesShiftedX = true;
  }
  for (int i = 0; i < getComponentsCount(); i++) {
    Component* f = getComponent(i);
    if (f) f->setY(f->getY() + dy);
  }
}

void StringItem::fixStringItemsBehind(int dy) {
  for (StringItem* s = m_next; s; s = s->m_next) s->setY(s->getY() + dy);
}

void StringItem::fixLinesOffsetY() {
  int grow = 0;
  for (std::vector<StringItem*>& row : m_commonLineRows) {
    if (row.size() < 2) continue;
    StringItem* first = row[0];
    int lineH = first->getLastLineHeight();
    for (size_t i = 1; i < row.size(); i++)
      lineH = std::max(lineH, row[i]->getFontHeight() + row[i]->m_firstLineOffsetY);
    const int diff = lineH - first->getLastLineHeight();
    if (diff != 0) {
      // A one-line item's only line is its first line: move that one.
      if (first->getLineCount() == 1)
        first->setFirstLineOffsetY(first->m_firstLineOffsetY + diff);
      else
        first->setLastLineOffsetY(first->m_lastLineOffsetY + diff);
    }
    for (size_t i = 1; i < row.size(); i++) {
      StringItem* o = row[i];
      const int target = lineH - o->getFontHeight();
      const int shift = target - o->m_firstLineOffsetY;
      if (shift == 0) continue;
      o->setFirstLineOffsetY(target);
      if (i + 1 == row.size()) {
        o->fixStringItemsBehind(shift);
        grow += shift;
      }
    }
  }
  m_commonLineRows.clear();
  if (grow != 0) setSize(m_width, m_height + grow);
}

void StringItem::setAlign(int a) {
  setMultiAlign(a);
  m_align = a;
  if (a != 1) return;
  std::vector<StringItem*> segs;
  for (int i = 0; i < getComponentsCount(); i++) {
    Component* c = getComponent(i);
    if (c && typeid(*c) == typeid(StringItem)) segs.push_back(static_cast<StringItem*>(c));
  }
  for (size_t i = 0; i < segs.size(); i++) {
    StringItem* c = segs[i];
    c->m_firstLineOffsetX = 0;
    for (size_t j = 0; j < segs.size(); j++) {
      if (j == i || segs[j]->getY() != c->getY()) continue;
      const int half = segs[j]->lineTextWidth(0) / 2;
      c->m_firstLineOffsetX += j < i ? half : -half;
    }
    c->setAlign(1);
  }
}

// ---- drawing ----------------------------------------------------------------

void StringItem::renderLine(int i) {
  GLTextTexture* t = m_textures[i].get();
  const std::string& s = m_lines[i];
  if (s.empty()) return;
  drawText(*t, s.c_str(), 0, 0, 0xFFFFFFFFu, (unsigned)m_fontHeight, 0, (unsigned)getFontBoldValue(), 0.0f);
}

void StringItem::paintForeground() {
  Component::paintForeground();
  if (m_strokeColor != 0 && m_strokeBorder >= 1) {
    zelBeginTexColor(m_strokeColor);
    for (int i = 1; i <= m_strokeBorder; i++) {
      if (i < m_strokeBorder) {
        const int diag[4][2] = {{-i, -i}, {i, -i}, {-i, i}, {i, i}};
        for (auto& d : diag) {
          zelGlTranslate(d[0], d[1]);
          drawString(false);
          zelGlTranslate(-d[0], -d[1]);
        }
      }
      const int straight[4][2] = {{0, -i}, {0, i}, {i, 0}, {-i, 0}};
      for (auto& d : straight) {
        zelGlTranslate(d[0], d[1]);
        drawString(false);
        zelGlTranslate(-d[0], -d[1]);
      }
    }
    zelEndTexColor();
  }
  if (m_shadeColor != 0 && m_shadeBorder != 0) {
    zelBeginTexColor(m_shadeColor);
    const int step = m_shadeBorder > 0 ? 1 : -1;
    for (int i = step; step > 0 ? i <= m_shadeBorder : i >= m_shadeBorder; i += step) {
      zelGlTranslate(i, i);
      drawString(false);
      zelGlTranslate(-i, -i);
    }
    zelEndTexColor();
  }
  int colour = getFrontColor();
  if (!isFocusable()) {
    if (m_unFocusFrontColor != 0) colour = m_unFocusFrontColor;
  } else if (haveAbsoluteFocus()) {
    if ((unsigned)m_focusFrontColor > 0xFFFFFFu)
      colour = m_focusFrontColor;
    else if ((unsigned)getFocusBoundColor() > 0xFFFFFFu)
      colour = getFocusBoundColor();
  }
  zelBeginTexColor(colour);
  drawString(true);
  zelEndTexColor();
}

void StringItem::drawString(bool mainPass) {
  if (m_textures.empty() || m_lines.empty()) return;
  const int n = (int)m_textures.size();
  int y = m_spaceH;
  if (n == 1 && !(m_supportRichTxt && m_multiLine)) y = (m_height + 1 - m_fontHeight) / 2;
  for (int i = 0; i < n; i++) {
    if (i == 0) y += m_firstLineOffsetY;
    if (i == n - 1 && i > 0) y += m_lastLineOffsetY;
    if (ScrollPanel* p = m_viewScrollRect) {
      const int top = m_y + y - p->getWorkY();
      if (top > p->getViewPortY() + p->getWorkHeight()) break;
      if (m_y + y + m_fontHeight + m_lineSpace < p->getViewPortY()) {
        y += m_fontHeight + m_lineSpace;
        continue;
      }
    }
    if (!m_isArtString) {
      int x = m_offsetPostion + (i == 0 ? m_firstLineOffsetX : 0);
      GLTextTexture* t = m_textures[i].get();
      const bool empty = m_lines[i].empty();
      if (t->getGLTextureID() == 0 && !empty) {
        renderLine(i);
        preLoadCount = 10;
      }
      const int h = empty ? getGBKCharHeight(" ", (unsigned)m_fontHeight) : t->getTextureHeight();
      const int d = (h - m_fontHeight + 1) / 2;
      if (m_align == 2)
        x += m_width - t->getTextureWidth();
      else if (m_align == 1)
        x += (m_width - t->getTextureWidth()) / 2;
      if (t->getGLTextureID() != 0) {
        zelGlTranslate(x, y - d);
        drawBitmap((int)t->getGLTextureID(), t->getGLVertexBuffer(), t->getGLTexCoordBuffer());
        if (mainPass && m_underlineColor != 0 && m_underlineBorder > 0) {
          const int right = std::min(m_width, t->getTextureWidth());
          for (int j = 0; j < m_underlineBorder; j++) {
            const int row = d + m_fontHeight + m_underlineGap + j;
            drawLine(0, row, right, row, (unsigned)m_underlineColor, 1);
          }
        }
        zelGlTranslate(-x, -(y - d));
      }
    }
    y += m_fontHeight + m_lineSpace;
  }
}

void StringItem::paintComponents() {
  int shift = m_offsetPostion;
  if (getLineCount() == 1 && !m_textures.empty()) {
    const int tw = m_textures[0]->getTextureWidth();
    if (m_align == 2)
      shift += m_width - tw;
    else if (m_align == 1)
      shift += (m_width - tw) / 2;
  }
  if (shift != 0) zelGlTranslate(shift, 0);
  Component::paintComponents();
  if (shift != 0) zelGlTranslate(-shift, 0);
}

bool StringItem::needUpdateWhenTouch() {
  if (((unsigned)m_focusFrontColor >> 24) != 0 || m_autoScrollOnFocus || m_autoScroll) return true;
  return Component::needUpdateWhenTouch();
}

void StringItem::handle(float dt) {
  Component::handle(dt);
  if ((m_autoScroll || m_autoScrollOnFocus) && getLineCount() == 1) {
    bool run = m_autoScroll;
    if (!run && m_autoScrollOnFocus && m_autoScrollFocusOwner && m_autoScrollFocusOwner->haveTouchFocus()) {
      run = lineTextWidth(0) > m_width;
    }
    if (run) {
      if (isScrolling()) {
        if (m_scrollDelay >= 1)
          m_scrollDelay--;
        else
          m_offsetPostion -= m_step;
      }
      if (!isScrolling()) m_offsetPostion = m_width;
      addToFreshRect(0, 0, m_width, m_height);
    } else if (m_autoScrollOnFocus) {
      if (m_offsetPostion != 0) addToFreshRect(0, 0, m_width, m_height);
      m_scrollDelay = 8;
      m_offsetPostion = 0;
    }
  }
  if (isVisible() && preLoadCount >= 1 && !m_lines.empty()) {
    for (size_t i = 0; i < m_textures.size() && preLoadCount >= 1; i++) {
      if (m_textures[i]->getGLTextureID() != 0) continue;
      m_fontHeight = boundedFontSize(m_fontHeight);
      renderLine((int)i);
      preLoadCount--;
    }
  }
}

}  // namespace zelframe
