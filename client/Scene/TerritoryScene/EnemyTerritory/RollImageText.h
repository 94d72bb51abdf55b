// A bitmap-digit number that rolls from one value to another in about half
// a second whatever the distance, at least one unit a frame; a callback at
// the first step and one at the end of each roll. A roll that ended starts
// again only after play().
#pragma once
#include "ZEL_Framework/framework/item/widget/ImageText.h"

namespace zelframe {

class CSprite;

class RollImageText : public ImageText {
 public:
  typedef void (Component::*Callback)();

  static RollImageText* create(const char* characters, CSprite* glyphs, int charSpace);

  void handle(float dt) override;
  void setNumber(int start, int end);
  void setEndNumber(int end) { setNumber(m_startNumber, end); }
  void play() { m_playing = true; }
  void setStartRollCallBack(Component* target, Callback callback);
  void setEndRollCallBack(Component* target, Callback callback);

  int startNumber() const { return m_startNumber; }
  int endNumber() const { return m_endNumber; }
  int shownNumber() const { return m_shownNumber; }
  bool playing() const { return m_playing; }
  void setRollDuration(float seconds) { m_rollDuration = seconds; }

 private:
  RollImageText(const char* characters, CSprite* glyphs);
  void showNumber(int n);

  int m_startNumber = 0;
  int m_endNumber = 0;
  int m_shownNumber = 0;
  float m_rollDuration = 0.5f;
  bool m_playing = true;
  Component* m_startTarget = nullptr;
  Callback m_startCallback = nullptr;
  Component* m_endTarget = nullptr;
  Callback m_endCallback = nullptr;
  bool m_startFired = false;
  bool m_endFired = false;
};

}  // namespace zelframe
