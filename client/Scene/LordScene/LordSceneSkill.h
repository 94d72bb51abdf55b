// The lord page's skills tab: the nine custom skills with name, level and
// icon, the one in use marked; a skill opens its information dialog, which
// makes it the skill in use (18015) or opens its upgrade page.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Protocol/ReplyRouter.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class ImageText;
class LordScene;
class LordSceneSkill;
class LordSceneSkillInfo;
class StringItem;

namespace lordskill {

constexpr const char* kPackage = "Lord.pakx";
constexpr int kKeys = 9;
constexpr int kColourTable = 0, kTextTable = 1, kIconTable = 2;
constexpr int kIconKeyColumn = 1, kIconValueColumn = 0;
constexpr int kOverlaySprite = 18;
constexpr int kFrameUnlocked = 0, kFrameLocked = 1, kFrameInUse = 2;

// One key's rows: the custom skill (created empty when missing), the boss
// skill and its level row; false when either row is missing.
struct SkillRows {
  int skillId = 0;
  int unlockLevel = 0;
  int level = 0;
  bool unlocked = false;
  std::string name, description;  // GBK
  int power = 0;
};
bool skillRows(int key, SkillRows& out);
// The icon sprite of boss skill `skillId` (table 2), a copy; null without.
CSprite* skillIcon(CProject* lord, int skillId);
// The lord's skill in use; 0 without a lord.
int skillInUse();

}  // namespace lordskill

class LordControllerSkillInfo : public KitListener {
 public:
  LordControllerSkillInfo(LordSceneSkill* panel, LordSceneSkillInfo* dialog);
  ~LordControllerSkillInfo() override;
  LordControllerSkillInfo(const LordControllerSkillInfo&) = delete;
  LordControllerSkillInfo& operator=(const LordControllerSkillInfo&) = delete;

  void requestLoadSkill(int key);
  void handleLoadSkill(const GameSvrClientProto::TSetCustHeroSkillRsp* rsp);
  void detachPanel() { m_panel = nullptr; }

 private:
  ScreenKit m_kit;  // first: it goes last
  LordSceneSkill* m_panel;
  LordSceneSkillInfo* m_dialog;
  int m_key = 1;

 private:
};

class LordSceneSkill : public StudioWindow {
 public:
  static constexpr int kScene = 2;
  static constexpr int kHelpSprite = 2;
  static constexpr int kFirstName = 1, kFirstIcon = 10, kFirstLevel = 19;
  static constexpr int kNameColourRow = 16;
  static constexpr int kDigitsChip = 0;

  explicit LordSceneSkill(LordScene* lordScene);
  ~LordSceneSkill() override;
  LordSceneSkill(const LordSceneSkill&) = delete;
  LordSceneSkill& operator=(const LordSceneSkill&) = delete;

  void initDisplay();
  void setSkillName(int key, const std::string& gbkName);
  void setSkillLevel(int key, int level);
  void setSkillIcon(int key, bool unlocked, int skillId);
  void setSkillEnabled(int key);
  bool skillItemCallback(ZelNode* sender, ZelNode* sub);

  // What a key shows (null before first use).
  StringItem* nameOf(int key) const { return valid(key) ? m_names[key - 1] : nullptr; }
  ImageText* levelOf(int key) const { return valid(key) ? m_levels[key - 1] : nullptr; }
  CSprite* iconOf(int key) const { return valid(key) ? m_icons[key - 1] : nullptr; }
  CSprite* overlayOf(int key) const { return valid(key) ? m_overlays[key - 1] : nullptr; }
  int inUseKey() const { return m_inUse; }
  // The dialog a press opened, while it is open.
  LordSceneSkillInfo* openDialog() const { return m_dialog; }
  void dialogClosed(LordSceneSkillInfo* dialog);

 private:
  static bool valid(int key) { return key >= 1 && key <= lordskill::kKeys; }
  void dropIcon(int key);

  ScreenKit m_kit;  // first: it goes last
  LordScene* m_lordScene;
  int m_inUse = 1;
  StringItem* m_names[lordskill::kKeys] = {};
  ImageText* m_levels[lordskill::kKeys] = {};
  CSprite* m_icons[lordskill::kKeys] = {};
  CSprite* m_overlays[lordskill::kKeys] = {};
  int m_iconSkill[lordskill::kKeys] = {};
  LordSceneSkillInfo* m_dialog = nullptr;
};

class LordSceneSkillInfo : public StudioDialog {
 public:
  static constexpr int kScene = 8;
  static constexpr int kCloseSprite = 0, kUseSprite = 4, kUpgradeSprite = 1, kInUseSprite = 5, kPowerIcon = 3;
  static constexpr int kIconItem = 3, kNameItem = 2, kLevelItem = 5, kDescriptionItem = 1, kPowerItem = 4,
                       kHintItem = 7, kDescriptionHeightItem = 9, kHintHeightItem = 8;
  static constexpr int kDescriptionColourRow = 18, kNameColourRow = 19, kPowerColourRow = 20,
                       kHintColourRow = 21, kHintTextRow = 0;
  static constexpr int kDigitsChip = 2;
  static constexpr int kBackKey = 4;

  LordSceneSkillInfo(LordSceneSkill* panel, int key);
  ~LordSceneSkillInfo() override;
  LordSceneSkillInfo(const LordSceneSkillInfo&) = delete;
  LordSceneSkillInfo& operator=(const LordSceneSkillInfo&) = delete;

  void initDisplay(int key);
  void setSkillEnabled(bool inUse);
  void setSkillLighted(bool unlocked, int inUse, int level);
  void setProperty(int power);

  bool onClosedCallback(ZelNode*, ZelNode*);
  bool onLoadSkillCallback(ZelNode*, ZelNode*);
  bool onUpdateSkillCallback(ZelNode*, ZelNode*);
  void dispose() override;
  // The tab goes first: the dialog no longer tells it anything.
  void detachPanel();

  int key() const { return m_key; }
  LordControllerSkillInfo& controller() { return m_control; }
  CSprite* sprite(int id);
  StringItem* nameText() const { return m_name; }
  StringItem* powerText() const { return m_power; }
  StringItem* hintText() const { return m_hint; }
  StringItem* descriptionText() const { return m_description; }
  CSprite* icon() const { return m_icon; }

 private:
  StringItem* text(int item, int heightItem, int colourRow, bool oneLine);
  void dropIcon();

  ScreenKit m_kit;  // first: it goes last
  LordSceneSkill* m_panel;
  int m_key = 0;
  LordControllerSkillInfo m_control;
  StringItem* m_description = nullptr;
  StringItem* m_name = nullptr;
  StringItem* m_power = nullptr;
  StringItem* m_hint = nullptr;
  ImageText* m_level = nullptr;
  CSprite* m_icon = nullptr;
  CSprite* m_overlay = nullptr;
  bool m_disposing = false;
};

}  // namespace zelframe
