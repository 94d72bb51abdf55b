#include "ZEL_Framework/framework/item/widget/InputField_sys.h"

#include "ZEL_Framework/framework/item/core/ComponentRender.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextEditor.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelframe {

namespace {
// The number layout of the engine keyboard; letters otherwise.
const int kInputMethodSmallLetter = 0, kInputMethodNumber = 3;
}  // namespace

InputField_sys::InputField_sys(char const* text, TextItem::Input_Type type, unsigned maxNum)
    : m_inputMethod(type == NUMERIC ? kInputMethodNumber : kInputMethodSmallLetter) {
  m_inputType = type;
  m_maxNum = (int)maxNum;
  setBorder(3, 0);
  m_label->setMultiLine(false);
  m_enable = true;
  setSize(210, m_fontHeight + 6);
  setString(text);
  m_hideScrollBar = true;
  m_canScrollH = true;
  m_label->setVisible(false);
}

InputField_sys::~InputField_sys() {
  removeScriptHandlerTextWatcher();
  if (m_textEditor) {
    m_textEditor->hide();
    delete m_textEditor;
  }
}

void InputField_sys::setScriptHandlerTextWatcher(int handler) {
  removeScriptHandlerTextWatcher();
  m_scriptHandler = handler;
}

void InputField_sys::removeScriptHandlerTextWatcher() {
  if (m_scriptHandler == 0) return;
  if (ZCScriptEngineProtocol* e = componentScriptEngine()) e->removeScriptHandler(m_scriptHandler);
  m_scriptHandler = 0;
}

void InputField_sys::setColor(int c) {
  setTxtColor(c);
  m_color = c;
}

void InputField_sys::storeEditText(char const* text) {
  m_editText = text;
  if (m_textEditor) m_textEditor->setString(text);
}

void InputField_sys::refreshEditText() {
  if (m_editText && m_textEditor && m_textEditor->getSystemFlag()) *m_editText = m_textEditor->getString();
}

void InputField_sys::setString(char const* text) {
  if (!text) return;
  storeEditText(text);
  if (m_showImageText) {
    setString(text, false);
    return;
  }
  TextItem::setString(text);
  m_label->setOffsetPostion(0);
  m_label->setClipRectSetting(false);
}

void InputField_sys::setString(char const* text, bool rich) {
  if (!text) return;
  storeEditText(text);
  if (m_showImageText) {
    m_text = text;
    const std::string shown = m_inputType == PASSWORD ? std::string(m_text.size(), '*') : m_text;
    m_label->setString(shown.c_str());
    return;
  }
  TextItem::setString(text, rich);
  m_label->setY((m_height + 1 - m_label->getHeight()) / 2);
}

std::string& InputField_sys::getString() {
  refreshEditText();
  // Before any text there is none; an empty text stands in for it.
  return m_editText ? *m_editText : m_emptyText;
}

const char* InputField_sys::getCString() {
  if (!m_editText) return "";
  refreshEditText();
  return m_editText->c_str();
}

void InputField_sys::showNotify() {
  TextItem::showNotify();
  if (!m_textEditor) {
    m_textEditor =
        new TextEditor(m_label->getString() ? m_label->getString() : "", m_inputType, (unsigned)m_maxNum);
    if (m_editText) m_textEditor->setString(m_editText->c_str());
    m_textEditor->setColor(m_color);
    m_textEditor->setAlign(m_align);
    m_textEditor->setHintString(m_hint.c_str());
  }
  m_textEditor->setSize(m_width, m_height);
  int x = m_x - 1, y = m_y;
  if (m_motherWindow) x += m_motherWindow->getX(), y += m_motherWindow->getY();
  m_textEditor->setPosition(x, y);
  m_editorX = x, m_editorY = y;
  m_label->setVisible(false);
  m_textEditor->show();
  if (std::string* id = m_textEditor->getSystemFlag())
    zelSetOnTextChangedCallback(*id, &InputField_sys::myOnTextChangedCallback, this);
}

void InputField_sys::hideNotify() {
  TextItem::hideNotify();
  if (m_textEditor) m_textEditor->hide();
}

void InputField_sys::myOnTextChangedCallback(std::string newText, std::string oldText, void* field) {
  auto* self = static_cast<InputField_sys*>(field);
  if (!self) return;
  self->m_editText = newText;
  if (self->m_inputListener) self->m_inputListener->onTextChanged(*self, newText, oldText);
  if (self->m_scriptHandler != 0) {
    if (ZCScriptEngineProtocol* e = componentScriptEngine()) e->executeTextChanged(self, newText, oldText);
  }
}

void InputField_sys::handle(float dt) {
  TextItem::handle(dt);
  if (m_cursorAction) {
    if (auto* a = dynamic_cast<CABase*>(m_cursorAction)) a->NextAction();
    addToFreshRect(m_cursorAction->getX(), m_cursorAction->getY(), m_cursorAction->getWidth(),
                   m_cursorAction->getHeight());
  }
  if (!m_textEditor || !isVisible()) return;
  Component* root = SystemManager::getRoot();
  Component* top = root ? root->getPopComponent() : nullptr;
  while (top && top->getPopComponent()) top = top->getPopComponent();
  const bool covered = top != nullptr && top != m_motherWindow;
  if (m_textEditor->isVisible() && covered) {
    const std::string shown = m_textEditor->getString();
    TextItem::setString(shown.c_str());
    setFontHeight((int)(0.75f * (float)m_height));
    m_label->setVisible(true);
    m_textEditor->hide();
  } else if (!m_textEditor->isVisible() && !covered) {
    m_label->setVisible(false);
    m_textEditor->show();
    m_editorX = m_textEditor->getX(), m_editorY = m_textEditor->getY();
  }
}

void InputField_sys::paint() {
  paintBackground();
  if (m_textEditor) {
    int cx = 0, cy = 0;
    zelGetCursorPos(cx, cy);
    if (cx != m_editorX || cy != m_editorY) {
      m_editorX = cx, m_editorY = cy;
      if (std::string* id = m_textEditor->getSystemFlag()) {
        setViewPosition(*id, cx, cy);
        setViewWidth(*id, m_width);
        setViewHeight(*id, m_height);
      }
    }
  }
  ScrollPanel::paint();
}

}  // namespace zelframe
