#include "client/Scene/AccessSdks/Belvo/TL/CTLAccount.h"

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/AccessSdks/Belvo/TL/CRememberLoginInfoManager.h"
#include "client/Scene/AccessSdks/Belvo/TL/Lumo/CLumoLoginManager.h"

namespace zelframe {

namespace tlaccount {

bool fromTavvi() {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  return sys && sys->isAppStartFromTavvi();
}

_RspAccountFromLumo& lumo() { return *CLumoLoginManager::sharedLoginManager()->getAccountFromLumo(); }

std::vector<unsigned char> firstBytes(const unsigned char* bytes, int length, int room) {
  if (length <= 0) return {};
  if (length > room) length = room;
  return std::vector<unsigned char>(bytes, bytes + length);
}

// The tickets' questions, answered by the facade and the platform SDK.
class TicketsSource : public TicketsAccountSource {
 public:
  std::string getOpenId() override { return CTLAccount::shareTLAccount()->getOpenId(); }
  std::string getAccessToke() override { return CTLAccount::shareTLAccount()->getAccessToke(); }
  std::string getPayToken() override { return CTLAccount::shareTLAccount()->getPayToken(); }
  std::string getPf() override { return belvo::BVPlatform::GetInstance()->BVGetPf(); }
  std::string getPfKey() override { return belvo::BVPlatform::GetInstance()->BVGetPfKey(); }
};

}  // namespace tlaccount

CTLAccount* CTLAccount::shareTLAccount() {
  static CTLAccount instance;
  return &instance;
}

void CTLAccount::installAsTicketsSource() {
  static tlaccount::TicketsSource source;
  TicketsProtocol::getInstance()->setAccountSource(&source);
}

std::string CTLAccount::getOpenId() {
  if (tlaccount::fromTavvi()) return CTAVVIAccount::shareTAVVIAccount()->getOpenId();
  return tlaccount::lumo().openid;
}

std::string CTLAccount::getAccessToke() {
  // The Tavvi branch answers with the open id, as the Tavvi account offers
  // no access token of its own; nothing takes that branch.
  if (tlaccount::fromTavvi()) return CTAVVIAccount::shareTAVVIAccount()->getOpenId();
  return tlaccount::lumo().accesstoken;
}

std::string CTLAccount::getPayToken() {
  if (tlaccount::fromTavvi()) return std::string();
  belvo::loginRet_ r;
  belvo::BVPlatform::GetInstance()->BVGetLoginRecord(r);
  for (const belvo::TokenRet& t : r.token) {
    if (t.type == belvo::eToken_Lumo_Pay) return t.value;
  }
  return std::string();
}

uint64_t CTLAccount::getUin() {
  if (tlaccount::fromTavvi()) return static_cast<uint32_t>(CTAVVIAccount::shareTAVVIAccount()->getUin());
  return tlaccount::lumo().uin;
}

std::vector<unsigned char> CTLAccount::getSkey() {
  if (tlaccount::fromTavvi()) return CTAVVIAccount::shareTAVVIAccount()->getSkey();
  _RspAccountFromLumo& a = tlaccount::lumo();
  return tlaccount::firstBytes(a.skey, a.skeylen, int(sizeof a.skey));
}

std::vector<unsigned char> CTLAccount::getEncKey() {
  if (tlaccount::fromTavvi()) return {};
  _RspAccountFromLumo& a = tlaccount::lumo();
  return tlaccount::firstBytes(a.enckey, a.enckeylen, int(sizeof a.enckey));
}

bool CTLAccount::checkLoginRecordValid() {
  if (tlaccount::fromTavvi()) return false;
  return CLumoLoginManager::sharedLoginManager()->checkRecordValid();
}

bool CTLAccount::checkAccessTokenValid(bool checkExpiry) {
  if (tlaccount::fromTavvi()) return false;
  return CLumoLoginManager::sharedLoginManager()->checkAccessTokenValid(checkExpiry);
}

std::string CTLAccount::getAppID() {
  if (tlaccount::fromTavvi()) return std::string();
  return SafeLoginSettings::lumoAppId();
}

const char* const CTAVVIAccount::LOAD_TOKEN_SUCCESS = "load_token_success";
const char* const CTAVVIAccount::LOAD_TOKEN_ERROR = "load_token_error";

CTAVVIAccount* CTAVVIAccount::shareTAVVIAccount() {
  static CTAVVIAccount instance;
  return &instance;
}

CTAVVIAccount::~CTAVVIAccount() {
  m_openId.clear();
  m_accessToken.clear();
  m_refreshToken.clear();
  m_skey.clear();
}

void CTAVVIAccount::NotifyEvent(int event, void* data) {
  if (event != 0 || !data) return;
  TavviTokenResult* r = static_cast<TavviTokenResult*>(data);
  if (r->errCode != 0) {
    std::string empty;
    if (m_forward) m_forward->NotifyEvent(1, &empty);
    trigger(LOAD_TOKEN_ERROR, &empty);
    return;
  }
  const long long now = static_cast<long long>(zelGetCurTime());
  CRememberLoginInfoManager::shareRLoginInfoManager()->saveTAVVILoginInfo(
      r->openId, r->accessToken,
      static_cast<unsigned long long>(now + r->expiresIn * 1000LL - kAccessTokenEarlyMs), r->refreshToken,
      static_cast<unsigned long long>(now + kRefreshTokenLifeMs));
  m_accessToken = r->accessToken;
  m_openId = r->openId;
  m_refreshToken = r->refreshToken;
  if (m_forward) m_forward->NotifyEvent(0, r);
  trigger(LOAD_TOKEN_SUCCESS, r);
}

}  // namespace zelframe
