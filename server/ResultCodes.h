// The result codes the local server answers with: the game's, written by
// the names the client reads them by (client/Protocol/ServerResult.h), and
// the one of its own below. The demo set's error-info rows
// (tools/demores/desc/tables/*.json) hold the texts the client toasts for
// them, each under the code of its case.
#pragma once
#include "client/Protocol/ServerResult.h"
#include "client/Protocol/Wallet.h"

namespace zeltest {
namespace results {

// Codes of this server's own, for refusals no code of the game names: above
// every band of the game's (0 to 110, 601 to 704, 900 to 1021) and the
// error table's VIP texts (2000 to 2010).
//
// A jewel for a beauty whose intimacy is full (the palace's client gives no
// jewel there, so the game names no refusal for it).
constexpr int kIntimacyFull = 3001;

// The code of a price the player holds too little of, by its currency (the
// wallet's kinds; honour and any other kind have no code of their own: the
// payment fails).
constexpr int shortOf(int currency) {
  switch (currency) {
    case GameSvrClientProto::wallet::kSilver: return GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_COIN;
    case GameSvrClientProto::wallet::kIngots: return GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT;
    case GameSvrClientProto::wallet::kForage: return GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_FORAGE;
    case GameSvrClientProto::wallet::kOrders: return GameSvrClientProto::E_SVR_RET_NO_ENOUGH_MILITARYORDERS;
    case GameSvrClientProto::wallet::kPrestige: return GameSvrClientProto::E_SVR_RET_POPULARITY_NOT_ENOUGH;
    default: return GameSvrClientProto::E_SVR_RET_SHOP_PAY_FAIL;
  }
}

}  // namespace results
}  // namespace zeltest
