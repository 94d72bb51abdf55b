// The upgrade screen of one piece: one level or as many as the silver and
// the lord level allow, with the level and attribute gains, the cost and
// the silver; and UpgradeAnimation, the level-up effect dialog that tells a
// critical upgrade and the levels gained.
#pragma once
#include <memory>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Util/BlockSwitcher.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CProject;
class CSprite;
class EquipControler;
class EquipIcon;
class ImageNumber;
class StringItem;

class EquipUpgradeScene : public StudioWindow, public Observer {
 public:
  static constexpr int kScene = 4;
  enum {
    kIconRect = 15,
    kNameRect = 16,
    kLevelRect = 17,
    kLevelGainRect = 18,
    kAttrRect = 19,
    kAttrGainRect = 20,
    kCostLabelRect = 21,
    kUpLabelRect = 22,
    kCostRect = 23,
    kSilverRect = 24,
    kSwitchRect = 25,
    kOneLevelTabRect = 27,
    kTopTabRect = 28
  };
  enum { kTypeSprite = 0, kHelpSprite = 2, kAttrSprite = 4, kUpgradeSprite = 5, kBackSprite = 6 };
  static constexpr int kBlockSprite = 18;
  static constexpr int kOneLevelLabel = 20, kTopLabel = 19;
  static constexpr int kToTopCount = 9999;
  static constexpr int kGreyedFrame = 2;
  static constexpr int kShortColour = static_cast<int>(0xFFFF0000);

  explicit EquipUpgradeScene(_TEquipmentPara* record);
  ~EquipUpgradeScene() override;
  EquipUpgradeScene(const EquipUpgradeScene&) = delete;
  EquipUpgradeScene& operator=(const EquipUpgradeScene&) = delete;

  void init();
  void removeAll() override;
  bool itemActionForBtn(ZelNode* a, ZelNode* b);
  void updateSelf(void* param) override;
  void showUpgradeAnimation(int critFlag, int levels);
  void setUpgradeLevel(_BlockPos pos, bool toast);
  void updatePreview(bool toast);
  int checkEquipIsCanUpgrade(bool toast);
  void onBlockSwitcherTouchCallback(Component* sender, void* position);
  void updateTabTextState();

  int targetLevel() const { return m_target; }
  float cost() const { return m_cost; }
  bool toTop() const { return m_toTop; }
  const _TEquipmentPara& record() const { return m_para; }
  StringItem* costText() const { return m_costText; }
  StringItem* silverText() const { return m_silverText; }
  StringItem* levelGainText() const { return m_levelGain; }
  StringItem* attrGainText() const { return m_attrGain; }

 private:
  void initFontColor();
  void initEquipIcon();
  void initEquipName();
  void initEquipLevel();
  void initEquipType();
  void initEquipAttribute();
  void initBlockSwitcher();
  void initEquipText();
  void initPlayerMoney(unsigned silver);
  void initEquipUpgradeMoney(int cost);
  void setEquipLevelPreview(int targetLevel);
  void setEvolveAttributePreview(int equipType);
  StringItem* placeText(StringItem*& slot, const std::string& gbk, int rectId, int colour, int stroke);
  void setButtonGreyed(bool greyed);

  // Undoes what the screen registered; declared first, so it goes last.
  ScreenKit m_kit;
  int m_iID;
  std::unique_ptr<EquipControler> m_controler;
  _TEquipmentPara m_para;
  CProject* m_equipment = nullptr;
  CProject* m_actions = nullptr;
  EquipIcon* m_icon = nullptr;
  StringItem* m_name = nullptr;
  StringItem* m_level = nullptr;
  StringItem* m_levelGain = nullptr;
  StringItem* m_attr = nullptr;
  StringItem* m_costLabel = nullptr;
  StringItem* m_costText = nullptr;
  StringItem* m_silverText = nullptr;
  StringItem* m_upLabel = nullptr;
  StringItem* m_attrGain = nullptr;
  BlockSwitcher* m_switcher = nullptr;
  CSprite* m_tabLabels[2] = {};
  int m_target = 0;
  float m_cost = 0;
  int m_nameColour = -1, m_nameStroke = 0, m_valueColour = -1, m_valueStroke = 0, m_gainColour = -1,
      m_gainStroke = 0, m_moneyColour = -1, m_upColour = -1, m_costColour = -1;
  int m_baseLevel = 0;
  bool m_toTop = false;
  _BlockPos m_tabPos = BLOCK_LEFT;
};

class UpgradeAnimation : public StudioDialog {
 public:
  static constexpr int kNormalTitle = 18, kCritTitle = 19, kDigits = 21;
  static constexpr int kCombiner = 0;
  static constexpr int kTitleNode = 14, kNumberNode = 35, kPlusNode = 24;

  static UpgradeAnimation* create();
  ~UpgradeAnimation() override;
  void setPara(int critFlag, int levels);
  void showUpgradeAnimation();
  void onUpgradeAnimationEnd();
  void onCloseCallBack();
  bool touchEventDown(int x, int y) override;

  CAction* title() const { return m_title; }
  ImageNumber* number() const { return m_number; }
  bool closeAllowed() const { return m_closeAllowed; }
  Component* container() const { return m_container; }

 private:
  UpgradeAnimation();

  // Undoes what the screen registered; declared first, so it goes last.
  ScreenKit m_kit;
  Component* m_container = nullptr;
  CAction* m_title = nullptr;
  ImageNumber* m_number = nullptr;
  bool m_closeAllowed = false;
  bool m_ended = false;
  CProject* m_actions = nullptr;
};

}  // namespace zelframe
