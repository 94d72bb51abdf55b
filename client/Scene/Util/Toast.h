// A short text that fades in over the middle of the screen, stays a while
// and fades out; a new one replaces the one shown (there is no queue). It
// is drawn above every dialog, wait box and guide page, takes no touch, and
// its box grows to hold its text.
#pragma once
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/AppEntry/ResManager.h"

namespace zelframe {

class StringItem;

const float TOAST_DEFAULT_DURATION = 1.0f;
const float TOAST_DEFAULT_DELAY = 0.0f;
// Seconds of each fade.
const float kToastFadeSeconds = 0.4f;
const int kToastShowPriority = 9;
const int kToastScene = 10;
const int kToastFontItem = 2;
const unsigned kToastTextColour = 0xFFFFF799u;
// A long text stays at least this long per character (an ASCII one counts
// half), so that it can be read whole.
const float kToastSecondsPerChar = 0.15f;
// The box keeps this far from the screen's edges; a text too wide for the
// screen wraps inside it.
const int kToastScreenMargin = 20;
extern const char* const kCommonScenePackage;  // "CommonScene.pakx"

class Toast : public StudioWindow {
 public:
  Toast();
  ~Toast() override;

  static Toast* getInstance();
  // Deletes the instance (program end, tests).
  static void destroyInstance();
  static void show(std::string text, float duration = TOAST_DEFAULT_DURATION,
                   float delay = TOAST_DEFAULT_DELAY);
  static void clearToast();

  void show();
  void init(float duration, float delay, std::string& text, orect area);
  // The background scene drawn stretched to the box.
  void paint() override;

  StringItem* getTextItem() const { return m_textItem; }
  float getDuration() const { return m_duration; }
  float getDelay() const { return m_delay; }
  // Seconds the text stays whole: the duration asked, or longer for a long
  // text.
  float getHoldSeconds() const;
  // The seconds a text of GBK bytes needs to be read.
  static float readingSeconds(const std::string& gbk);

 private:
  void fitBox(orect area);

  HeldPackage m_held;  // for the toast's life, beside the window's own
  StringItem* m_textItem = nullptr;
  float m_duration = TOAST_DEFAULT_DURATION;
  float m_delay = TOAST_DEFAULT_DELAY;
  int m_sceneWidth = 0;  // the background's own size
  int m_sceneHeight = 0;
};

}  // namespace zelframe
