#include "server/DevAccountServices.h"

#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/util/CMD5.h"
#include "base/util/TextCodec.h"

namespace zeltest {

namespace devservices {

std::string written(const Json::Value& v) {
  Json::StreamWriterBuilder b;
  b["indentation"] = "";
  return Json::writeString(b, v);
}

DevServiceReply json(int status, const Json::Value& v) {
  DevServiceReply r;
  r.status = status;
  r.body = written(v);
  return r;
}

DevServiceReply refusal(int status, const char* why) {
  Json::Value v;
  v["msg"] = why;
  return json(status, v);
}

std::string md5Hex(const std::string& text) {
  unsigned char digest[16];
  zelframe::CMD5().MessageDigest(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()),
                                 digest);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : digest) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

}  // namespace devservices

const char* const DevAccountServices::kAuthorisePath = "/oauth2.0/m_authorize";
const char* const DevAccountServices::kMePath = "/oauth2.0/m_me";
const char* const DevAccountServices::kPolicyPath = "/lumoconnectopen/openapi/policy_conf";
const char* const DevAccountServices::kPlatformLoginPath = "/auth/getlogin_info/";

DevAccountServices::DevAccountServices(std::vector<SafeLoginAccount> accounts,
                                       std::map<std::string, std::string> appKeys)
    : m_accounts(std::move(accounts)), m_appKeys(std::move(appKeys)) {}

std::string DevAccountServices::unescape(const std::string& text) {
  zelframe::PercentRules form;
  form.plusIsSpace = true;
  form.keepBadEscapes = true;
  return zelframe::percentDecode(text, form).value_or(text);
}

std::string DevAccountServices::queryValue(const std::string& target, const std::string& name) {
  size_t q = target.find('?');
  if (q == std::string::npos) return std::string();
  std::string query = target.substr(q + 1);
  size_t at = 0;
  while (at <= query.size()) {
    size_t amp = query.find('&', at);
    std::string pair = query.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
    size_t eq = pair.find('=');
    if (unescape(pair.substr(0, eq)) == name)
      return eq == std::string::npos ? std::string() : unescape(pair.substr(eq + 1));
    if (amp == std::string::npos) break;
    at = amp + 1;
  }
  return std::string();
}

DevServiceReply DevAccountServices::answer(const std::string& method, const std::string& target,
                                           const std::string& body) const {
  const std::string path = target.substr(0, target.find('?'));
  if (path == kAuthorisePath && method == "GET") {
    // The development account signs in at once: straight to the callback.
    DevServiceReply r;
    r.status = 302;
    r.type = "text/plain";
    if (m_accounts.empty()) return devservices::refusal(404, "no account");
    const SafeLoginAccount& a = m_accounts.front();
    r.extraHead = "Location: " + queryValue(target, "redirect_uri") + "#access_token=" + a.accessToken +
                  "&openid=" + a.openId + "&pay_token=" + payTokenOf(a) +
                  "&expires_in=" + std::to_string(kTokenLifetime) + "&state=" + queryValue(target, "state") +
                  "\r\n";
    return r;
  }
  if (path == kMePath && method == "GET") {
    const std::string token = queryValue(target, "access_token");
    for (const SafeLoginAccount& a : m_accounts) {
      if (a.accessToken == token) {
        Json::Value v;
        v["client_id"] = queryValue(target, "oauth_consumer_key");
        v["openid"] = a.openId;
        return devservices::json(200, v);
      }
    }
    Json::Value v;
    v["error_code"] = 100016;
    v["error_msg"] = "unknown token";
    return devservices::json(200, v);
  }
  if (path == kPolicyPath) {
    Json::Value v;
    v["ret"] = 0;
    return devservices::json(200, v);
  }
  if (path == kPlatformLoginPath && method == "POST") return platformLogin(target, body);
  return DevServiceReply();
}

DevServiceReply DevAccountServices::platformLogin(const std::string& target, const std::string& body) const {
  const std::string appid = queryValue(target, "appid");
  const std::string stamp = queryValue(target, "timestamp");
  auto key = m_appKeys.find(appid);
  if (key == m_appKeys.end() || stamp.empty() ||
      queryValue(target, "sig") != devservices::md5Hex(key->second + stamp))
    return devservices::refusal(403, "bad signature");
  Json::Value in;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errors;
  if (!reader->parse(body.data(), body.data() + body.size(), &in, &errors) || !in.isObject() ||
      !in["userid"].isString() || !in["accessToken"].isString())
    return devservices::refusal(400, "no JSON body");
  for (const SafeLoginAccount& a : m_accounts) {
    if (a.openId == in["userid"].asString() && payTokenOf(a) == in["accessToken"].asString()) {
      Json::Value v, funcs;
      for (const char* op : {"BVLoginLumo", "BVLoginTAVVI", "BVSendToLumo", "BVSendToTavvi",
                             "BVSendToTavviWithPhoto", "BVRefreshTAVVIToken"})
        funcs[op] = 1;
      v["msg"] = "success";
      v["pf"] = "desktop_m_lumo-dev";
      v["pfKey"] = "dev-pf-key-" + std::to_string(a.uin);
      v["regChannel"] = "10086";
      v["funcs"] = funcs;
      return devservices::json(200, v);
    }
  }
  return devservices::refusal(200, "fail");
}

}  // namespace zeltest
