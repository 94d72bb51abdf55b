#include "client/Scene/Fight/ActionMaker/CActionMaker.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/object/ZCArray.h"

namespace zelframe {

std::vector<int> CActionMaker::m_Combins;
std::vector<ZCAction*> CActionMaker::m_Actions;

namespace {

// Numbers beyond this are taken as this: the motions turn and move
// components by whole degrees and pixels.
const float kValueLimit = 1e6f;

// Value i of a group, 0 when the group gives fewer; never a non-number.
float valueAt(const std::vector<float>& v, size_t i) {
  if (i >= v.size() || !std::isfinite(v[i])) return 0;
  if (v[i] > kValueLimit) return kValueLimit;
  if (v[i] < -kValueLimit) return -kValueLimit;
  return v[i];
}

unsigned repeatsAt(const std::vector<float>& v, size_t i) {
  float f = valueAt(v, i);
  if (f <= 0) return 0;
  if (f >= static_cast<float>(CActionMaker::kMaxRepeats)) return CActionMaker::kMaxRepeats;
  return static_cast<unsigned>(f);
}

// Positions are whole pixels of the design space.
int pixelsAt(const std::vector<float>& v, size_t i) { return static_cast<int>(valueAt(v, i)); }

bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

void CActionMaker::clearMembers() {
  m_Combins.clear();
  for (ZCAction* a : m_Actions) zcDiscardUnowned(a);
  m_Actions.clear();
}

std::vector<float> CActionMaker::parseActionParam(const char* script, int from, int to) {
  std::vector<float> values;
  std::string number;
  auto flush = [&] {
    values.push_back(static_cast<float>(std::atof(number.c_str())));
    number.clear();
  };
  for (int i = from; i < to; ++i) {
    char c = script[i];
    if (c == ' ' || c == '\t') continue;
    if (c == ',') {
      flush();
      continue;
    }
    if (static_cast<int>(number.size()) < kMaxNumberLength) number += c;
  }
  flush();
  return values;
}

ZCAction* CActionMaker::createAction(char letter, const std::vector<float>& v) {
  switch (letter) {
    case 'A':
      return ZCSwingBy::create(valueAt(v, 0), opoint(pixelsAt(v, 1), pixelsAt(v, 2)), valueAt(v, 3),
                               repeatsAt(v, 4));
    case 'B':
      return ZCJumpBy::create(valueAt(v, 0), opoint(pixelsAt(v, 1), pixelsAt(v, 2)), valueAt(v, 3),
                              repeatsAt(v, 4));
    case 'C': return ZCScaleTo::create(valueAt(v, 0), valueAt(v, 1), valueAt(v, 2));
    case 'D': return ZCRotateBy::create(valueAt(v, 0), valueAt(v, 1));
    default: return nullptr;
  }
}

ZCAction* CActionMaker::makeActionSpecific(const char* script, int from, int to) {
  char letter = 0;
  int numbers = to;
  for (int i = from; i < to; ++i) {
    char c = script[i];
    if (isLetter(c)) {
      letter = c;
    } else if (c == ':') {
      numbers = i + 1;
      break;
    }
  }
  if (!letter) return nullptr;
  return createAction(letter, parseActionParam(script, numbers, to));
}

ZCAction* CActionMaker::makeActionFromStr(const char* script) {
  clearMembers();
  if (!script) return nullptr;
  const int length = static_cast<int>(std::strlen(script));
  for (int i = 0; i < length; ++i) {
    char c = script[i];
    if (c == '&' || c == '|') {
      int code = c == '&' ? kSpawn : kSequence;
      if (m_Combins.empty() || m_Combins.back() != code) m_Combins.push_back(code);
    } else if (c == '(') {
      const char* close = std::strchr(script + i + 1, ')');
      // An open group runs to the end of the script: nothing more to read.
      if (!close) break;
      int to = static_cast<int>(close - script);
      if (ZCAction* a = makeActionSpecific(script, i + 1, to)) m_Actions.push_back(a);
      i = to;
    }
  }
  // Each operator, from the top, joins every action the operators below it
  // do not need, newest first.
  while (!m_Combins.empty()) {
    int code = m_Combins.back();
    m_Combins.pop_back();
    size_t keep = m_Combins.size();
    ZCArray work;
    while (m_Actions.size() > keep) {
      work.addObject(m_Actions.back());
      m_Actions.pop_back();
    }
    if (work.count() == 0) continue;
    ZCAction* joined = code == kSpawn ? static_cast<ZCAction*>(ZCSpawn::create(&work))
                                      : static_cast<ZCAction*>(ZCSequence::create(&work));
    if (joined) m_Actions.push_back(joined);
  }
  if (m_Actions.empty()) return nullptr;
  ZCAction* root = m_Actions.back();
  m_Actions.pop_back();
  // Groups left without an operator go with the script.
  clearMembers();
  return root;
}

}  // namespace zelframe
