#include "server/FriendGarrisonService.h"

#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "server/FriendBook.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"

namespace zeltest {

void FriendGarrisonService::install(GameTestServer& server) {
  PlayerServices services(server, &m_world);
  services.serve<msg::GarrisonFriendCity>(
      [this](const TerritoryClient::TGarrisonFriendCityReq& req, GameSvrClientProto::TGameLoginUserInfo& u) {
        TerritoryClient::TGarrisonFriendCityRsp rsp;
        rsp.iReturn = m_book.garrison(req.iFriendUin, u.iUin, &rsp.mapGarrisonCityNum);
        return rsp;
      });
}

}  // namespace zeltest
