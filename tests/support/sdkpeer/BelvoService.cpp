#include "support/sdkpeer/BelvoService.h"

#include <json/writer.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zeltest {

namespace {

const char* const kOperations[] = {"BVLoginLumo",   "BVLoginTAVVI",           "BVSendToLumo",
                                   "BVSendToTavvi", "BVSendToTavviWithPhoto", "BVRefreshTAVVIToken"};

std::string written(const Json::Value& v) {
  Json::StreamWriterBuilder b;
  b["indentation"] = "";
  return Json::writeString(b, v);
}

PeerReply refusal(int status, const std::string& why) {
  Json::Value v;
  v["msg"] = why;
  return PeerReply::json(written(v), status);
}

// The body fields each path needs besides the common ones.
std::vector<std::string> requiredFields(const std::string& path) {
  std::vector<std::string> common = {"appid", "channel", "offerid", "platform", "os"};
  if (path == BelvoService::kLoginInfo) {
    common.push_back("userid");
    common.push_back("flag");
  } else if (path == BelvoService::kTavviFirstLogin) {
    common.push_back("code");
  } else if (path == BelvoService::kTavviExpiredLogin) {
    common.push_back("accessToken");
    common.push_back("refreshToken");
  }
  return common;
}

}  // namespace

std::string BelvoService::signatureOf(const std::string& appKey, const std::string& timestamp) {
  std::string text = appKey + timestamp;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), digest, &n, EVP_md5(), nullptr);
  std::string hex;
  char two[3];
  for (unsigned i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

BelvoService::BelvoService(SdkPeer& peer, Options options) : m_options(std::move(options)) {
  Json::Value funcs;
  for (const char* op : kOperations) funcs[op] = 1;
  Json::Value lumo;
  lumo["msg"] = "success";
  lumo["pf"] = "desktop_m_lumo-2001-ios";
  lumo["pfKey"] = "5f1e9c0d7a2b4e68";
  lumo["regChannel"] = "10086";
  lumo["funcs"] = funcs;
  Json::Value tavvi = lumo;
  tavvi["pf"] = "desktop_m_tavvi-2001-ios";
  tavvi["openid"] = "oTv0123456789";
  tavvi["accessToken"] = "TVAT-77a1";
  tavvi["refreshToken"] = "TVRT-91c3";
  tavvi["expired"] = 7200;
  m_success[kLoginInfo] = lumo;
  m_success[kTavviFirstLogin] = tavvi;
  m_success[kTavviExpiredLogin] = tavvi;
  for (const char* path : {kLoginInfo, kTavviFirstLogin, kTavviExpiredLogin}) {
    m_replies[path] = Reply::Success;
    peer.on(path, [this](const PeerRequest& r) { return serve(r); });
  }
}

void BelvoService::script(const std::string& path, Reply reply) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_replies[path] = reply;
}

Json::Value& BelvoService::successBody(const std::string& path) {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_success[path];
}

std::vector<BelvoService::Seen> BelvoService::seen() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_seen;
}

PeerReply BelvoService::serve(const PeerRequest& request) {
  Seen s;
  s.path = request.path;
  for (const auto& q : request.query) s.queryKeys.push_back(q.first);
  s.appid = request.queryValue("appid");
  s.timestamp = request.queryValue("timestamp");
  s.sig = request.queryValue("sig");
  s.body = request.json;
  s.raw = request.body;
  auto key = m_options.appKeys.find(s.appid);
  s.signatureOk = key != m_options.appKeys.end() && !s.timestamp.empty() &&
                  s.sig == signatureOf(key->second, s.timestamp);
  long long now = m_options.now ? m_options.now() : static_cast<long long>(std::time(nullptr));
  long long stamp = std::atoll(s.timestamp.c_str());
  s.skewOk = !s.timestamp.empty() && std::llabs(now - stamp) <= m_options.maxSkewSeconds;
  const std::vector<std::string> order = {"appid", "version", "timestamp", "sig", "encode"};
  if (s.queryKeys != order || request.queryValue("encode") != "1") {
    s.problem = "query out of order";
  } else if (!s.signatureOk) {
    s.problem = "bad signature";
  } else if (!s.skewOk) {
    s.problem = "timestamp skew";
  } else if (!request.isJson || !request.json.isObject()) {
    s.problem = "no JSON body";
  } else {
    for (const std::string& field : requiredFields(request.path)) {
      if (!request.json.isMember(field)) {
        s.problem = "missing " + field;
        break;
      }
    }
    if (s.problem.empty() && request.json["appid"].asString() != s.appid) s.problem = "appid differs";
  }
  Reply mode;
  Json::Value success;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_seen.push_back(s);
    mode = m_replies[request.path];
    success = m_success[request.path];
  }
  if (!s.problem.empty()) return refusal(s.problem == "bad signature" ? 403 : 400, s.problem);
  switch (mode) {
    case Reply::Success: return PeerReply::json(written(success));
    case Reply::MessageFail: return refusal(200, "fail");
    case Reply::Status500: return PeerReply::text(500, "server error");
    case Reply::Timeout: {
      PeerReply r = PeerReply::json(written(success));
      r.delayMs = m_options.timeoutDelayMs;
      return r;
    }
    case Reply::MissingFields: return refusal(200, "success");
    case Reply::PartialFuncs: {
      Json::Value partial = success;
      partial["funcs"] = Json::Value(Json::objectValue);
      partial["funcs"]["BVLoginLumo"] = 1;
      return PeerReply::json(written(partial));
    }
  }
  return refusal(500, "unscripted");
}

}  // namespace zeltest
