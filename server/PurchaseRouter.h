// The purchases of a run, each answered by the one service that owns its
// kind: 18088 (ShopGoodsBuy) by shop type, 18095 (CommonBuy) by buy type.
// A kind has one owner: a second is refused, named in the server's
// registration errors, and fails its start. A kind no service owns is
// answered with the request's own figures and result 0, changing nothing.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"

namespace zeltest {

template <typename M>
class KindRouter {
 public:
  using Request = typename M::Request;
  using Reply = typename M::Reply;
  using Player = GameSvrClientProto::TGameLoginUserInfo;
  using Rule = std::function<Reply(const Request&, Player&)>;

  KindRouter() = default;
  KindRouter(const KindRouter&) = delete;
  KindRouter& operator=(const KindRouter&) = delete;

  // Gives `kind` to `owner`; false, naming both, when it has one.
  bool own(int kind, const std::string& owner, Rule rule) {
    auto found = m_rules.find(kind);
    if (found != m_rules.end()) {
      refuse(std::string(M::kName) + " kind " + std::to_string(kind) + " is owned by " + found->second.first +
             " and " + owner);
      return false;
    }
    m_rules.emplace(kind, std::make_pair(owner, std::move(rule)));
    return true;
  }
  // Serves M on `server` over `world` from now on (the kinds owned before
  // and after); the router must outlive the run.
  bool install(GameTestServer& server, PlayerWorld* world) {
    m_server = &server;
    for (const std::string& e : m_errors) server.refuseRegistration(e);
    m_errors.clear();
    PlayerServices services(server, world);
    return services.serve<M>([this](const Request& req, Player& u) { return answer(req, u); });
  }
  // The owner of the request's kind answers it.
  Reply answer(const Request& req, Player& u) const {
    auto found = m_rules.find(req.iBuyType);
    if (found != m_rules.end()) return found->second.second(req, u);
    return unowned(req, u);
  }
  // The owner of `kind`, "" for none.
  std::string ownerOf(int kind) const {
    auto found = m_rules.find(kind);
    return found == m_rules.end() ? std::string() : found->second.first;
  }

 private:
  static Reply unowned(const Request& req, const Player& u);
  void refuse(const std::string& why) {
    if (m_server)
      m_server->refuseRegistration(why);
    else
      m_errors.push_back(why);
  }

  std::map<int, std::pair<std::string, Rule>> m_rules;
  GameTestServer* m_server = nullptr;
  std::vector<std::string> m_errors;
};

// Every purchase, by shop type.
using PurchaseRouter = KindRouter<msg::ShopGoodsBuy>;
// The common purchases (forage, orders, ladder attempts), by buy type.
using CommonBuyRouter = KindRouter<msg::CommonBuy>;

template <>
inline ShopSvrClientProto::TBuyShopGoodsRsp PurchaseRouter::unowned(const Request& req, const Player& u) {
  ShopSvrClientProto::TBuyShopGoodsRsp rsp;
  rsp.iUin = u.iUin;
  rsp.iMallID = req.iMallID;
  rsp.iNum = req.iNum;
  rsp.iBuyType = req.iBuyType;
  return rsp;
}

template <>
inline ShopSvrClientProto::TCommonBuyRsp CommonBuyRouter::unowned(const Request& req, const Player&) {
  ShopSvrClientProto::TCommonBuyRsp rsp;
  rsp.iBuyType = req.iBuyType;
  rsp.stItem.iItemID = req.iGoodsID;
  return rsp;
}

}  // namespace zeltest
