// Requests of the equipment: upgrading pieces (from the equipment screen
// and the formation screen), evolving one with materials, composing one
// from fragments, and selling pieces.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/ShopSvrClientReqShop.h"

namespace zelframe {

namespace {

// nBatch of the upgrade request: one piece from the equipment screen, or
// a batch from the formation screen.
const int16_t kUpLevelSingle = 0;
const int16_t kUpLevelBatch = 1;

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;
using request::uin;

}  // namespace

void MsgEncoder::encodeEquipUpLevelMsg(int& equipId, int levels) {
  G::TEquipUpLevelReq req;
  req.iUin = uin();
  req.mapEquipUpLevel[equipId] = levels;
  req.nBatch = kUpLevelSingle;
  send<msg::EquipUpgrade>(req);
}

void MsgEncoder::encodeEquipUpLevelMsg(std::map<int, int>& upgrades) {
  G::TEquipUpLevelReq req;
  req.iUin = uin();
  req.mapEquipUpLevel = upgrades;
  req.nBatch = kUpLevelBatch;
  send<msg::EquipUpgrade>(req);
}

void MsgEncoder::encodeEquipEvolutionMsg(int& equipId, std::vector<int>& materials) {
  G::TEquipEvolutionReq req;
  req.iUin = uin();
  req.iDstEquipID = equipId;
  req.vecCostEquipID = materials;
  send<msg::EquipEvolution>(req);
}

void MsgEncoder::encodeEquipDebirsComposeMsg(int debrisId) {
  G::TEquipDebrisComposeReq req;
  req.iUin = uin();
  req.iDebrisID = debrisId;
  send<msg::EquipDebrisCompose>(req);
}

void MsgEncoder::encodeShopEquipSellReq(std::vector<int>& equipIds) {
  S::TShopEquipSellReq req;
  req.iUin = uin();
  req.vecEquipID = equipIds;
  send<msg::EquipSell>(req);
}

}  // namespace zelframe
