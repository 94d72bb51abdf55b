// The broadcast band of the main screen: server lines move from right to
// left one after the other, the next starting before the last has left.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

class StringItem;

enum RollDirection { ROLL_RIGHT_TO_LEFT = 0 };

// Makes the band's art; the main screen fills it from "Mainscene.pakx"
// (background: sprite object 55, line icon: sprite object 56). Each call
// returns a new component the band then owns; null when the art is missing.
class BroadcastArt {
 public:
  virtual ~BroadcastArt() {}
  virtual Component* makeBackground() = 0;
  virtual Component* makeIcon() = 0;
};

struct TextStruct {
  StringItem* text;
  Component* icon;
  unsigned moved;
  unsigned threshold;
  unsigned total;
  int state;
};

class ScrollText : public Component {
 public:
  enum LineState { kFinished = 0, kMoving = 1, kThresholdPassed = 2 };
  static constexpr int kSpeed = 3;
  static constexpr unsigned kTextColour = 0xFFE0E7CF;
  static constexpr int kFontHeight = 20;

  // `art` may be null (no background, no icons); it is not owned.
  ScrollText(RollDirection direction, BroadcastArt* art);
  ~ScrollText() override;

  void initBound(int x, int y, int w, int h) { Component::initBound(x, y, w, h); }
  void setTextArray(const std::vector<std::string>& lines);
  void setText(const std::string& line);
  void handle(float dt) override;

  // A handle that expires with the band: broadcasts that arrive after the
  // band is gone are dropped instead of reaching a freed component.
  std::weak_ptr<ScrollText*> weakHandle() const { return m_self; }
  static bool deliver(const std::weak_ptr<ScrollText*>& band, const std::vector<std::string>& lines);

  bool isActive() const { return m_active; }
  const std::vector<TextStruct>& linesInFlight() const { return m_inFlight; }
  Component* background() const { return m_background; }
  int lineIndex() const { return m_lineIndex; }

 private:
  bool hasFreeSlot() const;
  void destroyEntry(TextStruct& e);

  RollDirection m_direction;
  int m_speed = kSpeed;
  BroadcastArt* m_art;
  Component* m_background = nullptr;
  int m_lineIndex = -1;
  std::vector<TextStruct> m_inFlight;
  std::vector<std::string> m_lines;
  bool m_active = false;
  int m_finished = 0;
  // The line whose turn came while both slots were still moving.
  bool m_waiting = false;
  std::shared_ptr<ScrollText*> m_self;
};

}  // namespace zelframe
