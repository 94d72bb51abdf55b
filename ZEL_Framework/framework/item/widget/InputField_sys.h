// A text field edited through a native edit box: the engine draws nothing
// of the text while the box is up, keeps the box glued to the field and lets
// it give way to dialogs on top, showing the text with its own label then.
#pragma once
#include <optional>
#include <string>

#include "ZEL_Framework/framework/item/widget/TextItem.h"

namespace zelframe {

class TextEditor;
class TextWatcher;

class InputField_sys : public TextItem {
 public:
  InputField_sys(char const* text, TextItem::Input_Type type, unsigned maxNum);
  ~InputField_sys() override;

  void setString(char const* text) override;
  void setString(char const* text, bool rich) override;
  std::string& getString() override;
  void edit() override {}
  int getCursorPositionX() override { return 0; }
  int getCursorPositionY() override { return 0; }
  void drawCursor() override {}
  void handle(float dt) override;
  void paint() override;
  void showNotify() override;
  void hideNotify() override;

  const char* getCString();
  void setColor(int c);
  void setAlign(int a) { m_align = a; }
  void setHintString(char const* hint) { m_hint = hint ? hint : ""; }
  void setInputListener(TextWatcher* l) { m_inputListener = l; }
  TextEditor* getTextEditor() const { return m_textEditor; }
  void setInputMethod(int m) { m_inputMethod = m; }
  int getInputMethod() const { return m_inputMethod; }
  void setShowImageText(bool on) { m_showImageText = on; }
  bool isShowImageText() const { return m_showImageText; }
  void setCursorAction(Component* c) { m_cursorAction = c; }
  Component* getCursorAction() const { return m_cursorAction; }
  void setMotherWindow(Component* w) { m_motherWindow = w; }
  Component* getMotherWindow() const { return m_motherWindow; }
  void setVKMoveBound(Component* c) { m_vkMoveBound = c; }
  void closeVirtualKeyboard() {}
  void setScriptHandlerTextWatcher(int handler);
  void removeScriptHandlerTextWatcher();
  int getScriptHandlerTextWatcher() const { return m_scriptHandler; }
  bool hasEditText() const { return m_editText.has_value(); }

  static void myOnTextChangedCallback(std::string newText, std::string oldText, void* field);

 private:
  void storeEditText(char const* text);
  void refreshEditText();

  int m_inputMethod;
  bool m_showImageText = false;
  Component* m_cursorAction = nullptr;
  Component* m_motherWindow = nullptr;
  Component* m_vkMoveBound = nullptr;
  TextWatcher* m_inputListener = nullptr;
  int m_scriptHandler = 0;
  TextEditor* m_textEditor = nullptr;
  std::optional<std::string> m_editText;
  int m_editorX = 0, m_editorY = 0;
  int m_color = (int)0xFF000000;
  int m_align = 0;
  std::string m_hint;
  std::string m_emptyText;
};

}  // namespace zelframe
