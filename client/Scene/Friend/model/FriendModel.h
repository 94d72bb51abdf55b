// The friends model: mirrors the friend source for the friend screens and
// forwards every friend notice to them (the list changes converted first).
#pragma once
#include <cstdint>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

class FriendModel final : public Model {
 public:
  // The notices of the friend source and of the friends controller.
  static constexpr int kNotifyList = 20301;
  static constexpr int kNotifyAdded = 20302;
  static constexpr int kNotifyDeleted = 20303;
  static constexpr int kNotifyFightReady = 20304;
  static constexpr int kNotifyFormation = 20305;  // updateData: the TGetPlayerBattlesRsp
  struct Formation {
    static constexpr int kId = kNotifyFormation;
    using Data = GameSvrClientProto::TGetPlayerBattlesRsp;
  };
  static constexpr int kNotifyListFailed = 20306;
  static constexpr int kNotifyNoOrders = 20307;
  static constexpr int kNotifyFlags = 20308;
  static constexpr int kNotifyFightNotice = 20309;
  static constexpr int kNotifyGarrison = 20310;
  // The lord level that opens garrisoning for friends.
  static constexpr int kAssistLevelVariable = 63;

  FriendModel();
  ~FriendModel();
  FriendModel(const FriendModel&) = delete;
  FriendModel& operator=(const FriendModel&) = delete;

  static FriendModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;

  std::vector<VKFriendBean::TFriendInfo>* getFriendList() { return &m_friendList; }
  std::vector<VKFriendBean::TFriendInfo>* getAddFriendList() { return &m_addFriendList; }
  std::vector<VKFriendBean::TFriendAddNotify>* getAddNotify() { return &m_addNotify; }
  std::vector<uint32_t>* getDeleteFriendList() { return &m_deleteFriendList; }
  void setFriendFightSequence(const GameSvrClientProto::TFightSequence* sequence);
  // The registry's sequence source of friend fights.
  static const GameSvrClientProto::TFightSequence* getFriendFightSequence();
  const GameSvrClientProto::TFightSequence& friendFightSequence() const { return m_friendFightSequence; }
  const VKFriendBean::TFriendInfo* searchFriendInfoByUin(uint32_t uin) const;
  void clearFriendNotifyState();
  static bool checkFriendAssistIsOpen();

  int friendNotifyFlag() const { return m_friendNotifyFlag; }
  int fightNotifyFlag() const { return m_fightNotifyFlag; }
  const GameSvrClientProto::TFriendFightNotify& fightNotify() const { return m_fightNotify; }

 private:
  std::vector<VKFriendBean::TFriendInfo> m_friendList;
  std::vector<uint32_t> m_deleteFriendList;
  std::vector<VKFriendBean::TFriendInfo> m_addFriendList;
  std::vector<VKFriendBean::TFriendAddNotify> m_addNotify;
  GameSvrClientProto::TFightSequence m_friendFightSequence;
  int m_friendNotifyFlag = 0;
  int m_fightNotifyFlag = 0;
  GameSvrClientProto::TFriendFightNotify m_fightNotify;
};

}  // namespace zelframe
