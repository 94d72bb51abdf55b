// The friend-request page: one row per player who asked to become a
// friend, each with an accept button (an add by the requester's nickname).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class FriendControler;
class StringItem;

struct FriendNotifyItemStruct {
  uint32_t uin = 0;
  std::string name;  // GBK
  bool accepted = false;
};

class FriendNotifyListItem : public StudioWindow {
 public:
  static constexpr int kBackSprite = 30, kAcceptSprite = 31;
  static constexpr int kEnabledFrame = 0, kDisabledFrame = 2;
  static constexpr int kNameFont = 26, kTipFont = 22;
  static constexpr unsigned kNameColour = 0xFF68623C, kTipColour = 0xFF908C71;
  static const char* const kTipText;  // "添加你为好友"

  explicit FriendNotifyListItem(FriendControler* controller);
  ~FriendNotifyListItem() override;
  void initDisplay(const orect& row, const orect& name, const orect& tip, const orect& button,
                   const FriendNotifyItemStruct& record);
  void setAddFriendBtnEnable(bool enable);
  bool addFriendItemActionCallback(ZelNode*, ZelNode*);
  uint32_t getUin() const { return m_uin; }
  void clear();
  CSprite* acceptButton() const { return m_button; }

 private:
  ScreenKit m_kit;  // first: it goes last
  FriendControler* m_controller;
  uint32_t m_uin = 0;
  std::string m_name;
  CSprite* m_back = nullptr;
  StringItem* m_nameText = nullptr;
  StringItem* m_tip = nullptr;
  CSprite* m_button = nullptr;
};

class FriendNotifyList : public List {
 public:
  static constexpr int kTemplateScene = 6;
  explicit FriendNotifyList(FriendControler* controller);
  ~FriendNotifyList() override;
  void initDisplay();
  void updateList(const std::vector<FriendNotifyItemStruct>* records);
  void clearList();
  void deleteSuccessAddFriendItem(const std::vector<VKFriendBean::TFriendInfo>* friends);

 private:
  ScreenKit m_kit;  // first: it goes last
  FriendControler* m_controller;
  CProject* m_project = nullptr;
  StudioWindow* m_template = nullptr;
  orect m_row, m_name, m_tip, m_button;
};

class FriendNotifyScene : public StudioWindow {
 public:
  static constexpr int kScene = 5, kReturnSprite = 0, kListPlace = 8, kBackKey = 4;
  explicit FriendNotifyScene(FriendControler* controller);
  ~FriendNotifyScene() override;
  void initDisplay();
  bool returnCallback(ZelNode*, ZelNode*);
  bool keyPressed(int key) override;
  void onFriendAddSuccess(const std::vector<VKFriendBean::TFriendInfo>* friends);
  FriendNotifyList* list() const { return m_list; }

 private:
  ScreenKit m_kit;  // first: it goes last
  FriendControler* m_controller;
  FriendNotifyList* m_list = nullptr;
};

}  // namespace zelframe
