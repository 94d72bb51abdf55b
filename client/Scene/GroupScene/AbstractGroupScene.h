// What both formation screens share: the item slots and the card, the
// destiny lines, and the 2 x 5 place grid with its heads, locks, focus
// frame and drag exchange. Built from "GroupSceneRes.pakx".
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/util/Geometry.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class GroupModel;
class SlotPanel;
class StringItem;

extern const char* const kGroupScenePackage;  // "GroupSceneRes.pakx"

// Kinds in an icon's value slot 0 (its id is in slot 1).
enum {
  GROUP_ICON_HERO = 0,
  GROUP_ICON_WEAPON = 1,
  GROUP_ICON_ARMOR = 2,
  GROUP_ICON_SPECIAL = 3,
  GROUP_ICON_SKILL = 4,
  GROUP_ICON_DESTINY = 5,
  GROUP_ICON_LORD = 6,
  GROUP_ICON_NONE = 7,
};
const int kGroupIdSlot = 1;
const int kGroupKindSlot = 0;
const unsigned short kGroupLongPressMs = 800;

// The colour of row `row`, column 1 of table 0 of the project (0 when none).
int groupTableColour(CProject* project, int row);
// The area of a layout object: left, top, left + width, top + height.
orect groupLayoutRect(StudioWindow* window, int layer, int id);
// Opens the detail dialog through the hooks (logged once when empty).
void showGroupDetail(Component* parent, int id, int kind);

class SlotListener {
 public:
  virtual void slotSelected(opoint pos) = 0;

 protected:
  ~SlotListener() = default;
};

class IconSlot {
 public:
  IconSlot(StudioWindow* parent, CSprite* frame, orect iconRect, orect nameRect, int kind);
  ~IconSlot();
  IconSlot(const IconSlot&) = delete;
  IconSlot& operator=(const IconSlot&) = delete;

  void setIcon(Component* icon, int id, int kind);
  void setIconName(const std::string& name);
  Component* getIcon() const { return m_icon; }
  StringItem* getNameLabel() const { return m_name; }
  const orect& getIconRect() const { return m_iconRect; }
  int getKind() const { return m_kind; }

 private:
  CSprite* m_frame;
  int m_kind;
  orect m_iconRect;
  orect m_nameRect;
  StringItem* m_name = nullptr;
  Component* m_icon = nullptr;
  StudioWindow* m_parent;
};

class AbstractGroupScene : public StudioWindow, public Observer, public SlotListener {
 public:
  AbstractGroupScene();
  ~AbstractGroupScene() override;

  virtual void initUI() = 0;
  void updateSelf(void*) override {}
  void slotSelected(opoint) override {}
  virtual void dispose();
  virtual bool callBackSlotAction(ZelNode*, ZelNode*) { return true; }
  virtual void setWeapon();
  virtual void setArmor();
  virtual void setSpecial();
  virtual void setSkill();
  virtual void setCard();
  virtual void setDestiny();
  // Shows `model` and observes what `source` answers, through the kit.
  void setGroupModel(GroupModel* model, std::function<Observable*()> source);
  bool onLongPressed(Component*, Component*) override { return true; }

  GroupModel* getGroupModel() const { return m_groupModel; }
  SlotPanel* getSlotPanel() const { return m_slotPanel; }
  IconSlot* getCardSlot() const { return m_cardSlot; }
  IconSlot* getWeaponSlot() const { return m_weaponSlot; }
  IconSlot* getArmorSlot() const { return m_armorSlot; }
  IconSlot* getSpecialSlot() const { return m_specialSlot; }
  IconSlot* getSkillSlot() const { return m_skillSlot; }
  const std::vector<StringItem*>& getDestinyLabels() const { return m_destinyLabels; }

 protected:
  // The five slots and the six destiny lines from the loaded scene's
  // objects (layout 1 frames, layout 0 name areas and lines).
  void initSlots(int cardFrame, const int frames[4], const int nameAreas[4]);
  void initDestinyLines(int firstArea);
  void deleteSlots();

  ScreenKit m_kit;  // first: it goes last, after both screens' own parts
  GroupModel* m_groupModel = nullptr;
  IconSlot* m_weaponSlot = nullptr;
  IconSlot* m_armorSlot = nullptr;
  IconSlot* m_specialSlot = nullptr;
  IconSlot* m_skillSlot = nullptr;
  IconSlot* m_cardSlot = nullptr;
  SlotPanel* m_slotPanel = nullptr;
  std::vector<StringItem*> m_destinyLabels;
  StudioWindow* m_cardWindow = nullptr;

 private:
  void setItemSlot(IconSlot* slot, int kind);
};

class SlotItem {
 public:
  enum { STATE_OPEN = 0, STATE_LOCKED = 3, STATE_NEVER = 4 };
  virtual ~SlotItem();

  void setIcon(Component* icon, int id, int kind);

  CSprite* lock = nullptr;
  orect rect;
  opoint pos;
  int state = STATE_OPEN;
  Component* icon = nullptr;
  SlotPanel* panel = nullptr;
};

class SlotPanel : public StudioWindow {
 public:
  static constexpr int kFocusSprite = 9;

  explicit SlotPanel(GroupModel* model);
  ~SlotPanel() override;

  void initUI();
  void updateSlotMap();
  void clearSlots();
  void changeFocus(int row, int col);
  SlotItem* searchSlot();
  void setDragEnable(bool on) { m_dragEnabled = on; }
  void addSlotListener(SlotListener* l);
  SlotItem* getSlot(int row, int col) const;
  CSprite* getFocusFrame() const { return m_focus; }

  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;
  bool onLongPressed(Component* icon, Component* other) override;

 private:
  void initCardSlots();
  void resetShowPriority();
  void endDrag();

  ScreenKit m_kit;  // first: it goes last
  std::map<int, std::map<int, SlotItem*>> m_slots;
  std::vector<SlotListener*> m_listeners;
  CSprite* m_focus = nullptr;
  int m_dragX = 0, m_dragY = 0;
  SlotItem* m_dragged = nullptr;
  SlotItem* m_drop = nullptr;
  bool m_dragEnabled = true;
  bool m_moving = false;
  GroupModel* m_model;
};

}  // namespace zelframe
