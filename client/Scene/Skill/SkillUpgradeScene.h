// The upgrade of one owned skill: up to five other skills are consumed for
// experience; the screen previews the level, power and experience the pick
// gives (from the skill formula script), sends the evolution and shows the
// evolution effect when the server confirms it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Formular/SkillFormular.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CProject;
class Progress;
class SkillControler;
class SkillIcon;
class StringItem;

class SkillUpgradeScene : public StudioWindow, public Observer, public ReconnectionListener {
 public:
  // Said when no piece could feed the evolution (the picker would be empty).
  static const char* const kNoMaterial;
  static constexpr int kScene = 2;
  static constexpr int kSlots = 5;
  static constexpr int kIconRect = 5, kClassRect = 6, kBarRect = 7, kExpRect = 8, kPickExpRect = 9,
                       kNameRect = 28, kPowerRect = 30, kLevelRect = 32;
  static constexpr int kHelpSprite = 1, kBackSprite = 3, kEvolveSprite = 4;
  static constexpr int kCurrentBarSprite = 12, kPreviewBarSprite = 13;
  static constexpr int kColourTable = 5, kClassTable = 7, kClassKeyColumn = 1, kClassValueColumn = 0;
  static constexpr int kCushionChipSet = 1, kCushionPriority = 9;
  static constexpr int kNoNextLevel = -1;

  explicit SkillUpgradeScene(_TSkillPara* record);
  ~SkillUpgradeScene() override;
  SkillUpgradeScene(const SkillUpgradeScene&) = delete;
  SkillUpgradeScene& operator=(const SkillUpgradeScene&) = delete;

  void init();
  void initFontColor();
  void initSkillIcon(int iconId, int quality, const std::string& name);
  void initSkillName(const std::string& name);
  void initSkillLevel(int level);
  void initSkillAttribute(float power);
  void initSkillJob(int iClass);
  void initProgressBar();
  void initHitIcon();
  void initCushion();

  bool itemActionForBtn(ZelNode* sender, ZelNode* other);
  bool itemActionForSkillIcon(ZelNode* sender, ZelNode* other);
  void showSelectPage();
  void okSelNotify(Component* sender, void* selection);
  void updateSelectSkill();
  void updatePreview();
  void setSkillLevelPreview(int gain);
  void setSkillAttributePreview(float gain);
  void setProgressBarPreview(float fraction);
  float getProgressPreviewPercent();
  int getLevelExp();
  void setSkillSelectTotalExp(int points);
  void setProgressBarText(int points, int needed);
  static CAction* searchTableByColumn(CProject* project, int table, int key, int keyColumn, int valueColumn);
  bool getRectByResId(orect& out, int id);
  void showEvolveAnimation(int unused1 = 0, int unused2 = 0);
  void clearSkillSelection();
  void clearPreviewData();
  virtual void removeAll();
  void updateSelf(void* param) override;
  void replayStart() override {}
  void replaySuccess() override;

  // What the screen shows, for tests and the screens harness.
  int targetId() const { return m_target; }
  const _TSkillPara& current() const { return m_current; }
  const _TSkillPara& opening() const { return m_opening; }
  const _TSelectSkillInfo& pick() const { return m_pick; }
  const std::vector<SkillIcon*>& materialIcons() const { return m_materials; }
  StringItem* levelText() const { return m_level; }
  StringItem* levelGainText() const { return m_levelGain; }
  StringItem* powerText() const { return m_power; }
  StringItem* powerGainText() const { return m_powerGain; }
  StringItem* pickExpText() const { return m_pickExp; }
  StringItem* expText() const { return m_exp; }
  CAction* classEmblem() const { return m_class; }
  Progress* previewBar() const { return m_previewBar; }
  Progress* currentBar() const { return m_currentBar2; }
  SkillControler* controler() const { return m_controler.get(); }

  // The power and gains as the screen writes them: a float's default
  // stream form (whole values without decimals).
  static std::string powerString(float value);

 private:
  enum {
    kNameColour = 0,
    kLevelColour = 2,
    kLevelGainColour = 4,
    kPowerColour = 6,
    kPowerGainColour = 8,
    kExpColour = 10,
    kPickExpColour = 12,
    kUnusedColour = 18,
    kColourCount = 20
  };
  StringItem* strokedText(const std::string& gbk, const orect& r, int colourRow);
  Progress* makeBar(int spriteId, float fraction);
  int pickExperience();

  // Undoes what the screen registered; declared first, so it goes last.
  ScreenKit m_kit;
  CProject* m_actions = nullptr;
  CProject* m_skill = nullptr;
  int m_target = -1;
  std::unique_ptr<SkillControler> m_controler;
  _TSkillPara m_opening;
  _TSkillPara m_current;
  SkillIcon* m_icon = nullptr;
  StringItem* m_name = nullptr;
  StringItem* m_level = nullptr;
  StringItem* m_levelGain = nullptr;
  StringItem* m_power = nullptr;
  StringItem* m_powerGain = nullptr;
  CAction* m_class = nullptr;
  StringItem* m_pickExp = nullptr;
  StringItem* m_exp = nullptr;
  Progress* m_currentBar1 = nullptr;
  Progress* m_currentBar2 = nullptr;
  Progress* m_previewBar = nullptr;
  std::vector<SkillIcon*> m_materials;
  _TSelectSkillInfo m_pick;
  int m_colours[kColourCount] = {};
  SkillIcon* m_before = nullptr;
  SkillIcon* m_after = nullptr;
  bool m_cushionsPlaced = false;
};

}  // namespace zelframe
