// Turns a Lumo login at the platform SDK into a game account: the platform
// login (or its stored record), then the safe login that trades the open id
// and access token for the game account number and its two keys. One 15 s
// time-out covers everything from the platform login's success to the
// safe-login reply. Reports to one login listener; main thread only.
#pragma once
#include <memory>
#include <string>

#include "BVPlatform/BVPlatform/BVPlatformDefine.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "client/Scene/AccessSdks/Belvo/TL/SafeLogin.h"

namespace zelframe {

class COpensslRSA;

class CTLLoginListener {
 public:
  virtual void notifyReset() = 0;
  virtual void notifyBelvoLoginCancel() = 0;
  virtual void notifyLoginBegin() = 0;
  virtual void notifyRequestUserInfo() = 0;
  virtual void notifyVerifyAccountSucc() = 0;
  // The text is engine text (GBK).
  virtual void notifyVerifyAccountFailed(const std::string& text) = 0;

 protected:
  ~CTLLoginListener() = default;
};

struct _RspAccountFromLumo {
  int result = 0;
  std::string resultstr;
  unsigned int uin = 0;
  std::string openid;
  std::string accesstoken;
  unsigned char skey[512] = {0};
  int skeylen = 0;
  unsigned char enckey[512] = {0};
  int enckeylen = 0;
  std::string randkey;
};

class CLumoLoginManager : public ZelNode, public belvo::BVPlatformObserver, public TAVVINetRequestListener {
 public:
  // The time-out of one attempt, from the platform login's success.
  static constexpr float kLoginTimeout = 15.0f;
  // Tokens expiring sooner than this count as expired (6 hours).
  static const long long kTokenMargin = 21600;
  // Room for one deciphered reply key.
  static const int kKeyRoom = 512;
  // What the game's packets can carry: the option is one length byte, and
  // the body cipher takes 16 key bytes.
  static const int kMaxSkeyLength = 255;
  static const int kMinEncKeyLength = 16;

  static CLumoLoginManager* sharedLoginManager();
  // Ends the singleton (program end, tests).
  static void destroy();

  void setLoginListnenr(CTLLoginListener* l) { m_listener = l; }
  void login(CTLLoginListener* l);
  void login_belvo(CTLLoginListener* l);
  void autoLogin(CTLLoginListener* l);
  bool autoLogin_belvo(CTLLoginListener* l);
  bool checkRecordValid();
  bool checkAccessTokenValid(bool checkExpiry);
  void logout();
  _RspAccountFromLumo* getAccountFromLumo() { return &m_account; }
  void saveLoginInfo();
  void cancelAllNetRequest();
  void procLoginFailed(const std::string& text, bool logout);
  void loginTimeOut(float dt);

  void NotifyEvent(int event, void* data) override;
  void OnLoginNotify(belvo::loginRet_& r) override;
  void OnShareNotify(belvo::ShareRet&) override {}
  void OnWakeupNotify(belvo::WakeupRet&) override {}

 private:
  CLumoLoginManager();
  ~CLumoLoginManager() override;

  void onPublicKey(const _DownloadPublicKey* key);
  void onSafeLoginReply(const std::string* text);
  void failReply(int result);
  // The key text of one reply key deciphered into `out` (kKeyRoom bytes);
  // its length, 0 when it does not decipher.
  int decipherKey(const std::string& text, unsigned char* out);

  _RspAccountFromLumo m_account;
  CTLLoginListener* m_listener = nullptr;
  std::unique_ptr<COpensslRSA> m_rsa;
};

}  // namespace zelframe
