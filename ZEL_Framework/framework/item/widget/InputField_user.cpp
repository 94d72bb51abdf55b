#include "ZEL_Framework/framework/item/widget/InputField_user.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/core/ComponentRender.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextEditor.h"

namespace zelframe {

InputField_user::InputField_user(char const* text, TextItem::Input_Type type, unsigned maxNum)
    : m_inputMethod(type == NUMERIC ? VirtualKeyboard::INPUT_METHOD_NUMBER
                                    : VirtualKeyboard::INPUT_METHOD_SMALL_LETTER) {
  m_inputType = type;
  m_maxNum = (int)maxNum;
  setBorder(3, 0);
  m_label->setMultiLine(false);
  m_enable = true;
  setSize(210, m_fontHeight + 6);
  m_delayLastChar = true;
  setString(text);
  m_hideScrollBar = true;
}

InputField_user::~InputField_user() {
  removeScriptHandlerTextWatcher();
  delete m_virtualKeyboard;
  delete m_ownMoveBound;
}

void InputField_user::setScriptHandlerTextWatcher(int handler) {
  removeScriptHandlerTextWatcher();
  m_scriptHandler = handler;
}

void InputField_user::removeScriptHandlerTextWatcher() {
  if (m_scriptHandler == 0) return;
  if (ZCScriptEngineProtocol* e = componentScriptEngine()) e->removeScriptHandler(m_scriptHandler);
  m_scriptHandler = 0;
}

void InputField_user::setVKMoveBound(Component* c) {
  m_vkMoveBound = c;
  if (m_virtualKeyboard) m_virtualKeyboard->setMoveBound(c);
}

void InputField_user::closeVirtualKeyboard() {
  if (m_virtualKeyboard) m_virtualKeyboard->close();
}

void InputField_user::setString(char const* text) {
  if (!text) return;
  std::string oldText = m_showImageText ? m_label->getLine(0) : m_text;
  if (m_showImageText) {
    setString(text, false);
  } else {
    TextItem::setString(text);
    const int tw =
        m_label->getLineCount() > 0
            ? StringItem::getGBKStringWidth(m_label->getLine(0).c_str(), (unsigned)m_label->getFontHeight())
            : 0;
    // A text wider than the label keeps its end in view.
    if (tw > m_label->getWidth()) {
      m_label->setOffsetPostion(-(tw - m_label->getWidth()));
      m_label->setClipRectSetting(true);
    } else {
      m_label->setOffsetPostion(0);
      m_label->setClipRectSetting(false);
    }
  }
  std::string newText = text;
  if (m_inputListener) m_inputListener->onTextChanged(*this, newText, oldText);
  if (m_scriptHandler != 0) {
    if (ZCScriptEngineProtocol* e = componentScriptEngine()) e->executeTextChanged(this, newText, oldText);
  }
}

void InputField_user::setString(char const* text, bool rich) {
  if (!text) return;
  if (m_showImageText) {
    m_text = text;
    const std::string shown = m_inputType == PASSWORD ? std::string(m_text.size(), '*') : m_text;
    m_label->setString(shown.c_str());
    return;
  }
  TextItem::setString(text, rich);
  m_label->setY((m_height + 1 - m_label->getHeight()) / 2);
}

void InputField_user::edit() {
  if (!m_virtualKeyboard) {
    m_virtualKeyboard = new VirtualKeyboard(*this, m_inputMethod);
    Component* bound = m_vkMoveBound;
    if (!bound) {
      if (!m_ownMoveBound) {
        m_ownMoveBound = new Component();
        m_ownMoveBound->setBound(*this);
        m_ownMoveBound->setHeight(m_height + 8);
      }
      bound = m_ownMoveBound;
    }
    m_virtualKeyboard->setMoveBound(bound);
    m_virtualKeyboard->setStateListener(m_keyboardStateListener);
  }
  m_virtualKeyboard->show();
}

int InputField_user::getCursorPositionX() {
  if (!m_showImageText) return TextItem::getCursorPositionX();
  return std::min(m_label->getX() + m_label->getWidth(), m_width - m_borderH - 2);
}

int InputField_user::getCursorPositionY() {
  if (!m_showImageText) return TextItem::getCursorPositionY();
  return m_cursorAction ? (m_height - m_cursorAction->getHeight()) / 2 : 0;
}

void InputField_user::drawCursor() {
  if (!m_showImageText) {
    TextItem::drawCursor();
    return;
  }
  if (!m_cursorAction) return;
  m_cursorAction->setPosition(getCursorPositionX(), getCursorPositionY());
  m_cursorAction->draw();
}

void InputField_user::handle(float dt) {
  TextItem::handle(dt);
  if (m_showImageText && m_cursorAction) {
    m_cursorAction->handle(dt);
    addToFreshRect(m_cursorAction->getX(), m_cursorAction->getY(), m_cursorAction->getWidth(),
                   m_cursorAction->getHeight());
  }
}

}  // namespace zelframe
