// The report server's replies as the reporting client opens them: any
// bytes as an envelope whose response package is deciphered, inflated and
// read by the body class of its command (the common and debug strategies,
// the mixed package and its entries), as the client's start registers
// them. A failure is an error value or a logged line, never a crash.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaHixWrapHelper.h"
#include "sources/common/utils/AnaEncryptUtil.h"

namespace {

void registerReplies() {
  static bool done = false;
  if (done) return;
  done = true;
  vny::AnaProtocolDataRegister* reg = vny::AnaProtocolDataRegister::sharedInstance();
  reg->registResponseObjectType<vny::AnaLocalStrategy>(vny::kReplyCommonStrategy);
  reg->registResponseObjectType<vny::NSMixPackage>(vny::kReplyCommonMix);
  reg->registResponseObjectType<vny::NSMixPackage>(vny::kReplyMixQuery);
  reg->registResponseObjectType<vny::AnaVnyDebugStrategy>(vny::kStrategyKeyDebug);
}

// What the strategy handlers do first with a decoded strategy.
void touch(const std::shared_ptr<vny::AnaLocalObjInitWithHixProtocol>& body) {
  if (auto s = std::dynamic_pointer_cast<vny::AnaLocalStrategy>(body)) s->checkSafe();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  registerReplies();
  fnd::Bytes bytes(data, data + size);
  fnd::NSError error;
  std::shared_ptr<vny::NSResponsePackage> reply =
      vny::AnaHixWrapHelper::createRspData(bytes, std::string("detail"), vny::anaDefaultEncPubKey(), &error);
  if (!reply) return 0;
  touch(reply->sBuffer);
  if (auto mix = std::dynamic_pointer_cast<vny::NSMixPackage>(reply->sBuffer)) {
    for (const vny::NSMixPackage::Entry& e : mix->mixMap()) touch(e.reply);
  }
  return 0;
}
