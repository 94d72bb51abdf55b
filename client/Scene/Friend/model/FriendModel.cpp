#include "client/Scene/Friend/model/FriendModel.h"

#include <cstdlib>

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

// The notice of the friend-fight push whose own status asks for a fresh list.
const int kFriendFightOwnStatusFresh = 2;

}  // namespace

FriendModel::FriendModel() {
  m_fightNotify.iFriendUin = 0xffffffffu;
  m_fightNotify.iFriendStatus = -1;
  m_fightNotify.iMyStatus = -1;
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->registerFriendDataSource(this);
}

FriendModel::~FriendModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->unRegisterFriendDataSource(this);
}

FriendModel* FriendModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<FriendModel*>(mm->getModel(kModelFriend)) : nullptr;
}

void FriendModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(param);
}

void* FriendModel::convertWyz2UiData(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!p || !dc) return nullptr;
  const FriendData& d = dc->friendDataSource.getData();
  switch (p->id) {
    case kNotifyList:
      m_friendList = d.friendList;
      m_addNotify = d.addNotifies;
      break;
    case kNotifyAdded: {
      // Newest first here; the source keeps them last.
      m_addFriendList = d.addedFriends;
      std::vector<VKFriendBean::TFriendInfo> merged = m_addFriendList;
      merged.insert(merged.end(), m_friendList.begin(), m_friendList.end());
      m_friendList.swap(merged);
      m_addNotify = d.addNotifies;
      break;
    }
    case kNotifyDeleted:
      m_deleteFriendList = d.deletedUins;
      for (uint32_t uin : m_deleteFriendList) {
        for (auto it = m_friendList.begin(); it != m_friendList.end(); ++it) {
          if (it->iUin == uin) {
            m_friendList.erase(it);
            break;
          }
        }
      }
      break;
    case kNotifyFlags:
      m_friendNotifyFlag = d.friendNotifyFlag;
      m_fightNotifyFlag = d.fightNotifyFlag;
      break;
    case kNotifyFightNotice:
      m_fightNotify = d.fightNotify;
      if (m_fightNotify.iMyStatus == kFriendFightOwnStatusFresh) m_fightNotifyFlag = 1;
      break;
    default: break;
  }
  return nullptr;
}

void FriendModel::setFriendFightSequence(const GameSvrClientProto::TFightSequence* sequence) {
  if (sequence) m_friendFightSequence = *sequence;
}

const GameSvrClientProto::TFightSequence* FriendModel::getFriendFightSequence() {
  FriendModel* m = sharedModel();
  return m ? &m->m_friendFightSequence : nullptr;
}

const VKFriendBean::TFriendInfo* FriendModel::searchFriendInfoByUin(uint32_t uin) const {
  for (const auto& f : m_friendList) {
    if (f.iUin == uin) return &f;
  }
  return nullptr;
}

void FriendModel::clearFriendNotifyState() {
  m_friendNotifyFlag = 0;
  m_fightNotifyFlag = 0;
  if (DataCenter* dc = DataCenter::sharedDataCenter()) {
    dc->friendDataSource.getData().friendNotifyFlag = 0;
    dc->friendDataSource.getData().fightNotifyFlag = 0;
  }
}

bool FriendModel::checkFriendAssistIsOpen() {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TGlobalVariable* row =
      db ? db->searchGlobalVariable(kAssistLevelVariable) : nullptr;
  if (!row) return true;
  const int needed = std::atoi(row->sParam.c_str());
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  const int level = lord ? lord->getLordParam().iLevel : 0;
  return level >= needed;
}

}  // namespace zelframe
