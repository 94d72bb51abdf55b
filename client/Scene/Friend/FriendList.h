// The friends page's list: a row per friend and a footer with the friend
// requests (badged while one is pending) and the add-friend page.
#pragma once
#include <cstdint>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class FriendControler;
class FriendListItem;
class StudioWindow;

class FriendList : public List, private List::RowSource {
 public:
  static constexpr int kRowScene = 1, kFooterScene = 2;
  static constexpr int kAddSprite = 1, kRequestsSprite = 2, kBadgeSprite = 3, kBadgeElement = 0;
  static constexpr int kAnimatedRows = 5;
  static constexpr float kBrandStep = 0.2f;

  explicit FriendList(FriendControler* controller);
  ~FriendList() override;

  void initDisplay();
  void clearList();
  void clearAllListAction();
  void updateList(const std::vector<VKFriendBean::TFriendInfo>* friends,
                  const std::vector<VKFriendBean::TFriendAddNotify>* requests);
  void addFriendToList(const std::vector<VKFriendBean::TFriendInfo>* friends);
  void deleteFriendFromList(const std::vector<uint32_t>* uins);
  void updateFriendAssistBtnState();
  FriendListItem* searchFriendItemByLumoNum(uint32_t uin);
  void updateFriendNotifyUi(const std::vector<VKFriendBean::TFriendAddNotify>* requests);
  void showNotifyNew(bool show);
  void showFriendNotifyScene();
  void notifyAddFriendSuccess(const std::vector<VKFriendBean::TFriendInfo>* friends);
  bool itemCallbackFriendNotify(ZelNode*, ZelNode*);
  bool itemCallbackAddFriend(ZelNode*, ZelNode*);

  StudioWindow* footer() const { return m_footer; }
  bool badgeShown() const;

 private:
  struct Record {
    VKFriendBean::TFriendInfo info;
    bool isNew = false;
  };
  // Rows are made for the friends in view only and bound as they scroll in.
  Component* makeRow() override;
  void bindRow(Component* row, int record) override;
  void unbindRow(Component* row) override;
  void showRecords();
  int recordOf(uint32_t uin) const;
  void buildFooter();

  std::vector<Record> m_records;
  // The first rows' brand arrives once per rebuild, not at every scroll.
  std::vector<bool> m_branded;

  ScreenKit m_kit;  // first: it goes last
  CProject* m_project = nullptr;
  StudioWindow* m_template = nullptr;
  StudioWindow* m_footer = nullptr;
  CSprite* m_badge = nullptr;  // owned
  FriendControler* m_controller;
};

}  // namespace zelframe
