// A short text turned into a tree of engine actions: motions in
// parentheses, "(B:0.1,0,0,5,1)", joined in sequence by '|' and in
// parallel by '&'. Main thread only: the stacks are the process's.
#pragma once
#include <vector>

namespace zelframe {

class ZCAction;

class CActionMaker {
 public:
  // Operator codes on the operator stack.
  static constexpr int kSequence = 1, kSpawn = 2;
  // A number is at most this many characters; the rest of it is dropped.
  static constexpr int kMaxNumberLength = 15;
  // Swings and jumps counted beyond this are taken as this many.
  static constexpr unsigned kMaxRepeats = 1000;

  // The root action, unstarted and unowned; null for a null script or one
  // without a known motion.
  static ZCAction* makeActionFromStr(const char* script);
  // Empties both stacks, freeing actions a script left on them.
  static void clearMembers();
  // The action of the group between `from` (after its '(') and `to` (its
  // ')'); null for an unknown letter or none.
  static ZCAction* makeActionSpecific(const char* script, int from, int to);
  // The numbers of a group's range: always at least one value.
  static std::vector<float> parseActionParam(const char* script, int from, int to);
  // A: swing, B: jump, C: scale, D: rotation; values a letter lacks are 0.
  static ZCAction* createAction(char letter, const std::vector<float>& values);

  static std::vector<int> m_Combins;
  static std::vector<ZCAction*> m_Actions;
};

}  // namespace zelframe
