// A ladder rank reply (18024) of `rows` opponents from rank 1, with the
// logged-in player at rank `own`, as the ladder benches hand it to the page.
#pragma once
#include <cstdint>
#include <string>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelbench {

inline GameSvrClientProto::TGetPVPRankRsp ladderRanks(int rows, int own) {
  using namespace zelframe;
  GameSvrClientProto::TGetPVPRankRsp rsp;
  rsp.iReturn = 0;
  rsp.iPrestigeCount = 300;
  rsp.stChallengeItem.iItemID = 70007;
  rsp.stChallengeItem.iCount = 5;
  const uint32_t me = TicketsProtocol::getInstance()->getLoginInfo().getUinValue();
  for (int i = 1; i <= rows; ++i) {
    GameSvrClientProto::TPVPRankInfoClient r;
    r.iUin = i == own ? me : 3000000000u + static_cast<uint32_t>(i);
    r.iRank = i;
    r.sName = screenkit::gbk(i == own ? "赵子龙" : "对手" + std::to_string(i));
    r.iLevel = 10 + i % 20;
    r.iIcon = 1;
    r.iQuality = 1 + i % 4;
    r.iMatchType = i == own  ? E_PVP_RANK_MATCH_TYPE_SELF
                   : i < own ? E_PVP_RANK_MATCH_TYPE_COMMON
                             : E_PVP_RANK_MATCH_TYPE_FIXED;
    r.iCombatIndex = 20000 - i * 100;
    rsp.vecPVPRankInfo.push_back(r);
  }
  return rsp;
}

}  // namespace zelbench
