#include "ZEL_Framework/framework/item/widget/TextEditor.h"

#include "ZEL_Framework/framework/item/core/ComponentRender.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Platform/platform/zelEditBox.h"

namespace zelframe {

TextEditor::TextEditor(char const* text, int inputType, unsigned maxLength)
    : m_inputType(inputType), m_maxLength(maxLength) {
  setString(text);
}

TextEditor::~TextEditor() {
  removeScriptHandlerTextWatcher();
  if (m_viewId) {
    zelRemoveOnTextChangedCallback(*m_viewId);
    removeView(*m_viewId);
    m_viewId.reset();
  }
}

void TextEditor::setString(char const* text) {
  if (!text) return;
  if (m_viewId) setText(*m_viewId, text);
  m_text = text;
}

std::string TextEditor::getString() { return m_viewId ? getText(*m_viewId) : std::string(); }

void TextEditor::setScriptHandlerTextWatcher(int handler) {
  removeScriptHandlerTextWatcher();
  m_scriptHandler = handler;
}

void TextEditor::removeScriptHandlerTextWatcher() {
  if (m_scriptHandler == 0) return;
  if (ZCScriptEngineProtocol* e = componentScriptEngine()) e->removeScriptHandler(m_scriptHandler);
  m_scriptHandler = 0;
}

void TextEditor::show() {
  int x = m_x, y = m_y;
  if (m_motherWindow) x += m_motherWindow->getX(), y += m_motherWindow->getY();
  if (!m_viewId) {
    const std::string id =
        createEditText(x, y, m_width, m_height, (int)(m_height * 0.9), m_color, false, m_singleLine, m_text,
                       m_inputType == TextItem::PASSWORD,
                       m_inputType == TextItem::NUMERIC ? KEYBOARD_NUMBER : KEYBOARD_DEFAULT,
                       m_align == 0 ? ALIGN_LEFT : ALIGN_CENTER, m_hint);
    m_viewId = id;
    zelSetOnTextChangedCallback(id, &TextEditor::myOnTextChangedCallback, this);
  }
  setViewPosition(*m_viewId, x, y);
  setViewWidth(*m_viewId, m_width);
  setViewHeight(*m_viewId, m_height);
  showView(*m_viewId);
  setTextMaxLength(*m_viewId, (int)m_maxLength);
  setVisible(true);
}

void TextEditor::hide() {
  setVisible(false);
  if (!m_viewId) return;
  hideView(*m_viewId);
  // The whole screen comes back two frames later, repainting under the box.
  if (SystemManager* s = SystemManager::getSystemInstance()) {
    s->setVisible(false);
    s->setShowDelay(2);
  }
}

void TextEditor::myOnTextChangedCallback(std::string newText, std::string oldText, void* user) {
  auto* self = static_cast<TextEditor*>(user);
  if (!self) return;
  if (self->m_textWatcher) self->m_textWatcher->onTextChanged(*self, newText, oldText);
  if (self->m_scriptHandler != 0) {
    if (ZCScriptEngineProtocol* e = componentScriptEngine()) e->executeTextChanged(self, newText, oldText);
  }
}

}  // namespace zelframe
