// The rows of the equipment lists: EquipItemCommon, the base shared with
// the fragment row (layout look-ups, the detail dialog, the icon rectangle
// the list entry animation starts from), and EquipItem, one piece on the
// equipment screen (upgrade and evolve buttons), the picker (a check box)
// or the sell page (a check box and the price).
#pragma once
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/AppEntry/ResManager.h"

namespace zelframe {

class CAction;
class CProject;
class CSprite;
class EquipIcon;
class Observer;
class StringItem;
struct _TEquipmentPara;

class EquipItemCommon : public StudioWindow {
 public:
  void getRectByResId(orect& out, int id);
  static void showEquipDetail(_TEquipmentPara* para);
  virtual orect getIconRect() = 0;
};

enum EQUIP_ITEM_TYPE { EQUIP_ITEM_LIST = 0, EQUIP_ITEM_SELECT = 1, EQUIP_ITEM_SELL = 2 };

// What a row hands its selection callback when its box changes.
struct EquipSelectRecord {
  int iID = 0;
  bool checked = false;
  int price = 0;  // 0 outside sell rows
};

class EquipItem : public EquipItemCommon {
 public:
  typedef bool (ZelObject::*SelectCallback)(void* record);
  // Layout items of the row's scene.
  enum {
    kIconRect = 0,
    kTypeRect,
    kNameRect,
    kHeadBorderRect,
    kUserRect,
    kAttrPicRect,
    kAttrValueRect,
    kSilverRect,
    kPriceRect,
    kQualityRect,
    kRankRect,
    kUpgradeRect,
    kCheckRect,
    kRectCount
  };
  static constexpr int kRowScene = 5;
  static constexpr int kBackSprite = 27;
  static constexpr int kEvolveSprite = 17;
  static constexpr int kUpgradeSprite = 37;
  static constexpr int kUncheckedSprite = 25;
  static constexpr int kCheckedSprite = 26;
  static constexpr int kHeadBorderSprite = 28;
  static constexpr int kSilverSprite = 13;
  static constexpr int kEvolveShift = 20;
  static constexpr int kGreyedFrame = 2;

  EquipItem(_TEquipmentPara* para, Observer* observer, EQUIP_ITEM_TYPE type);
  ~EquipItem() override;
  EquipItem(const EquipItem&) = delete;
  EquipItem& operator=(const EquipItem&) = delete;

  void removeAll() override;
  bool itemAction(Component* source, Component* sub) override { return Component::itemAction(source, sub); }
  orect getIconRect() override { return m_rects[kIconRect]; }

  void setNotify(Component* target, SelectCallback callback);
  void setChecked(bool checked);
  bool isChecked() const { return m_checked; }
  void updateUpgradeBtnState();
  void updateEquipLevel(int level);
  void updateEquipAttribute(int type);
  bool isUpgradable() const;
  int getEquipQuality() const;
  int getEquipLevel() const;
  int getRank() const;
  int getInstanceId() const { return m_iID; }
  int getEquipId() const { return m_equipId; }
  int getSellPrice() const { return m_price; }
  _TEquipmentPara* getPara() const { return m_para; }

  CSprite* getUpgradeButton() const { return m_upgrade; }
  CSprite* getEvolveArrow() const { return m_evolve; }
  CSprite* getUncheckedBox() const { return m_unchecked; }
  CSprite* getCheckedBox() const { return m_checkedBox; }
  StringItem* getPriceText() const { return m_priceText; }
  CAction* getQualityFrame() const { return m_qualityFrame; }
  EquipIcon* getIcon() const { return m_icon; }
  StringItem* getUserText() const { return m_user; }
  CAction* getUserHead() const { return m_head; }

  bool onIconClick(ZelNode*, ZelNode*);
  bool onCheckClick(ZelNode* sender, ZelNode*);
  bool onUpgradeClick(ZelNode*, ZelNode*);
  bool onEvolveClick(ZelNode*, ZelNode*);

 private:
  void init();
  void addCheckBox();
  template <typename T>
  void drop(T*& widget);

  _TEquipmentPara* m_para;
  int m_iID = 0;
  int m_equipId = 0;
  EQUIP_ITEM_TYPE m_type;
  HeldPackage m_equipmentHeld;  // for the row's life
  HeldPackage m_charactersHeld;
  CProject* m_equipment = nullptr;
  CProject* m_characters = nullptr;
  bool m_checked = false;
  int m_price = 0;
  Component* m_notifyTarget = nullptr;
  SelectCallback m_notify = nullptr;
  orect m_rects[kRectCount];
  int m_nameColour = -1, m_userColour = -1, m_valueColour = -1;

  CSprite* m_back = nullptr;
  EquipIcon* m_icon = nullptr;
  StringItem* m_name = nullptr;
  CAction* m_typePic = nullptr;
  CAction* m_attrPic = nullptr;
  StringItem* m_attrValue = nullptr;
  StringItem* m_user = nullptr;
  CAction* m_head = nullptr;
  CAction* m_headBorder = nullptr;
  CAction* m_qualityFrame = nullptr;
  CAction* m_rankMark = nullptr;
  CSprite* m_evolve = nullptr;
  CSprite* m_upgrade = nullptr;
  CSprite* m_unchecked = nullptr;
  CSprite* m_checkedBox = nullptr;
  CAction* m_silver = nullptr;
  StringItem* m_priceText = nullptr;
};

}  // namespace zelframe
