#include "server/LoginService.h"

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/WyzStream.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"
#include "server/WireText.h"

namespace zeltest {

namespace {
namespace G = GameSvrClientProto;
}  // namespace

LoginService::LoginService(const Options& options) : m_options(options) {}

LoginService::LoginService(const Options& options, PlayerWorld& world)
    : m_options(options), m_world(&world) {}

std::vector<std::string> LoginService::createdNames() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_names;
}

void LoginService::setActivityPageBase(const std::string& base) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_options.activityPageBase = base;
}

G::TUserLoginRsp LoginService::loginReply(uint32_t uin) {
  G::TUserLoginRsp rsp = m_world ? m_world->login() : m_options.player;
  rsp.stUserInfo.iUin = uin;
  // The popularity the client's lord reads as its prestige is the prestige
  // the lord holds: one count.
  rsp.stUserInfo.iParam30 = static_cast<int>(rsp.stUserInfo.iPrestigeCount);
  rsp.iReturn = m_options.loginReturn;
  if (m_options.keyLifetime > 0) rsp.stUserInfo.iParam31 = m_options.keyLifetime;
  std::lock_guard<std::mutex> guard(m_lock);
  const std::string host = kActivityPageHost;
  if (!m_options.activityPageBase.empty()) {
    for (G::TActivityMsg& a : rsp.stUserInfo.vecActivityMsg) {
      const size_t at = a.sExpand.find(host);
      if (at != std::string::npos) a.sExpand.replace(at, host.size(), m_options.activityPageBase);
    }
  }
  if (m_options.newAccount && !m_created.count(uin) && rsp.iReturn == 0) {
    // No lord yet: the name lists to choose from, and nothing else.
    G::TUserLoginRsp fresh;
    fresh.stUserInfo.iUin = uin;
    fresh.stUserInfo.iLevel = 1;
    for (const std::string& n : m_options.maleNames) fresh.stUserInfo.vecMChoosedName.push_back(wireText(n));
    for (const std::string& n : m_options.femaleNames)
      fresh.stUserInfo.vecFChoosedName.push_back(wireText(n));
    fresh.iReturn = G::E_SVR_RET_LOGIN_NEED_INIT_ACCOUNT_NAME;
    return fresh;
  }
  return rsp;
}

G::TCustomHeroInitRsp LoginService::createLord(uint32_t uin, const G::TCustomHeroInitReq& req) {
  G::TCustomHeroInitRsp rsp;
  std::lock_guard<std::mutex> guard(m_lock);
  const std::string utf8 = ZAduzev::G_CodeConverter::toUtf8(req.sName);
  if (m_options.takenNames.count(utf8) || m_options.takenNames.count(req.sName)) {
    rsp.iReturn = G::E_SVR_RET_NAME_EXISTS;
    return rsp;
  }
  m_created.insert(uin);
  m_names.push_back(utf8);
  const G::TGameLoginUserInfo player = m_world ? m_world->player() : m_options.player.stUserInfo;
  rsp.stCustomHeroInfo = player.stCustomHeroInfo;
  rsp.stCustomHeroInfo.iIconID = req.iIconID;
  rsp.stCustomHeroInfo.iSex = req.iSex;
  rsp.vecGameHerosInfo = player.vecGameHerosInfo;
  rsp.vecItemInfo = player.vecItemInfo;
  rsp.vecUserBattle = player.vecUserBattle;
  rsp.sName = req.sName;
  // Later logins of the account bring its lord under the chosen name.
  m_options.player.stUserInfo.sName = req.sName;
  if (m_world)
    m_world->change([&req](G::TGameLoginUserInfo& u) {
      u.sName = req.sName;
      u.stCustomHeroInfo.iIconID = req.iIconID;
      u.stCustomHeroInfo.iSex = req.iSex;
    });
  rsp.iReturn = 0;
  return rsp;
}

std::optional<msg::GameLogin::Reply> LoginService::login(const msg::GameLogin::Request&,
                                                         const GamePacket& p) {
  if (m_options.silent) return std::nullopt;
  return loginReply(p.uin);
}

msg::LordCreation::Reply LoginService::lordCreation(const msg::LordCreation::Request& lord,
                                                    const GamePacket& p) {
  return createLord(p.uin, lord);
}

void LoginService::install(GameTestServer& server) {
  // The account is the packet's; the player the login's own.
  ServiceRules rules(server, nullptr, this);
  rules.serve<msg::GameLogin>(&LoginService::login);
  rules.serve<msg::LordCreation>(&LoginService::lordCreation);
}

LoginService::LoginService(RunServices& run) : LoginService(run.loginOptions(), run.world()) {}

ZEL_RUN_SERVICE(LoginService)

}  // namespace zeltest
