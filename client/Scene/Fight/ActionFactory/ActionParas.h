// The parameter blocks the replay fills for each step of a turn and hands
// to the action factories.
#pragma once
#include <utility>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "base/util/Geometry.h"

namespace zelframe {

class CAction;
class CardManager;
class Component;
class HeroCard;
class NormalSkill;
class ZelNode;

struct AttackDataPara {
  CardManager* cardManager = nullptr;
  Component* layer = nullptr;
  int attackerSide = 0;
  int profession = 0;
  HeroCard* attacker = nullptr;
  NormalSkill* skill = nullptr;
  std::vector<HeroCard*> targets;
  ZelObject* callbackTarget = nullptr;
  SEL_CallFuncND callback = nullptr;
  int skillClass = 0;
  int effectId = 0;
  bool raisePriority = false;
  int attackSide = 0;
};

struct HurterDataPara {
  bool isMiss = false;
  bool isParry = false;
  Component* layer = nullptr;
  int profession = 0;
  HeroCard* attacker = nullptr;
  std::vector<HeroCard*> targets;
  int hurtIndex = 0;
  ZelObject* listener = nullptr;
  SEL_CallFuncN callback = nullptr;
  NormalSkill* skill = nullptr;
  CardManager* cardManager = nullptr;
  opoint attackerHome;
  int skillClass = 0;
  int effectId = 0;
  ZelNode* effectNode = nullptr;
};

struct MeleeDataPara {
  Component* layer = nullptr;
  std::vector<std::pair<int, std::vector<HeroCard*>>> rows;
  CAction* meleeAction = nullptr;
  ZelObject* callbackTarget = nullptr;
  SEL_CallFuncND callback = nullptr;
};

}  // namespace zelframe
