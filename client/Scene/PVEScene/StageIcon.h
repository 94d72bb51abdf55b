// One stage on a chapter map: whether it is locked, its stars, a boss's
// portrait, a reward stage's chest; and the flash with which a win opens it.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CProject;
class CSprite;
class StudioWindow;

namespace pve {

class StageModel;

class StageIcon : public Component {
 public:
  static constexpr const char* kPackage = "PVESceneRes.pakx";
  // Package sprites: the reward stage's chest and the stage's state.
  static constexpr int kRewardSprite = 10, kStageSprite = 11;
  // Their actions: the reward chest's flash, the stage's locked look, flash
  // and warning mark; stars 0 to 3 follow the first star look.
  static constexpr int kRewardUnlockAction = 0, kRewardOpenAction = 1, kRewardTakenAction = 2;
  static constexpr int kLockedAction = 0, kUnlockAction = 1, kWarningAction = 2, kFirstStarAction = 3;
  // Boss portraits: 0 locked or cooling down, 1 open.
  static constexpr int kBossOff = 0, kBossOn = 1;
  // Table 3: the boss portrait of a stage (key: stage id).
  static constexpr int kBossTable = 3, kBossKeyColumn = 0, kBossSpriteColumn = 1;
  // The frame's element that holds a boss's stars.
  static constexpr int kBossStarsElement = 1;
  static constexpr float kUnlockEndEarly = 0.1f;

  StageIcon(StageModel* stage, StudioWindow* iconTemplate);
  ~StageIcon() override;

  void updateUI();
  void createStageUnlockAnimation();
  void callBackUnlockDone();

  StageModel* getStageModel() const { return m_stage; }
  CSprite* getStateSprite() const { return m_stateSprite; }
  CSprite* getBossSprite() const { return m_bossSprite; }
  float getBossScale() const { return m_bossScale; }
  CAction* getUnlockAnimation() const { return m_unlockAnimation; }

 private:
  void initUI();
  bool isBoss() const;

  ScreenKit m_kit;  // first: it goes last
  CProject* m_project = nullptr;
  StageModel* m_stage = nullptr;
  StudioWindow* m_template = nullptr;
  CSprite* m_bossSprite = nullptr;
  CSprite* m_stateSprite = nullptr;
  CAction* m_warning = nullptr;
  CAction* m_unlockAnimation = nullptr;
  float m_bossScale = 1.0f;
};

}  // namespace pve
}  // namespace zelframe
