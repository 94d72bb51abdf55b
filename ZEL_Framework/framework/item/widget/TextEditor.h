// An engine component standing for one native edit box over the GL view:
// keeps the box's settings until it exists, creates it on the first show,
// keeps it on the component's rectangle and forwards its text changes.
#pragma once
#include <optional>
#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

// Listener of text changes; texts are GBK, the new one first.
class TextWatcher {
 public:
  virtual ~TextWatcher() {}
  virtual void onTextChanged(Component& source, std::string& newText, std::string& oldText) = 0;
};

class TextEditor : public Component {
 public:
  TextEditor(char const* text, int inputType, unsigned maxLength);
  ~TextEditor() override;

  virtual void setString(char const* text);
  virtual std::string getString();
  virtual void edit() {}
  virtual void show();
  virtual void hide();
  virtual void setMotherWindow(Component* w) { m_motherWindow = w; }
  virtual std::string* getSystemFlag() { return m_viewId ? &*m_viewId : nullptr; }

  void setHintString(char const* hint) { m_hint = hint ? hint : ""; }
  void setColor(int c) { m_color = c; }
  void setSingleLine(bool on) { m_singleLine = on; }
  void setAlign(int a) { m_align = a; }
  void setTextWatcher(TextWatcher* w) { m_textWatcher = w; }
  void setScriptHandlerTextWatcher(int handler);
  void removeScriptHandlerTextWatcher();
  int getScriptHandlerTextWatcher() const { return m_scriptHandler; }
  const std::string& getStoredText() const { return m_text; }

  static void myOnTextChangedCallback(std::string newText, std::string oldText, void* user);

 private:
  Component* m_motherWindow = nullptr;
  std::optional<std::string> m_viewId;  // the native box, once shown
  std::string m_hint;
  int m_inputType;
  unsigned m_maxLength;
  int m_color = (int)0xFF000000;
  std::string m_text;
  TextWatcher* m_textWatcher = nullptr;
  int m_scriptHandler = 0;
  bool m_singleLine = true;
  int m_align = 0;
};

}  // namespace zelframe
