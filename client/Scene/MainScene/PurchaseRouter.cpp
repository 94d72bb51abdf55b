#include "client/Scene/MainScene/PurchaseRouter.h"

#include "base/util/zelLog.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

const char* const kRouterLogTag = "purchases";
// The optional buy type of 18095.
const int kBuyTypeTag = 5;

}  // namespace

template <typename M>
KindRouter<M>& KindRouter<M>::shared() {
  // Kept for the process: controllers give their kinds up from their own
  // destructors, whenever those run.
  static KindRouter* router = new KindRouter();
  return *router;
}

template <typename M>
bool KindRouter<M>::own(ScreenKit& kit, int kind, const std::string& owner, Handler handler) {
  const ScreenKit* holder = &kit;
  kit.onRelease([kind, holder] { shared().disown(kind, holder); });
  auto found = m_owners.find(kind);
  if (found != m_owners.end()) {
    log(kRouterLogTag, "reply %d: kind %d is owned by %s; %s is refused and waits", M::kId, kind,
        found->second.name.c_str(), owner.c_str());
    m_waiting.emplace(kind, Owner{owner, holder, std::move(handler)});
    return false;
  }
  // Every M is taken while a kind is owned: handled once here (expired
  // login), by its owner, or dropped.
  if (m_owners.empty()) m_kit.onReply<M>(this, [this](const Reply* reply) { route(reply); });
  m_owners.emplace(kind, Owner{owner, holder, std::move(handler)});
  return true;
}

template <typename M>
void KindRouter<M>::disown(int kind, const ScreenKit* holder) {
  auto range = m_waiting.equal_range(kind);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second.holder == holder) {
      m_waiting.erase(it);
      return;
    }
  auto found = m_owners.find(kind);
  if (found == m_owners.end() || found->second.holder != holder) return;
  m_owners.erase(found);
  // The first claim still waiting takes the kind over.
  auto next = m_waiting.find(kind);
  if (next != m_waiting.end()) {
    log(kRouterLogTag, "reply %d: kind %d passes to %s", M::kId, kind, next->second.name.c_str());
    m_owners.emplace(kind, std::move(next->second));
    m_waiting.erase(next);
    return;
  }
  if (m_owners.empty()) m_kit.releaseAll();
}

template <typename M>
std::string KindRouter<M>::ownerOf(int kind) const {
  auto found = m_owners.find(kind);
  return found == m_owners.end() ? std::string() : found->second.name;
}

template <>
int KindRouter<msg::ShopGoodsBuy>::kindOf(const Reply& reply) {
  // Absent, the optional shop type reads as 0: an ordinary good.
  return reply.iBuyType;
}

template <>
int KindRouter<msg::CommonBuy>::kindOf(const Reply& reply) {
  return reply.received(kBuyTypeTag) ? reply.iBuyType : kNoKind;
}

template <typename M>
KindRouter<M>::KindRouter() : KitListener(m_kit) {}

template <typename M>
void KindRouter<M>::route(const Reply* reply) {
  if (!reply) {
    log(kRouterLogTag, "reply %d without its structure dropped", M::kId);
    WaitingAnimation::notifyDispose();
    return;
  }
  // Once, whoever asked: every owner would otherwise end the login again.
  if (reply->iReturn == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
    return;
  }
  const int kind = kindOf(*reply);
  auto found = m_owners.find(kind);
  if (found == m_owners.end()) {
    log(kRouterLogTag, "reply %d of kind %d dropped: no screen owns the kind", M::kId, kind);
    WaitingAnimation::notifyDispose();
    return;
  }
  // A copy: the handler may close the screen that owns the kind.
  const Handler handler = found->second.handler;
  handler(*reply);
}

template class KindRouter<msg::ShopGoodsBuy>;
template class KindRouter<msg::CommonBuy>;

}  // namespace zelframe
