// A scrollable text area holding one text label: keeps the text, a cursor
// (line and column) and an input type, masks passwords and draws a blinking
// cursor while focused. The base of the input fields.
#pragma once
#include <cstdint>
#include <string>

#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"

namespace zelframe {

class StringItem;

extern int g_InputField_Cursor_frontColor;

class TextItem : public ScrollPanel {
 public:
  enum Input_Type { NUMERIC = 0, ANY = 1, PASSWORD = 2 };

  TextItem();
  ~TextItem() override;

  virtual void setString(char const* text);
  virtual void setString(char const* text, bool rich);
  virtual std::string& getString() { return m_text; }
  virtual void edit() {}
  virtual int getCursorPositionX();
  virtual int getCursorPositionY();
  virtual void setDelayLastChar(bool on) { m_delayLastChar = on; }
  virtual void setDelayTimeLastChar(bool frames) { m_delayTimeLastChar = frames; }
  virtual void drawCursor();

  void handle(float dt) override;
  void paintPopComponents() override { Component::paintPopComponents(); }
  bool keyPressed(int key) override { return ScrollPanel::keyPressed(key); }
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;
  void paintPanel() override;

  void setTxtColor(int argb);
  void setFontHeight(int h);
  int getFontHeight() const { return m_fontHeight; }
  void setBigString(char const* text, bool rich);
  const char* getCString() const { return m_text.c_str(); }
  void moveCursorToEnd();
  int getCursor() const;
  int getRightCursorPosition() const;
  bool cursorIsInRect();
  void setAutoScroll(bool on, int time) { m_autoScroll = on, m_autoScrollTime = time; }
  void autoScrollFinished() {}
  StringItem* getStringItem() const { return m_label; }
  void setEnable(bool on) { m_enable = on; }
  bool getEnable() const { return m_enable; }
  int getMaxNum() const { return m_maxNum; }
  void setMaxNum(int n) { m_maxNum = n; }
  int getInputType() const { return m_inputType; }
  void setInputType(int t) { m_inputType = t; }
  int getCursorLine() const { return m_cursorLine; }
  int getCursorColumn() const { return m_cursorColumn; }
  void setCursor(int line, int column) { m_cursorLine = line, m_cursorColumn = column; }
  int getLastCharTimer() const { return m_lastCharTimer; }
  // The delay is stored as given even though the setter takes a bool.
  void setDelayTimeLastCharFrames(int frames) { m_delayTimeLastChar = frames; }

 protected:
  std::string maskedText(size_t previousLength);

  bool m_richText = false;
  int64_t m_autoScrollTime = 0;
  int m_maxNum = 300;
  bool m_enable = false;
  StringItem* m_label;
  std::string m_text;
  int m_inputType = ANY;
  int m_cursorColumn = 0;
  int m_cursorLine = 0;
  bool m_autoScroll = false;
  int m_lastCharTimer = -1;
  int m_fontHeight;
  bool m_delayLastChar = false;
  int m_delayTimeLastChar = 25;
};

}  // namespace zelframe
