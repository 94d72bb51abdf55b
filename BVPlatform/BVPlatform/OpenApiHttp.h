// The platform's web service: after an authorisation it posts a JSON body
// to a signed URL ("Belvo_URL" + path + appid, version, timestamp, sig,
// encode) and turns the reply into the pf and pf key, the register
// channel, the permission row and, for Tavvi, the tokens themselves.
// Requests run asynchronously; replies are handled on the main thread.
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "BVPlatform/BVPlatform/BVPlatformDefine.h"
#include "compat/foundation/Value.h"

namespace belvo {

class OpenApiCommon {
 public:
  // base + path + "?appid=" + id + "&version=1.3.0.7i&timestamp=" + t +
  // "&sig=" + md5(key + t); none when the base, the app id or the key is
  // missing.
  static std::optional<std::string> createUrlByAction(const std::string& path, int platform);
  static std::optional<std::string> getBelvoServerUrlFromInfo();
  static std::optional<std::string> getAppKeyByPlatform(int platform);
  static std::optional<std::string> getAppIdByPlatform(int platform);
  // Info.plist text under the key; the Lumo app id when absent.
  static std::optional<std::string> getInfoValueWithKey(const std::string& key);
  static std::string md5HexDigest(const std::string& text);
};

class OpenApiHttp {
 public:
  enum Tag {
    kTagLumoLoginInfo = 6001,
    kTagTavviFirstLogin = 6002,
    kTagTavviExpiredLogin = 6003,
    kTagUpdatePfAndPfKey = 6005,
  };
  static constexpr const char* kPathLoginInfo = "/auth/getlogin_info/";
  static constexpr const char* kPathTavviFirstLogin = "/auth/tavvifirst_login/";
  static constexpr const char* kPathTavviExpiredLogin = "/auth/tavviexpired_login/";
  // Seconds of silence after which a request fails ("belvo.request_timeout_s").
  static constexpr double kTimeoutSeconds = 30;

  // One request in flight.
  struct Request;

  static OpenApiHttp* sharedInstance();

  // 6001 for a Lumo login just authorised: the login is stored (with its
  // pf and pf key) only once the service has answered it with success.
  void sendQueryLumoLoginInfo(const loginRet_& authorised);
  void sendQueryTAVVIFirstLoginInfoWithTAVVICode(const std::optional<std::string>& code);
  void sendQueryTAVVIExpiredLoginInfo();
  void sendUpdatePfAndPfKeyQuery();

  // "appid", "channel", "offerid", "platform" (with the suffix of the
  // login's platform `loginPlatform`), "os".
  void setCommonRequestInfoOnDict(fnd::Dictionary& dict, int platform, int loginPlatform);

  void requestStarted(const Request& request);
  void requestFinished(const Request& request);
  void requestFailed(const Request& request);

  void setLumoInfoWith(const std::string& data, const loginRet_& authorised);
  void setTavviInfoWith(const std::string& data, int flag);
  void updatePfPfkeyAndRegisiterChannel(const std::string& data);
  void setPermissionWithDict(const fnd::Value& funcs);
  void setRegisterChannelIdWithString(const std::optional<std::string>& channel);
  // Writes pf and pf key to the login table of the platform and to the
  // user defaults (the key enciphered); false when either is missing.
  bool setPlatform(int platform, const std::optional<std::string>& pf,
                   const std::optional<std::string>& pfKey);
  void faileNotifyWithPlatform(int platform, int flag);

  // Requests still waiting for their reply.
  size_t pendingCount() const { return m_pending.size(); }

 private:
  OpenApiHttp() = default;
  void start(int tag, const std::optional<std::string>& url, const fnd::Dictionary& body,
             const loginRet_& login);
  void failEarly(int tag);
  std::set<std::shared_ptr<Request>> m_pending;
  friend struct Request;
};

}  // namespace belvo
