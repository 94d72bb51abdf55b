// The Lumo open platform and the platform SDK's web service as the local
// server plays them for its development accounts: the authorise page that
// redirects with the account's tokens, "m_me" that names the token's open
// id, the remote policy, and the platform's login service that checks the
// signed URL of the app ids it knows. The safe-login service then accepts
// exactly the tokens issued here.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "server/SafeLoginService.h"

namespace zeltest {

struct DevServiceReply {
  int status = 0;  // 0: not a path of these services
  std::string type = "application/json";
  std::string body;
  std::string extraHead;  // whole header lines
};

class DevAccountServices {
 public:
  static const char* const kAuthorisePath;      // "/oauth2.0/m_authorize"
  static const char* const kMePath;             // "/oauth2.0/m_me"
  static const char* const kPolicyPath;         // "/lumoconnectopen/openapi/policy_conf"
  static const char* const kPlatformLoginPath;  // "/auth/getlogin_info/"
  // Lifetime of the issued tokens (90 days), as the Lumo service says it.
  static const long kTokenLifetime = 7776000;

  // `appKeys`: app id -> app key of the signed platform URLs.
  DevAccountServices(std::vector<SafeLoginAccount> accounts, std::map<std::string, std::string> appKeys);

  // The pay token issued with an account's access token.
  static std::string payTokenOf(const SafeLoginAccount& a) { return "PAY-" + a.accessToken; }

  DevServiceReply answer(const std::string& method, const std::string& target, const std::string& body) const;

  // Percent-decoding of one query value ("+" as a blank).
  static std::string unescape(const std::string& text);
  // The value of `name` in the query of `target`, decoded.
  static std::string queryValue(const std::string& target, const std::string& name);

 private:
  DevServiceReply platformLogin(const std::string& target, const std::string& body) const;

  std::vector<SafeLoginAccount> m_accounts;
  std::map<std::string, std::string> m_appKeys;
};

}  // namespace zeltest
