// Tests of the reporting client's network side: the SDK test peer playing
// the report server (its address as the report URL), a reachable network,
// and small body classes that write and read one text.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "support/vny/VnyFixture.h"
#include "sources/common/model/AnaHixProtocols.h"
#include "support/sdkpeer/SdkPeer.h"
#include "support/vnypeer/VnyPeer.h"

namespace vnytest {

// A request body: one text at tag 0.
class TextBody : public vny::AnaNSObjTransToWyzBufferProtocol {
 public:
  explicit TextBody(std::string text) : text_(std::move(text)) {}
  void setDataToBuffer(vny::AnaWyzOutputStream* jout) override;
  std::string text_;
};

// A reply body: one text at tag 0, or the decode error's text.
class TextReply : public vny::AnaLocalObjInitWithHixProtocol {
 public:
  void initLocalObjWithHixBuffer(vny::AnaWyzInputStream* jin) override;
  std::string text;
  std::string error;
};

// The bytes TextBody writes for `text` (for the peer's scripts).
std::string textBodyBytes(const std::string& text);

class VnyNetTest : public VnyTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string reportUrl() const { return peer_->url(zeltest::kVnyReportPath); }
  // Ends what a case left in the reporting core's singletons: log uploads,
  // the analytics object, mixed uploads, strategies, records and stores.
  static void resetReportingCore();
  // Pumps this thread's run loop until `done` holds, up to `seconds` of
  // real time; false when it never did.
  static bool pumpUntil(const std::function<bool()>& done, double seconds = 5);

  zeltest::VnyPeerScript script_;
  std::unique_ptr<zeltest::SdkPeer> peer_;
  std::unique_ptr<zeltest::VnyPeer> vnyPeer_;
};

}  // namespace vnytest
