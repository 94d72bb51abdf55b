#include "ZEL_Framework/framework/item/widget/VirtualKeyboard.h"

#include <cstring>
#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelframe {

int g_Keyboard_KeyFontSize = 30;
int g_Keyboard_TipFontSize = 65;
int g_Keyboard_TipOffsetY = 50;

CProject* VirtualKeyboard::keyboardProjectInstance = nullptr;
int VirtualKeyboard::VirtualKeyboardInstanceCount = 0;
int VirtualKeyboard::VirtualKeyboardShowCount = 0;

const int VirtualKeyboard::layoutKeyCount[4] = {37, 37, 38, 12};

const char* const VirtualKeyboard::layoutArray[4][VirtualKeyboard::kLayoutSize] = {
    {"q", "w",         "e",     "r", "t", "y", "u",         "i", "o", "p", "a",         "s", "d",
     "f", "g",         "h",     "j", "k", "l", "SC_SWITCH", "z", "x", "c", "v",         "b", "n",
     "m", "BACKSPACE", "CLOSE", "!", "@", "#", "$",         "%", "^", "&", "NL_SWITCH", ""},
    {"Q", "W",         "E",     "R", "T", "Y", "U",         "I", "O", "P", "A",         "S", "D",
     "F", "G",         "H",     "J", "K", "L", "SC_SWITCH", "Z", "X", "C", "V",         "B", "N",
     "M", "BACKSPACE", "CLOSE", "!", "@", "#", "$",         "%", "^", "&", "NL_SWITCH", ""},
    {"1", "2", "3",         "4",     "5", "6", "7", "8",  "9",        "0",  "*", "(",        ")",
     "[", "]", "{",         "}",     "<", ">", "/", "\\", "\xA1\xA4", "~",  "-", "_",        "=",
     "+", "|", "BACKSPACE", "CLOSE", ",", ".", ";", ":",  "'",        "\"", "?", "NL_SWITCH"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "CLOSE", "0", "BACKSPACE", "", "", "", "", "", "", "",
     "",  "",  "",  "",  "",  "",  "",  "",  "",  "",      "",  "",          "", "", "", "", "", "", ""},
};

namespace {

// One typed character: a single byte, or a GBK pair.
bool isCharacterKey(const char* k) {
  const size_t n = std::strlen(k);
  return n == 1 || (n == 2 && ((unsigned char)k[0] & 0x80));
}

// Byte length of the last character of a GBK text.
size_t lastCharLength(const std::string& s) {
  size_t i = 0, last = 0;
  while (i < s.size()) {
    last = i;
    i += ((unsigned char)s[i] & 0x80) && i + 1 < s.size() ? 2 : 1;
  }
  return s.size() - last;
}

// The text view under (x, y) of `c`'s coordinates, with the parent that
// holds it; pop components first (top down), then children (last first).
TextItem* findTextView(Component* c, int x, int y, Component*& parent) {
  auto visit = [&](Component* p) -> TextItem* {
    if (!p || !p->isVisible()) return nullptr;
    if (x < p->getX() || y < p->getY() || x >= p->getX() + p->getWidth() || y >= p->getY() + p->getHeight())
      return nullptr;
    if (auto* t = dynamic_cast<TextItem*>(p)) {
      parent = c;
      return t;
    }
    return findTextView(p, x - p->getX(), y - p->getY(), parent);
  };
  for (int i = c->getPopComponentsCount() - 1; i >= 0; i--)
    if (TextItem* t = visit(c->getPopComponent(i))) return t;
  for (int i = c->getComponentsCount() - 1; i >= 0; i--)
    if (TextItem* t = visit(c->getComponent(i))) return t;
  return nullptr;
}

}  // namespace

VirtualKeyboard::VirtualKeyboard(TextItem& field, EINPUT_METHOD method)
    : m_inputMethod(method),
      m_textItem(&field),
      m_tipLabel(new StringItem()),
      m_keyFontSize(g_Keyboard_KeyFontSize),
      m_tipFontSize(g_Keyboard_TipFontSize),
      m_tipOffsetY(g_Keyboard_TipOffsetY) {
  SystemManager* sys = SystemManager::getSystemInstance();
  m_orientation = sys ? sys->getOrientation() : 0;
  if (!keyboardProjectInstance) {
    const std::string path = (sys ? sys->getResPath() : std::string()) + "CommKeyboard.pakx";
    keyboardProjectInstance = new CProject(path, 0);
  }
  setProject(keyboardProjectInstance);
  setSlop(0);
  initButtons(method);
  VirtualKeyboardInstanceCount++;
  setShowPriority(255);
}

VirtualKeyboard::~VirtualKeyboard() {
  dispose();
  if (--VirtualKeyboardInstanceCount <= 0) {
    VirtualKeyboardInstanceCount = 0;
    keyboardProjectInstance = nullptr;  // released with the last window below
  }
  while (getComponentsCount() > 0) {
    Component* c = getComponent(getComponentsCount() - 1);
    remove(getComponentsCount() - 1);
    delete c;
  }
  delete m_tipLabel;
}

int VirtualKeyboard::keyCount() const { return layoutKeyCount[m_inputMethod]; }

CABase* VirtualKeyboard::getKey(int i) {
  if (i < 0 || i >= keyCount()) return nullptr;
  return getBaseInLayout(1, i);
}

void VirtualKeyboard::initButtons(EINPUT_METHOD m) {
  m_inputMethod = m;
  while (getComponentsCount() > 0) {
    Component* c = getComponent(getComponentsCount() - 1);
    remove(getComponentsCount() - 1);
    delete c;
  }
  m_backspaceKey = nullptr;
  m_currentKey = -1;
  m_keyPressed = false;
  const bool letters = m == INPUT_METHOD_SMALL_LETTER || m == INPUT_METHOD_CAPITAL_LETTER;
  if (m_orientation == 0) {
    loadMapScene(letters ? 3 : m == INPUT_METHOD_SYMBOL ? 4 : 5);
    if (letters) {
      if (CABase* k = getBaseInLayout(1, 19)) k->setVisible(true);
      if (CABase* k = getBaseInLayout(1, 37)) k->setVisible(true);
    }
  } else if (m_orientation == 1) {
    loadMapScene(letters ? 0 : m == INPUT_METHOD_SYMBOL ? 1 : 2);
    if (letters) {
      if (CABase* k = getBaseInLayout(1, 19)) k->setVisible(m == INPUT_METHOD_SMALL_LETTER);
      if (CABase* k = getBaseInLayout(1, 37)) k->setVisible(m == INPUT_METHOD_CAPITAL_LETTER);
    }
  }
  for (int i = 0; i < keyCount(); i++) {
    CABase* key = getBaseInLayout(1, i);
    if (!key) continue;
    key->setIntValue(1, i);
    const char* entry = layoutArray[m][i];
    if (isCharacterKey(entry)) {
      auto* caption = new StringItem(false);
      caption->setFrontColor((int)0xFF646464);
      caption->setFocusFrontColor((int)0xFF646464);
      caption->setFontHeight(m_keyFontSize);
      caption->setString(entry);
      const int kw = key->getWidth(), kh = key->getHeight();
      caption->setPosition(key->getX() + (kw - caption->getWidth()) / 2,
                           key->getY() + (kh - caption->getHeight()) / 2 - 2);
      append(caption);
    } else if (std::strcmp(entry, "BACKSPACE") == 0) {
      m_backspaceKey = key;
      key->setLongPressed(true);
      key->setLongPressThreshold(1000);
      key->setLongPressListener(this);
    }
  }
}

// ---- opening and closing ----------------------------------------------------

void VirtualKeyboard::initScreen() {
  SystemManager* sys = SystemManager::getSystemInstance();
  const int sw = sys ? sys->getWidth() : getViewWidth();
  const int sh = sys ? sys->getHeight() : getViewHeight();
  m_targetX = (sw - m_width) / 2;
  m_targetY = sh - m_height;
  if (getHeightZoom() == 1.0f && getScreenHeight() < sh)
    m_targetY = getScreenHeight() - m_height - (sys ? sys->getY() : 0);
}

void VirtualKeyboard::show() {
  VirtualKeyboardShowCount++;
  // Rounded up, so that the first keyboard is in place after three frames.
  m_slideStep = (uint16_t)(VirtualKeyboardShowCount == 1 ? (m_height + 2) / 3 : getViewHeight());
  if (m_slideStep == 0) m_slideStep = 1;
  if (Component* root = SystemManager::getRoot()) m_rootX = root->getX(), m_rootY = root->getY();
  initScreen();
  if (SystemManager* sys = SystemManager::getSystemInstance()) sys->addPopComponent(this);
  m_onScreen = true;
  setPosition(m_targetX, m_targetY + m_height);
  m_enable = false;
  m_state = STATE_OPENNING;
  if (m_stateListener) m_stateListener->onVirtualKeyboardOpen(*m_textItem);
}

void VirtualKeyboard::close() {
  m_enable = false;
  releaseKey(m_currentKey);
  m_keyPressed = false;
  m_state = STATE_CLOSING;
  if (m_stateListener) m_stateListener->onVirtualKeyboardClose(*m_textItem);
}

void VirtualKeyboard::dispose() {
  if (!m_onScreen) return;
  if (SystemManager* sys = SystemManager::getSystemInstance()) sys->removePopComponent(this);
  m_onScreen = false;
  if (VirtualKeyboardShowCount > 0) VirtualKeyboardShowCount--;
}

void VirtualKeyboard::setState(EINPUT_STATE s) {
  m_state = s;
  m_enable = s == STATE_NORMAL;
  if (s == STATE_HIDE) dispose();
}

void VirtualKeyboard::handle(float dt) {
  StudioWindow::handle(dt);
  if (m_backspaceKey) m_backspaceKey->handle(dt);
  Component* root = SystemManager::getRoot();
  if (m_state == STATE_OPENNING) {
    const int y = std::max(m_targetY, m_y - (int)m_slideStep);
    setPosition(m_x, y);
    if (m_moveBound && root) {
      const int bottom = root->getY() + m_moveBound->getY() + m_moveBound->getHeight();
      if (bottom > y) root->setPosition(root->getX(), root->getY() - (bottom - y));
    }
    if (y == m_targetY) {
      m_enable = true;
      m_state = STATE_NORMAL;
    }
  } else if (m_state == STATE_CLOSING) {
    if (m_y >= m_targetY && m_y < m_targetY + m_height) {
      setPosition(m_x, m_y + m_slideStep);
      if (root && root->getY() < m_rootY)
        root->setPosition(root->getX(), std::min(m_rootY, root->getY() + (int)m_slideStep));
    } else {
      m_enable = false;
      dispose();
      m_state = STATE_HIDE;
    }
  }
}

// ---- keys -------------------------------------------------------------------

int VirtualKeyboard::keyAt(int x, int y) {
  for (int i = 0; i < keyCount(); i++) {
    CABase* k = getBaseInLayout(1, i);
    if (!k || !k->isVisible()) continue;
    if (x >= k->getX() && y >= k->getY() && x < k->getX() + k->getWidth() && y < k->getY() + k->getHeight())
      return i;
  }
  return -1;
}

void VirtualKeyboard::pressKey(int i) {
  CABase* k = getKey(i);
  if (!k) return;
  m_previousKey = m_currentKey;
  m_currentKey = i;
  k->SetSubIndex(1);
  m_keyPressed = true;
  addToFreshRect(k->getX(), k->getY(), k->getWidth(), k->getHeight());
}

void VirtualKeyboard::releaseKey(int i) {
  if (CABase* k = getKey(i)) {
    k->SetSubIndex(0);
    addToFreshRect(k->getX(), k->getY(), k->getWidth(), k->getHeight());
  }
}

bool VirtualKeyboard::touchEventDown(int x, int y) {
  if (m_state == STATE_NORMAL && y < 0) {
    close();
    SystemManager* sys = SystemManager::getSystemInstance();
    if (!sys) return true;
    Component* parent = nullptr;
    TextItem* found = findTextView(sys, x + m_x, y + m_y, parent);
    if (found && found != m_textItem && found->getEnable()) {
      if (parent) parent->setFocusItem(found);
      if (Component* root = SystemManager::getRoot()) root->setPosition(m_rootX, m_rootY);
      found->edit();
    }
    return true;
  }
  if (!m_enable) return false;
  releaseKey(m_previousKey);
  const int i = keyAt(x, y);
  if (i < 0) {
    m_keyPressed = false;
    return false;
  }
  pressKey(i);
  CABase* k = getKey(i);
  if (k == m_backspaceKey && k->isLongPressed()) {
    k->setHavaTouchFocus(true);
    k->postLongPressed();
  }
  return true;
}

bool VirtualKeyboard::touchEventMoved(int x, int y) {
  if (!m_enable) return false;
  const int i = keyAt(x, y);
  if (i != m_currentKey) releaseKey(m_currentKey);
  if (m_backspaceKey && m_backspaceKey->haveTouchFocus() && getKey(i) != m_backspaceKey) {
    m_backspaceKey->removeLongPressed();
    m_backspaceKey->setHavaTouchFocus(false);
  }
  if (i < 0) {
    m_keyPressed = false;
    return false;
  }
  pressKey(i);
  return true;
}

bool VirtualKeyboard::touchEventUp(int x, int y) {
  if (!m_enable) return false;
  releaseKey(m_previousKey);
  releaseKey(m_currentKey);
  m_keyPressed = false;
  if (m_backspaceKey) {
    m_backspaceKey->removeLongPressed();
    m_backspaceKey->setHavaTouchFocus(false);
  }
  const int i = keyAt(x, y);
  if (i < 0) return false;
  m_currentKey = i;
  CABase* k = getKey(i);
  const int entry = k->getIntValue(1);
  if (entry >= 0 && entry < kLayoutSize) sendMessage(layoutArray[m_inputMethod][entry]);
  return true;
}

bool VirtualKeyboard::onLongPressed(Component*, Component*) {
  if (m_backspaceKey && m_backspaceKey->haveTouchFocus()) {
    m_textItem->setString("");
    return true;
  }
  return false;
}

bool VirtualKeyboard::keyPressed(int key) {
  if (Component::keyPressed(key)) return true;
  if (key == KEY_BACK) {
    close();
    return true;
  }
  return false;
}

void VirtualKeyboard::sendMessage(char const* key) {
  if (!key || !*key) return;
  std::string text = m_textItem->getString();
  if (std::strcmp(key, "BACKSPACE") == 0) {
    if (text.empty()) return;
    // A whole character goes, never half of a GBK pair.
    text.erase(text.size() - lastCharLength(text));
    m_textItem->setString(text.c_str());
  } else if (std::strcmp(key, "SC_SWITCH") == 0) {
    if (m_inputMethod == INPUT_METHOD_SMALL_LETTER)
      initButtons(INPUT_METHOD_CAPITAL_LETTER);
    else if (m_inputMethod == INPUT_METHOD_CAPITAL_LETTER)
      initButtons(INPUT_METHOD_SMALL_LETTER);
  } else if (std::strcmp(key, "NL_SWITCH") == 0) {
    if (m_inputMethod == INPUT_METHOD_SMALL_LETTER || m_inputMethod == INPUT_METHOD_CAPITAL_LETTER)
      initButtons(INPUT_METHOD_SYMBOL);
    else
      initButtons(INPUT_METHOD_SMALL_LETTER);
  } else if (std::strcmp(key, "CLOSE") == 0) {
    close();
  } else if ((int)(text.size() + std::strlen(key)) <= m_textItem->getMaxNum()) {
    text += key;
    m_textItem->setString(text.c_str());
  }
}

void VirtualKeyboard::paintComponents() {
  Component::paintComponents();
  if (!m_keyPressed || m_inputMethod == INPUT_METHOD_NUMBER) return;
  CABase* k = getKey(m_currentKey);
  if (!k) return;
  const char* entry = layoutArray[m_inputMethod][m_currentKey];
  if (!isCharacterKey(entry)) return;
  k->draw();
  m_tipLabel->setFrontColor((int)0xFF000000);
  m_tipLabel->setFontHeight(m_tipFontSize);
  m_tipLabel->setSize(0, 0);
  m_tipLabel->setString(entry);
  const int kw = k->getWidth(), kh = k->getHeight();
  m_tipLabel->setPosition(k->getX() + (kw - m_tipLabel->getWidth()) / 2 - 2,
                          k->getY() + (kh - m_tipLabel->getHeight()) / 2 - m_tipOffsetY);
  m_tipLabel->draw();
}

}  // namespace zelframe
