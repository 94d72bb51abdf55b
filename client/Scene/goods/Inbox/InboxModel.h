// The gift inbox as the store shows it: one record per gift with its icon,
// quality and the server time it arrived, and the ages of the gifts on the
// server's clock.
#pragma once
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

// Rebuilt on every change: a script's box of a freed one goes invalid.
struct InboxParam : zelscript::TrackedRecord {
  GameSvrClientProto::TShopGoodsInfo inboxInfo;
  int iconId = 0;
  int quality = 0;
  unsigned int sendGiftSrvTimeStamp = 0;
};

class InboxModel : public Model {
 public:
  InboxModel();
  virtual ~InboxModel();
  InboxModel(const InboxModel&) = delete;
  InboxModel& operator=(const InboxModel&) = delete;

  // The registry's inbox model, or null.
  static InboxModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;

  std::vector<InboxParam>* getInboxParamList() { return &m_list; }
  InboxParam* getInboxParamByMallId(int mallId);
  InboxParam* getInboxParamByItemId(int goodsId);
  // Seconds since the gift of that mall id arrived, on the server's clock;
  // 0 for a mall id not in the list.
  int getInboxTimeDifference(int mallId);
  // Seconds since a gift stamped so arrived, on the server's clock.
  int getGiftAge(unsigned int stamp) const;
  static void setInboxParam(InboxParam* param, const GameSvrClientProto::TShopGoodsInfo* info);
  // "N分钟前", "N小时前" or "N天前" (UTF-8) of an age in seconds; a gift
  // stamped after the server's time reads as just arrived.
  static std::string ageText(int seconds);

  unsigned int getServerTimeStamp() const { return m_serverTime; }
  long long getLocalTimeStamp() const { return m_localTime; }

 private:
  std::vector<InboxParam> m_list;
  unsigned int m_serverTime = 0;
  long long m_localTime = 0;
};

}  // namespace zelframe
