// The items tab of the store: one goods row per item shown, in the items
// model's order, with the items controller behind the rows' buttons. The
// item list is asked for again on the frame after a reconnection.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/goods/PropsListItem.h"

namespace zelframe {

class PropsListController;
struct ItemsParam;

class PropsList : public List, public ReconnectionListener {
 public:
  PropsList();
  ~PropsList() override;
  PropsList(const PropsList&) = delete;
  PropsList& operator=(const PropsList&) = delete;

  void replayStart() override {}
  void replaySuccess() override { m_refreshPending = true; }
  void handle(float dt) override;
  void showNotify() override;
  void hideNotify() override;

  // Rows from the items model; `top` scrolls back to the first row.
  virtual void initDisplay(bool top);
  void setListItemData(const std::vector<ItemsParam>& items);
  void setItemData(unsigned index, const ItemsParam& item);
  void clearList();
  bool propsListItemEventCallback(ePropsListItemEvent event, int itemId);

  PropsListController* getController() const { return m_controller; }

 private:
  static void fillRow(PropsListItem* row, const ItemsParam& item, PropsList* list);

  ScreenKit m_kit;  // first: it goes last
  PropsListController* m_controller = nullptr;
  bool m_refreshPending = false;
};

}  // namespace zelframe
