// The one place that answers for the current account, whichever service
// the player logged in through: the Tavvi account when the game was started
// for the Tavvi chat service, the Lumo login manager's record otherwise.
// Every answer is a copy.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/Scene/AccessSdks/Belvo/TL/SafeLogin.h"
#include "client/Scene/Util/CommEvent.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

class CTLAccount {
 public:
  static CTLAccount* shareTLAccount();
  virtual ~CTLAccount() = default;

  std::string getOpenId();
  std::string getAccessToke();
  // The stored platform login's pay token (none on the Tavvi path).
  std::string getPayToken();
  uint64_t getUin();
  std::vector<unsigned char> getSkey();
  std::vector<unsigned char> getEncKey();
  bool checkLoginRecordValid();
  bool checkAccessTokenValid(bool checkExpiry);
  std::string getAppID();

  // Makes the facade the login tickets' account source.
  static void installAsTicketsSource();
};

// A Tavvi token result, as a token request would report it.
struct TavviTokenResult {
  std::string accessToken;
  int expiresIn = 0;  // seconds
  std::string refreshToken;
  std::string openId;
  int errCode = 0;  // 0: success
};

class CTAVVIAccount : public TAVVINetRequestListener, public CommEvent {
 public:
  static const char* const LOAD_TOKEN_SUCCESS;  // "load_token_success"
  static const char* const LOAD_TOKEN_ERROR;    // "load_token_error"
  // The refresh token's validity (8 days), and how much earlier than its
  // lifetime an access token is taken as ended (200 s).
  static const long long kRefreshTokenLifeMs = 691200000LL;
  static const long long kAccessTokenEarlyMs = 200000LL;

  static CTAVVIAccount* shareTAVVIAccount();
  ~CTAVVIAccount() override;

  std::string getOpenId() const { return m_openId; }
  int getUin() const { return m_uin; }
  std::vector<unsigned char> getSkey() const { return m_skey; }
  const std::string& accessToken() const { return m_accessToken; }
  const std::string& refreshToken() const { return m_refreshToken; }
  void setForwardListener(TAVVINetRequestListener* l) { m_forward = l; }

  void NotifyEvent(int event, void* data) override;

 private:
  CTAVVIAccount() = default;

  int m_uin = 0;
  std::string m_openId;
  std::string m_accessToken;
  std::string m_refreshToken;
  std::vector<unsigned char> m_skey;
  TAVVINetRequestListener* m_forward = nullptr;
};

}  // namespace zelframe
