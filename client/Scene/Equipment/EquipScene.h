// The equipment page of the main screen: the player's pieces on three tabs
// (attack, defence, special) and the fragments on a fourth, best first;
// rows open the upgrade and evolution screens and compose fragments, and
// the sell button opens the sell page, whose confirmation is sent here.
#pragma once
#include <memory>
#include <vector>

#include "client/Scene/DBSearcher/GameDBConfigProto.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class EquipDebrisItem;
class EquipItem;
class EquipSellControler;
class List;

class EquipScene : public SceneBase, public Observer {
 public:
  static constexpr int kScene = 0;
  static constexpr int kListArea = 10, kRowSlot = 11;
  enum Tab { TAB_ATTACK = 0, TAB_DEFENCE = 1, TAB_SPECIAL = 2, TAB_DEBRIS = 3 };
  // Tab sprites 1 to 4, then the sell button.
  static constexpr int kFirstTabSprite = 1, kSellSprite = 5;
  static constexpr int kRowIndexKey = 256;
  static constexpr int kSellLimit = 100;
  static constexpr float kEntrySeconds = 1.0f;

  explicit EquipScene(std::vector<GameDBConfigProto::TEquip>* unused = nullptr);
  ~EquipScene() override;
  EquipScene(const EquipScene&) = delete;
  EquipScene& operator=(const EquipScene&) = delete;

  void showNotify() override;
  void hideNotify() override;
  void updateSelf(void* param) override;

  void showSellPage();
  void okSelNotify(Component* sender, void* ids);
  void generateEquipList();
  void updateAttackEquipList();
  void updateDefenceEquipList();
  void updateSpecialEquipList();
  void updateEquipDebrisList();
  void updateTabState();
  void excuteListAction();
  void clearListAction();
  void onListEntered();
  void updateUpgradeBtnState();
  std::vector<int> getExcludeUsingEquip();
  bool onButton(ZelNode* a, ZelNode* b);
  // What a tap on a tab does.
  void selectTab(int tab);

  int currentTab() const { return m_tab; }
  List* list(int tab) const { return m_lists[tab]; }
  const std::vector<EquipItem*>& rows(int tab) const { return m_rows[tab]; }
  const std::vector<EquipDebrisItem*>& debrisRows() const { return m_debris; }

 private:
  void refreshTab(int tab);
  void showOnly(int tab);
  void clearRows();

  ScreenKit m_kit;  // first: it goes last
  std::unique_ptr<EquipSellControler> m_sell;
  orect m_listArea, m_rowSlot;
  List* m_lists[4] = {};  // by tab
  std::vector<EquipItem*> m_rows[3];
  std::vector<EquipDebrisItem*> m_debris;
  int m_tab = TAB_ATTACK;
  CProject* m_equipment = nullptr;
};

}  // namespace zelframe
