// The purchases' replies, each handed to the one owner of its kind, as the
// local server routes their requests: 18088 (ShopGoodsBuy) by shop type,
// 18095 (CommonBuy) by buy type. A kind has one owner at a time: a second
// is refused (logged, naming both) while the first holds it, and a kind
// is given up when its owner's kit releases. A refused claim waits: the
// first still waiting takes the kind over when its owner goes (a screen
// made again before the old one's deferred deletion keeps its replies). A reply saying the login is
// no longer valid is handled once, before routing, whatever its kind; a
// reply of a kind no one owns is logged and dropped, its busy indicator
// closed. The router is the one listener of the two replies.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "client/Protocol/Messages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

template <typename M>
class KindRouter : public KitListener {
 public:
  using Reply = typename M::Reply;
  // Called with the reply of the owner's kind (never null, never the
  // expired-login code).
  using Handler = std::function<void(const Reply&)>;
  static constexpr int kNoKind = -1;

  // The one router of M, made on first use and kept for the process.
  static KindRouter& shared();

  // Gives `kind` to `owner` until `kit` releases; false, logged with both
  // names, when the kind has an owner: the claim then waits (until `kit`
  // releases) and is given the kind when the owners before it have gone.
  bool own(ScreenKit& kit, int kind, const std::string& owner, Handler handler);
  // The owner of `kind`, "" for none.
  std::string ownerOf(int kind) const;
  // The kind a reply names: its optional kind tag (18088: 0 when absent,
  // as the field reads; 18095: kNoKind when absent).
  static int kindOf(const Reply& reply);

  KindRouter(const KindRouter&) = delete;
  KindRouter& operator=(const KindRouter&) = delete;

 private:
  KindRouter();
  ~KindRouter() override = default;
  void disown(int kind, const ScreenKit* holder);
  void route(const Reply* reply);

  struct Owner {
    std::string name;
    const ScreenKit* holder;
    Handler handler;
  };
  ScreenKit m_kit;  // first: the router's listening, while a kind is owned
  std::map<int, Owner> m_owners;
  std::multimap<int, Owner> m_waiting;  // refused claims, in order a kind
};

// Every purchase by shop type: 0 and 1 the shop, 2 the inbox, 3 the
// ladder's prestige exchange, 4 the honour exchange.
using PurchaseRouter = KindRouter<msg::ShopGoodsBuy>;
// The common purchases by buy type: 0 military orders, 1 forage, 2 ladder
// attempts, all the main screen's.
using CommonBuyRouter = KindRouter<msg::CommonBuy>;

template <>
int KindRouter<msg::ShopGoodsBuy>::kindOf(const Reply& reply);
template <>
int KindRouter<msg::CommonBuy>::kindOf(const Reply& reply);
extern template class KindRouter<msg::ShopGoodsBuy>;
extern template class KindRouter<msg::CommonBuy>;

}  // namespace zelframe
