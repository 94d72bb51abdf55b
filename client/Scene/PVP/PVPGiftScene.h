// The ladder's rewards dialog: the player's prestige and one list, the
// exchange goods first, then the period rewards. Its rows call back into
// the ladder page, which sends the requests and refreshes the dialog.
#pragma once
#include <functional>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/PVP/PVPGiftItem.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class List;
class StringItem;

class PVPGiftScene : public StudioDialog {
 public:
  static constexpr int kGiftScene = 4;
  static constexpr int kRowBase = 0, kListBase = 16, kPrestigeBase = 6, kCloseSprite = 4, kBackKey = 4;
  static constexpr int kPrestigeColour = static_cast<int>(0xffa2aa83u);

  using Exit = std::function<void()>;

  PVPGiftScene(Component* target, PVPGiftItem::Notify receiveCallback, PVPGiftItem::Notify exchangeCallback);
  ~PVPGiftScene() override;

  void init();
  void updateHufushu(int prestige);
  void uiListInit();
  void updatePVPRewardList();
  void removeReceiveReward(int goodsId, int timeStamp);
  void setExitNotify(Exit exit) { m_exit = std::move(exit); }
  bool itemActionForBtn(ZelNode* sender, ZelNode* other);
  void clearList();

  List* getList() const { return m_list; }
  StringItem* getPrestige() const { return m_prestige; }
  Component* getTarget() const { return m_target; }

 private:
  ScreenKit m_kit;  // first: it goes last
  Component* m_target;
  PVPGiftItem::Notify m_receive, m_exchange;
  Exit m_exit;
  List* m_list = nullptr;
  StringItem* m_prestige = nullptr;
};

}  // namespace zelframe
