// The network half of the safe login: the service's public key (downloaded
// or the cached file) and the request that trades the enciphered account
// fields for the game account. Both are polled by the login pump and report
// to one listener by event number.
#pragma once
#include <atomic>
#include <memory>
#include <cstdint>
#include <string>

#include "ZEL_Framework/framework/http/CHttpDownloadListener.h"

namespace zelframe {

class CHttpTransfer;

// Settings of the login header, with defaults of no deployment.
namespace SafeLoginSettings {
std::string lumoAppId();     // "safelogin.lumo_appid"
std::string gameId();        // "safelogin.game_id", the game's id at the service
std::string lumoKeyUrl();    // "safelogin.lumo_pubkey_url"
std::string tavviKeyUrl();   // "safelogin.tavvi_pubkey_url"
std::string lumoLoginUrl();  // "safelogin.lumo_url"
std::string refererBase();   // "safelogin.referer_base", ends in "/client/"
// "safelogin.pubkey_sha256": SHA-256 of the key's PKCS#1 DER form, hex.
std::string keyPin();
// "safelogin.max_reply_bytes": the most reply body bytes taken, 2 MiB.
uint64_t maxReplyBytes();
}  // namespace SafeLoginSettings

// Fixed numbers of the request.
const int kSafeLoginClientType = 64;
const int kSafeLoginAccountType = 0;
const int kSafeLoginPlatType = 0;
const int kSafeLoginSystemVersion = 917;
// The body buffer of the service; a longer body is refused, not cut.
const int kSafeLoginBodyRoom = 2048;

enum E_PNP_HTTP_REQ_TYPE {
  E_PNP_LUMO_PUBKEY = 0,
  E_PNP_SAFELOGIN_RAW = 2,
  E_PNP_TAVVI_PUBKEY = 3,
  E_PNP_SAFELOGIN_PARSED = 4,
};

// Events of the login requests.
enum {
  kEventTavviPubKey = 1,
  kEventSafeLoginParsed = 2,
  kEventLumoPubKey = 7,
  kEventSafeLoginRaw = 9,
};

class TAVVINetRequestListener {
 public:
  virtual void NotifyEvent(int event, void* data) = 0;

 protected:
  ~TAVVINetRequestListener() = default;
};

struct _DownloadPublicKey {
  std::string path;
  int error = 0;
};

struct _DownloadAccountResp {
  int result = -1;
  std::string resultstr;  // "操作失败" (UTF-8) at first
  unsigned int uin = 0;
  unsigned int myuin = 0;
  std::string skeyText;
  std::string enckey;
  std::string openid;
  int skeylen = 0;
  int enckeylen = 0;
  unsigned char skey[512] = {0};
  int skeyLength = 0;
  std::string decipherKey;
  _DownloadAccountResp();
};

class CDownloadPubKey : public CHttpDownloadListener {
 public:
  static CDownloadPubKey* shareDownloadPubKey();

  void setListener(TAVVINetRequestListener* l) { m_listener = l; }
  void requestPubKeyCgi(E_PNP_HTTP_REQ_TYPE type);
  void handle();
  const _DownloadPublicKey& keyFile() const { return m_key; }

  void onStarted(CHttpDownloadTransfer*, CHttpDownloadTask*) override {}
  void onRecving(CHttpDownloadTransfer*, CHttpDownloadTask*) override {}
  void onFinished(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) override;
  void onError(CHttpDownloadTransfer*, CHttpDownloadTask*, eDownloadError) override {}

  // Tests: back to the state of a fresh process (the path follows the data
  // root of the moment).
  void resetForTesting();

 private:
  CDownloadPubKey();

  _DownloadPublicKey m_key;
  TAVVINetRequestListener* m_listener = nullptr;
  std::atomic<bool> m_finished{false};
  E_PNP_HTTP_REQ_TYPE m_type = E_PNP_TAVVI_PUBKEY;
};

class CDownloadSkey {
 public:
  static CDownloadSkey* shareDownloadSkey();
  virtual ~CDownloadSkey();

  void setListener(TAVVINetRequestListener* l) { m_listener = l; }
  // a1, a2, a3: the enciphered open id, access token and random key, each
  // Base64. False (nothing sent) when the body does not fit its buffer.
  bool requestLumoSafeLogin(const char* a1, const char* a2, const char* a3);
  void handle();
  void cancelRequest();
  void parseJson(const char* body, int length);
  bool isRunning() const { return m_transfer != nullptr; }

  // The pieces of the request as they are sent.
  static std::string makeBody(const char* a1, const char* a2, const char* a3);
  static std::string makeCookie(const char* a1, const char* a2);
  static std::string makeReferer();

 private:
  CDownloadSkey() = default;

  _DownloadAccountResp m_resp;
  std::unique_ptr<CHttpTransfer> m_transfer;
  TAVVINetRequestListener* m_listener = nullptr;
  E_PNP_HTTP_REQ_TYPE m_type = E_PNP_SAFELOGIN_PARSED;
};

// Logs once per kind when a service URL is not https.
void noteClearServiceUrl(const char* what, const std::string& url);

}  // namespace zelframe
