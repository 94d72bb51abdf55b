// A text field edited with the engine's own on-screen keyboard; draws its
// text and cursor itself and reports every change, new text first.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/item/widget/VirtualKeyboard.h"

namespace zelframe {

class TextWatcher;

class InputField_user : public TextItem {
 public:
  InputField_user(char const* text, TextItem::Input_Type type, unsigned maxNum);
  ~InputField_user() override;

  void setString(char const* text) override;
  void setString(char const* text, bool rich) override;
  void edit() override;
  int getCursorPositionX() override;
  int getCursorPositionY() override;
  void drawCursor() override;
  void handle(float dt) override;

  void setInputMethod(VirtualKeyboard::EINPUT_METHOD m) { m_inputMethod = m; }
  VirtualKeyboard::EINPUT_METHOD getInputMethod() const { return m_inputMethod; }
  void setShowImageText(bool on) { m_showImageText = on; }
  bool isShowImageText() const { return m_showImageText; }
  void setCursorAction(Component* c) { m_cursorAction = c; }
  Component* getCursorAction() const { return m_cursorAction; }
  VirtualKeyboard* getVirtualKeyboard() const { return m_virtualKeyboard; }
  void setKeyboardStateListener(VirtualKeyboard::OnStateListener* l) { m_keyboardStateListener = l; }
  void setMotherWindow(Component* w) { m_motherWindow = w; }
  Component* getMotherWindow() const { return m_motherWindow; }
  void setVKMoveBound(Component* c);
  void closeVirtualKeyboard();
  void setInputListener(TextWatcher* l) { m_inputListener = l; }
  void setScriptHandlerTextWatcher(int handler);
  void removeScriptHandlerTextWatcher();
  int getScriptHandlerTextWatcher() const { return m_scriptHandler; }

 private:
  VirtualKeyboard::EINPUT_METHOD m_inputMethod;
  bool m_showImageText = false;
  Component* m_cursorAction = nullptr;
  VirtualKeyboard* m_virtualKeyboard = nullptr;
  VirtualKeyboard::OnStateListener* m_keyboardStateListener = nullptr;
  Component* m_motherWindow = nullptr;
  Component* m_vkMoveBound = nullptr;
  Component* m_ownMoveBound = nullptr;
  TextWatcher* m_inputListener = nullptr;
  int m_scriptHandler = 0;
};

}  // namespace zelframe
