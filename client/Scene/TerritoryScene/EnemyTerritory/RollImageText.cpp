#include "client/Scene/TerritoryScene/EnemyTerritory/RollImageText.h"

#include <string>

namespace zelframe {

RollImageText::RollImageText(const char* characters, CSprite* glyphs) : ImageText(characters, glyphs) {}

RollImageText* RollImageText::create(const char* characters, CSprite* glyphs, int charSpace) {
  auto* t = new RollImageText(characters, glyphs);
  t->setCharSpace(charSpace);
  t->setFocusable(false);
  t->showNumber(0);
  return t;
}

void RollImageText::showNumber(int n) { setString(std::to_string(n).c_str()); }

void RollImageText::setNumber(int start, int end) {
  m_startFired = m_endFired = false;
  m_startNumber = m_shownNumber = start;
  m_endNumber = end;
  showNumber(start);
}

void RollImageText::setStartRollCallBack(Component* target, Callback callback) {
  m_startTarget = target;
  m_startCallback = callback;
}

void RollImageText::setEndRollCallBack(Component* target, Callback callback) {
  m_endTarget = target;
  m_endCallback = callback;
}

void RollImageText::handle(float dt) {
  ImageText::handle(dt);
  if (!m_playing || m_startNumber == m_endNumber) return;
  if (!m_startFired) {
    m_startFired = true;
    if (m_startTarget && m_startCallback) (m_startTarget->*m_startCallback)();
  }
  float step = dt / m_rollDuration * static_cast<float>(m_endNumber - m_startNumber);
  if (step < 1.0f && step > -1.0f) step = step < 0.0f ? -1.0f : 1.0f;
  m_shownNumber = static_cast<int>(static_cast<float>(m_shownNumber) + step);
  const bool up = m_endNumber > m_startNumber;
  if ((up && m_shownNumber >= m_endNumber) || (!up && m_shownNumber <= m_endNumber)) {
    m_shownNumber = m_startNumber = m_endNumber;
    m_playing = false;
    if (!m_endFired) {
      m_endFired = true;
      if (m_endTarget && m_endCallback) (m_endTarget->*m_endCallback)();
    }
  }
  showNumber(m_shownNumber);
}

}  // namespace zelframe
