#include "ZEL_Framework/framework/item/widget/TextItem.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "base/util/TextUtil.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelTime.h"

namespace zelframe {

int g_InputField_Cursor_frontColor = (int)0xFF000000;

TextItem::TextItem() : m_label(new StringItem()) {
  m_fontHeight = m_label->getFontHeight();
  m_label->setString("");
  m_label->setAlign(0);
  m_label->setViewScrollRect(this);
  // The label is content only: touches on it belong to the field.
  m_label->setFocusable(false);
  append(m_label);
}

TextItem::~TextItem() {
  remove(m_label);
  delete m_label;
}

void TextItem::setTxtColor(int argb) {
  m_label->setFrontColor(argb);
  m_label->setFocusFrontColor(argb);
  m_label->setUnFocusFrontColor(argb);
}

void TextItem::setFontHeight(int h) {
  if ((unsigned)h > 100u) h = 24;
  m_fontHeight = h;
  m_label->setFontHeightZoom(h);
}

void TextItem::setString(char const* text) { setString(text, m_richText); }

std::string TextItem::maskedText(size_t previousLength) {
  if (m_inputType != PASSWORD) return m_text;
  const size_t n = m_text.size();
  if (m_delayLastChar && n > previousLength && n > 0) {
    m_lastCharTimer = m_delayTimeLastChar;
    return std::string(n - 1, '*') + m_text.back();
  }
  return std::string(n, '*');
}

void TextItem::setString(char const* text, bool rich) {
  if (!text) return;
  const size_t previous = m_text.size();
  m_text = text;
  m_richText = rich;
  m_label->initBound(m_workX, m_workY, m_workWidth, m_workHeight);
  const std::string shown = maskedText(previous);
  m_label->setString(shown.c_str(), m_workWidth, rich);
  if (!m_hideScrollBar && m_label->getHeight() > m_workHeight)
    m_label->setString(shown.c_str(), m_workWidth - m_scrollBarWidth, rich);
  m_contentHeight = m_label->getHeight();
  m_contentWidth = m_label->getWidth();
  setViewPortY(0);
  moveCursorToEnd();
}

void TextItem::setBigString(char const* text, bool rich) {
  if (!text) return;
  m_text = text;
  m_richText = rich;
  m_label->initBound(m_workX, m_workY, m_workWidth, m_workHeight);
  m_label->setString(text, m_workWidth - m_scrollBarWidth, rich);
  m_contentHeight = m_label->getHeight();
  setViewPortY(0);
  moveCursorToEnd();
}

void TextItem::moveCursorToEnd() {
  const int n = m_label->getLineCount();
  if (n == 0) {
    m_cursorLine = m_cursorColumn = 0;
    return;
  }
  m_cursorLine = n - 1;
  m_cursorColumn = (int)m_label->getLine(n - 1).size();
}

int TextItem::getCursor() const {
  int c = m_cursorColumn;
  for (int i = 0; i < m_cursorLine && i < m_label->getLineCount(); i++) c += (int)m_label->getLine(i).size();
  return c;
}

int TextItem::getRightCursorPosition() const {
  if (m_cursorLine < 0 || m_cursorLine >= m_label->getLineCount()) return -1;
  const std::string line = m_label->getLine(m_cursorLine);
  const int len = (int)line.size();
  if (m_cursorColumn >= len) return -1;
  int c = m_cursorColumn + 1;
  // A "#" with two digits is one unit: never stop inside it.
  for (int start = std::max(0, c - 2); start < c; start++) {
    if (start + 2 < len && line[start] == '#' && isdigit((unsigned char)line[start + 1]) &&
        isdigit((unsigned char)line[start + 2]) && c <= start + 2) {
      c = start + 3;
      break;
    }
  }
  return std::min(c, len);
}

int TextItem::getCursorPositionX() {
  if (m_cursorLine >= m_label->getLineCount()) m_cursorLine = 0;
  const std::string line = m_label->getLine(m_cursorLine);
  m_cursorColumn = std::max(0, std::min(m_cursorColumn, (int)line.size()));
  int x;
  if (m_cursorColumn == 0)
    x = m_label->getX() + 2;
  else
    x = m_label->getX() +
        TextUtil::getStringWidth(line.substr(0, (size_t)m_cursorColumn).c_str(), m_fontHeight);
  return std::min(x, m_width - m_borderH - 2);
}

int TextItem::getCursorPositionY() { return (m_height - m_fontHeight) >> 1; }

bool TextItem::cursorIsInRect() {
  // The label's own line pitch places the cursor's line.
  const int top =
      m_label->getY() + m_label->getSpaceH() + m_cursorLine * (m_fontHeight + m_label->getLineSpace());
  return top >= m_viewPortY && top + m_fontHeight <= m_viewPortY + m_workHeight;
}

void TextItem::drawCursor() {
  if (zelGetCurTime() % 1500 >= 1000) return;
  const int x = getCursorPositionX(), y = getCursorPositionY();
  drawLine(x, y, x, y + m_fontHeight, (unsigned)g_InputField_Cursor_frontColor, 1);
}

void TextItem::handle(float dt) {
  ScrollPanel::handle(dt);
  if (m_enable && haveFocus()) addToFreshRect(0, 0, m_width, m_height);
  if (m_inputType == PASSWORD && m_lastCharTimer >= 0) {
    if (m_lastCharTimer == 0) {
      const std::string stars(m_text.size(), '*');
      m_label->setString(stars.c_str(), m_label->getWidth(), m_richText);
      m_lastCharTimer = -1;
    } else {
      m_lastCharTimer--;
    }
  }
}

void TextItem::paintPanel() {
  ScrollPanel::paintPanel();
  if (m_enable && haveFocus()) drawCursor();
}

bool TextItem::touchEventMoved(int x, int y) {
  if (m_label->isMultiLine()) return ScrollPanel::touchEventMoved(x, y);
  return false;
}

bool TextItem::touchEventUp(int x, int y) {
  if (ScrollPanel::touchEventUp(x, y)) return true;
  if (m_enable) {
    edit();
    return true;
  }
  return false;
}

}  // namespace zelframe
