// The full-page picker of equipment pieces (the evolution screen's
// materials) and its subclass, the sell page of the equipment screen: the
// player's pieces as check-box rows, the ticked count within a limit (the
// sell page shows the count and the total price instead), and the ticked
// instance ids handed to the owner on confirmation.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Equipment/EquipItem.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class ImageNumber;
class List;

// A list's selected listener that reports every action as handled.
class AdapterListener : public Component {
 public:
  bool itemAction(Component* source, Component* sub) override {
    Component::itemAction(source, sub);
    return true;
  }
};

class EquipSelectScene : public StudioWindow, public Observer, public ReconnectionListener {
 public:
  typedef void (ZelObject::*OkCallback)(Component* sender, void* ids);
  static constexpr int kPickerScene = 2;
  static constexpr int kSellScene = 7;
  static constexpr int kRowIndexKey = 256;
  static constexpr int kCountDigits = 12;
  static constexpr float kEntrySeconds = 1.0f;

  EquipSelectScene(int equipIdFilter, std::vector<int> preTicked, std::vector<int> excluded, int limit,
                   bool showCount);
  ~EquipSelectScene() override;
  EquipSelectScene(const EquipSelectScene&) = delete;
  EquipSelectScene& operator=(const EquipSelectScene&) = delete;

  void updateSelf(void*) override {}
  virtual void initItemRect();
  virtual void registerItemAction();
  virtual bool itemActionForBtn(ZelNode* a, ZelNode* b);
  virtual void setSelectPageType(EQUIP_ITEM_TYPE type) { m_rowType = type; }
  void replayStart() override {}
  void replaySuccess() override;
  void showNotify() override;

  void initSelectList();
  void setOkNotify(Component* target, OkCallback callback);
  void checkItemSelectState();
  void setCheckedEquipList();
  void setSelectionNum();
  virtual bool equipItemSelCallBack(void* record);
  void excuteListAction();
  void onListEntered();

  const std::vector<EquipItem*>& rows() const { return m_rows; }
  const std::vector<int>& checkedIds() const { return m_checkedIds; }
  int tickedCount() const { return m_ticked; }
  List* list() const { return m_list; }
  ImageNumber* countNumber() const { return m_count; }

 protected:
  enum Button { BUTTON_NONE, BUTTON_CONFIRM, BUTTON_BACK };
  Button buttonOf(ZelNode* a, ZelNode* b);
  void clearList();
  void initEquipItem();
  // The scene, list area, row slot and buttons of the page.
  // Undoes what the screen registered; declared first, so it goes last.
  ScreenKit m_kit;
  int m_sceneId = kPickerScene;
  int m_listAreaId = 9, m_rowSlotId = 10, m_confirmId = 4, m_backId = 5, m_countId = 8;

  int m_filter;
  std::vector<int> m_preTicked;
  std::vector<int> m_excluded;
  int m_ticked;
  int m_limit;
  bool m_showCount;
  EQUIP_ITEM_TYPE m_rowType = EQUIP_ITEM_SELECT;
  Component* m_okTarget = nullptr;
  OkCallback m_ok = nullptr;
  std::vector<int> m_checkedIds;
  std::vector<EquipItem*> m_rows;
  List* m_list = nullptr;
  ImageNumber* m_count = nullptr;
  orect m_listArea, m_rowSlot;
  CProject* m_equipment = nullptr;
  CProject* m_actions = nullptr;
};

class EquipSellScene : public EquipSelectScene {
 public:
  static constexpr int kFirstText = 20;
  static constexpr int kTextCount = 5;
  static constexpr int kLabelColourRow = 25;
  static constexpr int kValueColourRow = 26;

  EquipSellScene(int equipIdFilter, std::vector<int> preTicked, std::vector<int> excluded, int limit);
  ~EquipSellScene() override;

  void updateSelf(void* param) override;
  void initItemRect() override;
  bool itemActionForBtn(ZelNode* a, ZelNode* b) override;
  void replaySuccess() override;
  bool equipItemSelCallBack(void* record) override;

  int totalPrice() const { return m_total; }
  StringItem* text(int i) const { return m_texts[i]; }

 private:
  void writeTexts();

  int m_total = 0;
  int m_labelColour = -1, m_valueColour = -1;
  StringItem* m_texts[kTextCount] = {};
  orect m_textRects[kTextCount];
};

}  // namespace zelframe
