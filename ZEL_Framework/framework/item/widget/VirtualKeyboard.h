// The engine's own on-screen keyboard for text views: key pictures from the
// "CommKeyboard.pakx" package, captions, a pressed-key preview, slide in and
// out, lifting the screen so the edited field stays visible, typing rules.
#pragma once
#include <cstdint>

#include "ZEL_Framework/framework/studio/StudioWindow.h"

namespace zelframe {

class CProject;
class StringItem;
class TextItem;

extern int g_Keyboard_KeyFontSize;
extern int g_Keyboard_TipFontSize;
extern int g_Keyboard_TipOffsetY;

class VirtualKeyboard : public StudioWindow {
 public:
  enum EINPUT_METHOD {
    INPUT_METHOD_SMALL_LETTER = 0,
    INPUT_METHOD_CAPITAL_LETTER = 1,
    INPUT_METHOD_SYMBOL = 2,
    INPUT_METHOD_NUMBER = 3
  };
  enum EINPUT_STATE { STATE_NORMAL = 0, STATE_OPENNING = 1, STATE_CLOSING = 2, STATE_HIDE = 3 };

  class OnStateListener {
   public:
    virtual ~OnStateListener() {}
    virtual void onVirtualKeyboardOpen(TextItem& field) = 0;
    virtual void onVirtualKeyboardClose(TextItem& field) = 0;
  };

  static const int kLayoutSize = 38;
  static const char* const layoutArray[4][kLayoutSize];
  static const int layoutKeyCount[4];
  static CProject* keyboardProjectInstance;
  static int VirtualKeyboardInstanceCount;
  static int VirtualKeyboardShowCount;

  VirtualKeyboard(TextItem& field, EINPUT_METHOD method);
  ~VirtualKeyboard() override;

  void handle(float dt) override;
  void paintComponents() override;
  bool keyPressed(int key) override;
  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;
  bool onLongPressed(Component* a, Component* b) override;

  void initButtons(EINPUT_METHOD method);
  void setMoveBound(Component* c) { m_moveBound = c; }
  void setState(EINPUT_STATE s);
  EINPUT_STATE getState() const { return m_state; }
  bool isOpen() const { return m_state == STATE_NORMAL; }
  void show();
  void initScreen();
  void close();
  void dispose();
  void sendMessage(char const* key);
  void setEnable(bool on) { m_enable = on; }
  bool isEnable() const { return m_enable; }
  void setStateListener(OnStateListener* l) { m_stateListener = l; }
  EINPUT_METHOD getInputMethod() const { return m_inputMethod; }
  int getTargetX() const { return m_targetX; }
  int getTargetY() const { return m_targetY; }
  int getCurrentKey() const { return m_currentKey; }
  bool isKeyPressed() const { return m_keyPressed; }
  Component* getBackspaceKey() const { return m_backspaceKey; }
  TextItem& getTextItem() { return *m_textItem; }
  // The key picture at layout position i, null when absent.
  CABase* getKey(int i);

 private:
  int keyAt(int x, int y);
  void pressKey(int i);
  void releaseKey(int i);
  int keyCount() const;

  uint16_t m_slideStep = 0;
  EINPUT_METHOD m_inputMethod;
  EINPUT_STATE m_state = STATE_HIDE;
  bool m_enable = true;
  int m_targetX = 0, m_targetY = 0;
  int m_orientation = 0;
  TextItem* m_textItem;
  int m_currentKey = -1;
  int m_previousKey = 0;
  StringItem* m_tipLabel;
  bool m_keyPressed = false;
  OnStateListener* m_stateListener = nullptr;
  int m_keyFontSize, m_tipFontSize, m_tipOffsetY;
  Component* m_moveBound = nullptr;
  Component* m_backspaceKey = nullptr;
  int m_rootX = 0, m_rootY = 0;
  bool m_onScreen = false;
};

}  // namespace zelframe
