// The reporting endpoint's reply as the dispatcher reads it: deciphered,
// read as JSON, and each online configuration in it decoded, its content
// read back and its speed-test order sifted by the allow list. A decoded
// configuration's content reads back as the object it was made from.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/system/zelSettings.h"
#include "compat/foundation/JSON.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVDispatcher.h"
#include "qiv/QIVHelper.h"

namespace {

void sift(const std::string& servers) {
  std::string allowed = qiv::QIVDataConfigHolder::allowedSpeedServers(servers);
  // Sifting only leaves out: what is left is allowed again as it stands.
  if (allowed.size() > servers.size()) std::abort();
  if (qiv::QIVDataConfigHolder::allowedSpeedServers(allowed) != allowed) std::abort();
  for (const std::string& url : qiv::QIVDispatcher::splitSpeedString(allowed)) {
    if (url.rfind("http://", 0) != 0 || url.size() == 7) std::abort();
  }
}

void configuration(const fnd::Value& dict) {
  qiv::QIVDataConfig config;
  if (!config.decode(dict)) return;
  std::string error;
  fnd::Value content = fnd::NSJSONSerialization::JSONObjectWithString(config.content, 0, &error);
  if (!error.empty() || !content.isDictionary()) std::abort();
  if (!(content == dict["c"])) std::abort();
  fnd::Dictionary versions;
  config.encodeWithNoContent(versions);
  fnd::Value speed = content["__QIV_TEST_SPEED__"];
  if (speed.isString()) sift(speed.str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    zelframe::Settings::set("qiv.speed_test_hosts", "speed.example,10.0.0.1");
    return true;
  }();
  (void)ready;
  // The reply comes enciphered; the seeds are the texts it hides.
  fnd::Bytes reply(data, data + size);
  qiv::QIVHelper::ChiperRC4(reply);
  qiv::QIVHelper::ChiperRC4(reply);
  if (reply != fnd::Bytes(data, data + size)) std::abort();

  std::string error;
  fnd::Value decoded = fnd::NSJSONSerialization::JSONObjectWithData(reply, 0, &error);
  if (!error.empty() || !decoded.isDictionary()) return 0;
  (void)decoded.description();
  fnd::Value mid = decoded["mid"];
  if (!mid.isNull()) (void)mid.stringValue();
  fnd::Value cfg = decoded["cfg"];
  if (!cfg.isDictionary()) return 0;
  for (const char* type : {"1", "2"}) {
    if (cfg[type].isDictionary()) configuration(cfg[type]);
  }
  sift(std::string(reply.begin(), reply.end()));
  return 0;
}
