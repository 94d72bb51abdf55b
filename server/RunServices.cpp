#include "server/RunServices.h"

#include "server/GameTestServer.h"
#include "server/RunServiceList.h"

namespace zeltest {

const char* const RunServices::kDefaultFight = "basic";

#define ZEL_DECLARE_RUN_SERVICE(Name) RunServiceEntry runServiceEntry##Name();
ZEL_RUN_SERVICE_LIST(ZEL_DECLARE_RUN_SERVICE)
#undef ZEL_DECLARE_RUN_SERVICE

namespace {

const std::vector<RunServiceEntry>& runServiceEntries() {
#define ZEL_RUN_SERVICE_ENTRY(Name) runServiceEntry##Name(),
  static const std::vector<RunServiceEntry> kEntries = {ZEL_RUN_SERVICE_LIST(ZEL_RUN_SERVICE_ENTRY)};
#undef ZEL_RUN_SERVICE_ENTRY
  return kEntries;
}

GameSvrClientProto::TUserLoginRsp loginOf(const GameSvrClientProto::TGameLoginUserInfo& player) {
  GameSvrClientProto::TUserLoginRsp rsp;
  rsp.stUserInfo = player;
  return rsp;
}

}  // namespace

RunServices::RunServices(const GameSvrClientProto::TUserLoginRsp& player, const LoginService::Options& login)
    : m_world(player), m_friendBook(std::make_shared<FriendBook>()), m_loginOptions(login) {
  m_world.setLogins(kLoginsBeforeRun);
  for (const RunServiceEntry& e : runServiceEntries()) {
    m_services.emplace_back(e.make(*this), &e);
    m_byType[e.type] = m_services.back().first.get();
  }
}

RunServices::RunServices(const GameSvrClientProto::TUserLoginRsp& player, const LoginService::Options& login,
                         const RunPart& part)
    : m_world(player),
      m_friendBook(part.friends() ? part.friends() : std::make_shared<FriendBook>()),
      m_loginOptions(login) {
  m_world.setLogins(kLoginsBeforeRun);
  for (const auto& pick : part.picks()) {
    bool listed = false;
    for (const RunServiceEntry& e : runServiceEntries()) listed = listed || e.type == pick.first;
    if (!listed) throw std::invalid_argument(std::string("not a service of the run: ") + pick.first.name());
  }
  for (const RunServiceEntry& e : runServiceEntries()) {
    const RunPart::Make* make = part.find(e.type);
    if (!make) continue;
    m_services.emplace_back(*make ? (*make)(*this) : e.make(*this), &e);
    m_byType[e.type] = m_services.back().first.get();
  }
}

RunServices::RunServices(const GameSvrClientProto::TUserLoginRsp& player, const RunPart& part)
    : RunServices(player, LoginService::Options(), part) {}

RunServices::RunServices(const GameSvrClientProto::TGameLoginUserInfo& player, const RunPart& part)
    : RunServices(loginOf(player), LoginService::Options(), part) {}

RunServices::~RunServices() {
  // The later made go first: they may hold the earlier.
  while (!m_services.empty()) m_services.pop_back();
}

bool RunServices::install(GameTestServer& server, const std::string& fight, std::string* error) {
  m_server = &server;
  m_fight = fight;
  m_error = error;
  for (auto& service : m_services)
    if (!service.second->install(service.first.get(), *this)) return false;
  // Every purchase by the owner of its kind.
  m_purchases.install(server, &m_world);
  m_commonBuys.install(server, &m_world);
  return true;
}

}  // namespace zeltest
