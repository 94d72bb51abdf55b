#include "server/FriendGarrisonService.h"

#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "server/FriendBook.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"

namespace zeltest {

msg::GarrisonFriendCity::Reply FriendGarrisonService::garrisonFriendCity(
    const msg::GarrisonFriendCity::Request& req, GameSvrClientProto::TGameLoginUserInfo& u) {
  TerritoryClient::TGarrisonFriendCityRsp rsp;
  rsp.iReturn = m_book.garrison(req.iFriendUin, u.iUin, &rsp.mapGarrisonCityNum);
  return rsp;
}

void FriendGarrisonService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::GarrisonFriendCity>(&FriendGarrisonService::garrisonFriendCity);
}

FriendGarrisonService::FriendGarrisonService(RunServices& run)
    : FriendGarrisonService(run.world(), run.friends()) {}

ZEL_RUN_SERVICE(FriendGarrisonService)

}  // namespace zeltest
