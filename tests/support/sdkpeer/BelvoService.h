// The platform's web service on the SDK test peer: the three paths of the
// login service, each checking the signed URL (appid, version, timestamp,
// sig = md5(app key + timestamp), encode, in this order), the timestamp's
// skew and the JSON body's fields, and answering as scripted.
#pragma once
#include <json/value.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/sdkpeer/SdkPeer.h"

namespace zeltest {

class BelvoService {
 public:
  static constexpr const char* kLoginInfo = "/auth/getlogin_info/";
  static constexpr const char* kTavviFirstLogin = "/auth/tavvifirst_login/";
  static constexpr const char* kTavviExpiredLogin = "/auth/tavviexpired_login/";

  // What a path answers to a request that passes its checks.
  enum class Reply {
    Success,        // "msg" "success" with every field and every operation allowed
    MessageFail,    // "msg" "fail"
    Status500,      // status 500, no JSON
    Timeout,        // nothing for `timeoutDelayMs`, then success
    MissingFields,  // "msg" "success" and nothing else
    PartialFuncs,   // success, with "funcs" allowing "BVLoginLumo" only
  };

  struct Options {
    std::map<std::string, std::string> appKeys;  // app id -> app key
    long maxSkewSeconds = 300;
    std::function<long long()> now;  // seconds since 1970; the system clock when empty
    int timeoutDelayMs = 3000;
  };

  // One request as the service saw it.
  struct Seen {
    std::string path;
    std::vector<std::string> queryKeys;  // in the order sent
    std::string appid, timestamp, sig;
    bool signatureOk = false;
    bool skewOk = false;
    std::string problem;  // empty when every check passed
    Json::Value body;
    std::string raw;  // the body as sent
  };

  BelvoService(SdkPeer& peer, Options options);

  void script(const std::string& path, Reply reply);
  // The reply's JSON fields on success (pf, pfKey, regChannel, openid,
  // accessToken, refreshToken, expired, funcs) may be changed.
  Json::Value& successBody(const std::string& path);
  std::vector<Seen> seen() const;

  // The signature the service expects.
  static std::string signatureOf(const std::string& appKey, const std::string& timestamp);

 private:
  PeerReply serve(const PeerRequest& request);

  Options m_options;
  mutable std::mutex m_lock;
  std::map<std::string, Reply> m_replies;
  std::map<std::string, Json::Value> m_success;
  std::vector<Seen> m_seen;
};

}  // namespace zeltest
