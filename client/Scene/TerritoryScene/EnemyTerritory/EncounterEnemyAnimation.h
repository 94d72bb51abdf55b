// The encounter before the fight on a guarded enemy city: the guarding
// friend's head six times with the friend's name, a shake of the screen,
// then the fight loads over the enemy territory screen.
#pragma once
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class StringItem;

class EncounterEnemyAnimation : public StudioDialog {
 public:
  static constexpr int kEncounterCombiner = 6, kCloseCombiner = 7, kShakeCombiner = 8, kNameNode = 173;
  static constexpr int kHeadNodes[6] = {79, 67, 55, 43, 86, 93};
  static constexpr float kStartDelay = 0.02f;
  static constexpr int kNameHeight = 36;
  static constexpr unsigned kNameColour = 0xFFFFFFFFu, kNameStroke = 0xff55301cu;

  EncounterEnemyAnimation(GameSvrClientProto::TFightSequence* sequence, Component* parent,
                          GameSvrClientProto::TGuardFriendInfo* guard);
  ~EncounterEnemyAnimation() override;

  void createEnemyOutAnimation();
  StringItem* createFriendName(const char* name);
  Component* createEnemyHead(int headKey, int frameKey);
  void startFight();
  void notifyStartFight(float dt);
  void callBackShakeScreen();
  void callBackStartFight();
  // Taken down before the fight (the screen below goes): no fight starts.
  void cancel();

  bool encounterRunning() const { return m_running; }
  StringItem* friendName() const { return m_friendName; }
  int headsMade() const { return m_heads; }

 private:
  ScreenKit m_kit;
  fightresult::AnimationParts m_parts;
  CProject* m_characterProject = nullptr;
  Component* m_animationHolder = nullptr;
  GameSvrClientProto::TGuardFriendInfo m_guard;
  StringItem* m_friendName = nullptr;
  Component* m_parentScreen;
  GameSvrClientProto::TFightSequence* m_fightSequence;
  bool m_running = false;
  bool m_started = false;
  int m_heads = 0;
};

}  // namespace zelframe
