// One skill as a row: icon, name, class emblem, power and the head and name
// of its wearer, with an upgrade button (the skills screen) or a check box
// (the material selection).
#pragma once
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Skill/SkillModel.h"

namespace zelframe {

class CAction;
class CProject;
class CSprite;
class Observer;
class SkillIcon;
class StringItem;

enum SKILL_ITEM_TYPE { SKILL_ITEM_UPGRADE = 0, SKILL_ITEM_CHECK = 1 };

// What a check or uncheck hands to the selection callback.
struct SkillSelState {
  bool checked = false;
  int iId = -1;
  int skillId = -1;
  int skillLevel = 0;
};

class SkillSelItem : public StudioWindow {
 public:
  typedef bool (ZelObject::*SelectCallback)(void* state);
  static constexpr int kRowScene = 1;
  static constexpr int kIconRect = 0, kNameRect = 2, kButtonRect = 3, kClassRect = 8, kPowerRect = 9,
                       kUserRect = 10, kHeadRect = 11;
  static constexpr int kBackSprite = 10, kUpgradeSprite = 23, kCheckedSprite = 15, kUncheckedSprite = 14;
  static constexpr int kHeadFrameAction = 20;
  static constexpr int kClassTable = 7, kClassKeyColumn = 1, kClassValueColumn = 0;
  static constexpr int kHeadTable = 0, kHeadKeyColumn = 0, kHeadValueColumn = 1;
  static constexpr int kBoxTouchWiden = 40;

  SkillSelItem(SKILL_ITEM_TYPE type, Observer* unused);
  ~SkillSelItem() override;
  SkillSelItem(const SkillSelItem&) = delete;
  SkillSelItem& operator=(const SkillSelItem&) = delete;

  void setSkillItemData(_TSkillPara* record);
  void setChecked(bool checked);
  void setNotify(Component* target, SelectCallback callback);
  orect getIconRect() const { return m_rects[kIconSlot]; }
  void removeAll();

  void initItemRect();
  void initSkillItemBack();
  void initSkillIcon(int iconId, int quality, int level, const char* name);
  void initSkillName(const char* name);
  void initSkillJob(int iClass);
  void initSkillAttribute(int power);
  void initSkillUser(const char* user);
  void initUpgradeBtn();
  void initCheckBoxBtn();
  void showHeaderBorder(bool on);
  void setHead(int headId);
  static CAction* searchTableByColumn(CProject* project, int table, int key, int keyColumn, int valueColumn);

  bool itemActionForBtn(ZelNode* sender, ZelNode* other);
  bool itemActionForCheckBox(ZelNode* sender, ZelNode* other);
  bool itemActionForSkillIcon(ZelNode* sender, ZelNode* other);

  _TSkillPara* getRecord() const { return m_record; }
  const SkillSelState& getState() const { return m_state; }
  bool isChecked() const { return m_state.checked; }
  int getInstanceId() const { return m_state.iId; }
  SKILL_ITEM_TYPE getType() const { return m_type; }
  SkillIcon* getIcon() const { return m_icon; }
  StringItem* getNameText() const { return m_name; }
  StringItem* getPowerText() const { return m_power; }
  StringItem* getUserText() const { return m_user; }
  CAction* getClassEmblem() const { return m_class; }
  CAction* getHeadFrame() const { return m_headFrame; }
  CAction* getHead() const { return m_head; }
  CSprite* getUpgradeButton() const { return m_upgrade; }
  CSprite* getCheckedBox() const { return m_checkedBox; }
  CSprite* getUncheckedBox() const { return m_uncheckedBox; }

 private:
  enum { kIconSlot, kNameSlot, kButtonSlot, kClassSlot, kPowerSlot, kUserSlot, kHeadSlot, kSlotCount };

  _TSkillPara* m_record = nullptr;
  // What the taps act on: the model may rebuild its records under a page
  // that does not observe it (the selection page).
  _TSkillPara m_shown;
  CSprite* m_back = nullptr;
  SkillIcon* m_icon = nullptr;
  StringItem* m_name = nullptr;
  CAction* m_class = nullptr;
  StringItem* m_power = nullptr;
  StringItem* m_user = nullptr;
  CSprite* m_upgrade = nullptr;
  CSprite* m_checkedBox = nullptr;
  CSprite* m_uncheckedBox = nullptr;
  CAction* m_head = nullptr;
  CAction* m_headFrame = nullptr;
  HeldPackage m_skillHeld;  // for the row's life
  HeldPackage m_characterHeld;
  CProject* m_skill = nullptr;
  CProject* m_character = nullptr;
  SKILL_ITEM_TYPE m_type;
  orect m_rects[kSlotCount];
  SkillSelState m_state;
  Component* m_notifyTarget = nullptr;
  SelectCallback m_notify = nullptr;
};

}  // namespace zelframe
