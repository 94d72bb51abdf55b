// The gifts tab of the store: one row per inbox gift with its age and a
// receive button; the border shows the gift's contents.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/goods/PropsListItem.h"

namespace zelframe {

class InboxController;
class CSprite;
class StringItem;
struct InboxParam;

class InboxListItem : public PropsListItem {
 public:
  static constexpr int kReceiveSprite = 2, kSpriteLayout = 1;
  static constexpr int kAgeBase = 5;
  static constexpr int kAgeColourRow = 0;
  static constexpr int kAgeAlign = 2;

  InboxListItem();
  ~InboxListItem() override;

  void setMallId(int mallId) { m_mallId = mallId; }
  int getMallId() const { return m_mallId; }
  void updateTime();
  std::string getTimeStr();  // GBK
  bool onItemRecivedCallback(ZelNode* sender, ZelNode* sub);
  StringItem* getAgeLabel() const { return m_age; }
  CSprite* getReceiveButton() const { return m_receive; }
  // The row's own gift's arrival (two gifts may share a mall id).
  void setGiftStamp(unsigned int stamp) { m_stamp = stamp; }

 private:
  StringItem* m_age = nullptr;
  CSprite* m_receive = nullptr;
  unsigned int m_stamp = 0;
  int m_mallId = 0;
};

class InboxList : public List, public Observer {
 public:
  InboxList();
  ~InboxList() override;
  InboxList(const InboxList&) = delete;
  InboxList& operator=(const InboxList&) = delete;

  void updateSelf(void* param) override;
  void setListItemData(std::vector<InboxParam>* params);
  void clearList();
  void updateTime();
  bool listItemEventCallback(ePropsListItemEvent event, int id);

  InboxController* getController() const { return m_controller; }

 private:
  ScreenKit m_kit;  // first: it goes last
  InboxController* m_controller = nullptr;
};

}  // namespace zelframe
