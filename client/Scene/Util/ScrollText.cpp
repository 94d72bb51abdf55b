#include "client/Scene/Util/ScrollText.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
// At most this many lines are in flight.
constexpr size_t kSlots = 2;
// The next line starts when this share of a line's way has passed.
constexpr double kNextLineShare = 0.9;
constexpr int kIconY = -2;
}  // namespace

ScrollText::ScrollText(RollDirection direction, BroadcastArt* art)
    : m_direction(direction), m_art(art), m_self(std::make_shared<ScrollText*>(this)) {
  if (m_art) m_background = m_art->makeBackground();
  if (m_background) {
    m_background->setVisible(false);
    append(m_background);
  }
}

ScrollText::~ScrollText() {
  m_self.reset();
  for (TextStruct& e : m_inFlight) destroyEntry(e);
  removeAndDelete(this, m_background);
}

bool ScrollText::deliver(const std::weak_ptr<ScrollText*>& band, const std::vector<std::string>& lines) {
  std::shared_ptr<ScrollText*> live = band.lock();
  if (!live) return false;
  (*live)->setTextArray(lines);
  return true;
}

void ScrollText::destroyEntry(TextStruct& e) {
  if (e.text) {
    remove(e.text);
    delete e.text;
  }
  if (e.icon) {
    remove(e.icon);
    delete e.icon;
  }
  e.text = nullptr;
  e.icon = nullptr;
}

bool ScrollText::hasFreeSlot() const {
  if (m_inFlight.size() < kSlots) return true;
  for (const TextStruct& e : m_inFlight)
    if (e.state == kFinished) return true;
  return false;
}

void ScrollText::setTextArray(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  m_lines = lines;
  m_lineIndex = -1;
  m_waiting = false;
  if (m_active) return;
  m_lineIndex = 0;
  setText(m_lines[0]);
  m_active = true;
}

void ScrollText::setText(const std::string& line) {
  if (m_direction != ROLL_RIGHT_TO_LEFT) return;
  // Both slots still moving: the line waits for one instead of being made
  // with no entry to move or free it.
  if (!hasFreeSlot()) {
    m_waiting = true;
    return;
  }
  m_waiting = false;
  Component* icon = m_art ? m_art->makeIcon() : nullptr;
  if (icon) {
    icon->setPosition(0, kIconY);
    icon->setVisible(true);
    append(icon);
  }
  auto* text = new StringItem(false);
  text->setFrontColor((int)kTextColour);
  text->setFontHeight(kFontHeight);
  text->setFocusable(false);
  text->setVisible(true);
  text->setMultiLine(false);
  append(text);
  text->setString(line.c_str(), 0, true);
  const int iconW = icon ? icon->getWidth() : 0;
  text->setPosition(m_width + iconW, text->getY() + 1);
  if (icon) {
    icon->setX(m_width);
    if (m_background) icon->setY((m_background->getHeight() - icon->getHeight()) / 2);
  }
  if (m_background) m_background->setVisible(true);
  TextStruct e{text, icon, 0, 0, (unsigned)(text->getWidth() + m_width), kMoving};
  e.threshold = (unsigned)(e.total * kNextLineShare);
  if (m_inFlight.size() < kSlots) {
    m_inFlight.push_back(e);
    return;
  }
  for (TextStruct& slot : m_inFlight) {
    if (slot.state == kFinished) {
      destroyEntry(slot);
      slot = e;
      return;
    }
  }
}

void ScrollText::handle(float dt) {
  Component::handle(dt);
  if (!m_active) return;
  if (m_waiting && m_lineIndex >= 0 && m_lineIndex < (int)m_lines.size() && hasFreeSlot())
    setText(m_lines[m_lineIndex]);
  m_finished = 0;
  for (size_t i = 0; i < m_inFlight.size(); i++) {
    TextStruct& e = m_inFlight[i];
    if (e.state == kThresholdPassed) {
      if (e.moved > e.threshold && e.total > e.threshold) {
        e.threshold = e.total;
        e.state = kMoving;
        m_lineIndex++;
        if (m_lineIndex < (int)m_lines.size()) setText(m_lines[m_lineIndex]);
      } else {
        e.state = kFinished;
        continue;
      }
    } else if (e.state == kFinished) {
      m_finished++;
      e.text->setVisible(false);
      continue;
    }
    TextStruct& m = m_inFlight[i];  // setText may have grown the list
    m.moved += (unsigned)m_speed;
    if (m.moved > m.threshold) {
      m.state = kThresholdPassed;
      break;
    }
    m.text->setX(m.text->getX() - m_speed);
    if (m.icon) m.icon->setX(m.icon->getX() - m_speed);
    addToFreshRect(0, 0, m_width, m_height);
  }
  if (m_finished == (int)m_inFlight.size() && !m_waiting) {
    if (m_background) m_background->setVisible(false);
    m_active = false;
  }
}

}  // namespace zelframe
