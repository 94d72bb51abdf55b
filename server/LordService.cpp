#include "server/LordService.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;

const int kLordLockOp = 1, kLordUnlockOp = 2;

bool lordHasFate(const G::TCustomHeroInfo& lord, int fateId) {
  const std::string& ids = lord.sFateId;
  size_t start = 0;
  while (start <= ids.size()) {
    const size_t bar = ids.find('|', start);
    const std::string one = ids.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (!one.empty() && one.find_first_not_of("0123456789") == std::string::npos && std::stoi(one) == fateId)
      return true;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return false;
}

G::TUserItemInfo* lockItems(G::TGameLoginUserInfo& u) {
  for (G::TUserItemInfo& i : u.vecItemInfo)
    if (i.iItemID == LordService::kFateLockItem) return &i;
  return nullptr;
}

}  // namespace

G::TOperateFateRsp LordService::operateFate(G::TGameLoginUserInfo& u, int op, int fateId) {
  G::TOperateFateRsp rsp;
  G::TCustomHeroInfo& lord = u.stCustomHeroInfo;
  std::vector<int>& locked = lord.vecLockedFate;
  G::TUserItemInfo* items = lockItems(u);
  const bool isLocked = std::find(locked.begin(), locked.end(), fateId) != locked.end();
  auto refuse = [&](int code) {
    rsp.iReturn = static_cast<uint32_t>(code);
    return rsp;
  };
  if (op != kLordLockOp && op != kLordUnlockOp) return refuse(kBadOperation);
  if (!lordHasFate(lord, fateId)) return refuse(kNoSuchFate);
  if (op == kLordLockOp) {
    if (isLocked) return refuse(kAlreadyLocked);
    if (!items || items->iCount < 1) return refuse(kNoLockItem);
    if (static_cast<int>(locked.size()) >= kLockCap) return refuse(kLockCapReached);
    locked.push_back(fateId);
    --items->iCount;
  } else {
    if (!isLocked) return refuse(kNotLocked);
    locked.erase(std::remove(locked.begin(), locked.end(), fateId), locked.end());
  }
  rsp.iFateLockValue = items ? items->iCount : 0;
  if (items && items->iCount < 1)
    u.vecItemInfo.erase(std::remove_if(u.vecItemInfo.begin(), u.vecItemInfo.end(),
                                       [](const G::TUserItemInfo& i) { return i.iItemID == kFateLockItem; }),
                        u.vecItemInfo.end());
  rsp.iReturn = 0;
  rsp.vecFateID = locked;
  return rsp;
}

void LordService::install(GameTestServer& server) {
  PlayerServices services(server, &m_world);
  services.serve<msg::OperateFate>([](const G::TOperateFateReq& req, G::TGameLoginUserInfo& u) {
    return operateFate(u, req.iOperateType, req.iFateID);
  });
}

}  // namespace zeltest
