// The drawer the formation screen slides up to choose what goes into the
// current place (a hero, a weapon, armour, a special piece, a skill) or to
// read its destinies: one scrolling row of items with their marks.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/Table.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class GroupScene;
class StringItem;
struct THeroParam;
struct _TEquipmentPara;
struct _TSkillPara;

// Stronger first; a null record or the same record never comes first.
struct HeroComparator1 {
  bool operator()(const THeroParam* a, const THeroParam* b) const;
};
struct EquipComparator1 {
  bool operator()(const _TEquipmentPara* a, const _TEquipmentPara* b) const;
};

class IconListItem : public StudioWindow {
  ScreenKit m_kit;  // first: it goes last

 public:
  explicit IconListItem(StudioWindow* itemWindow);
  ~IconListItem() override;

  void initUI(Component* icon, const std::string& name, int value, int attributeKind);
  void initStateFlag();
  void updateOnCurGroupFlag();
  void updateDestinyFlag();
  void updateHeroHeadFlag();
  bool onLongPressed(Component*, Component*) override;

  int id = 0;
  int tableId = 0;
  int kind = -1;
  std::string name;
  int value = -1;
  int attributeKind = -1;
  orect iconRect, nameRect, valueRect, attributeRect;
  Component* icon = nullptr;
  CSprite* onFormationMark = nullptr;
  Component* wearerHead = nullptr;
  CSprite* destinyMark = nullptr;

 private:
  StudioWindow* m_template;
};

class IconList : public Table {
 public:
  IconList();
  ~IconList() override;
  void itemFocusChangedListener(Component* oldItem, Component* newItem) override;
  CSprite* getFocusFrame() const { return m_focus; }
  void allowSideScroll();

 private:
  ScreenKit m_kit;  // first: it goes last
  CSprite* m_focus = nullptr;
};

class IconListPanel : public StudioWindow {
 public:
  enum {
    LIST_HEROES = 0,
    LIST_WEAPONS = 1,
    LIST_ARMOR = 2,
    LIST_SPECIAL = 3,
    LIST_SKILLS = 4,
    LIST_DESTINY = 5,
    LIST_LORD_HEROES = 6
  };

  explicit IconListPanel(GroupScene* scene);
  ~IconListPanel() override;

  void show();
  void hide();
  void initList(int kind);
  void clearListPanel();
  void createIconList();
  void updateList();
  void sortWithDestiny(std::vector<Component*>& items);

  bool callBackHide(ZelNode*, ZelNode*);
  bool callBackItemSelected(ZelNode* sender, ZelNode* item);
  bool callBackReplace(ZelNode*, ZelNode*);
  void callBackDispose();

  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;

  int getListKind() const { return m_kind; }
  IconList* getList() const { return m_list; }
  CSprite* getActionButton() const { return m_actionButton; }
  IconListItem* getSelectedItem() const { return m_selected; }
  StringItem* getHintLine() const { return m_hint; }
  const std::vector<StringItem*>& getInfoLines() const { return m_infoLines; }
  std::vector<IconListItem*> items() const;

 private:
  void initUI();
  void initHeroList();
  void initEquipList(int equipType);
  void initSkillList();
  void initDestinyList();
  IconListItem* newItem(Component* icon, int id, int tableId, int kind, const std::string& name, int value,
                        int attributeKind);
  void fill(std::vector<Component*>& items, const char* emptyHint);
  void setHint(const std::string& gbkText);

  ScreenKit m_kit;  // first: it goes last
  GroupScene* m_scene;
  IconList* m_list = nullptr;
  StudioWindow* m_itemWindow = nullptr;
  CSprite* m_actionButton = nullptr;
  IconListItem* m_selected = nullptr;
  int m_kind = -1;
  std::vector<StringItem*> m_infoLines;
  StringItem* m_hint = nullptr;
};

}  // namespace zelframe
