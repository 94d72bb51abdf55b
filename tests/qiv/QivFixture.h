// The analytics client on a fake clock, with its database under a test
// folder, the network's state set by the test and the report endpoint on
// the SDK test peer.
#pragma once
#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/clock/FakeClock.h"
#include "support/sdkpeer/QivPeer.h"
#include "support/sdkpeer/SdkPeer.h"

namespace qivtest {

enum class Net { None, Cell, Wifi };

// 2023-11-14 22:13:20 UTC.
constexpr uint64_t kStartMs = 1700000000000ull;

class QivTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void setNet(Net net);
  // The facade's, the store's and the dispatcher's work all done.
  void drain();
  // Rows of the events table: status and send_count per row, by event id.
  struct Row {
    int id;
    std::string content;
    int status;
    int sendCount;
  };
  std::vector<Row> rows();
  // A JSON text parsed (null when it does not parse).
  static Json::Value parse(const std::string& text);
  // The "et" of every event the peer got, in order.
  std::vector<int> sentTypes() const;

  zeltest::FakeClock clock{kStartMs};
  std::unique_ptr<zeltest::SdkPeer> peer;
  zeltest::QivPeerScript script;
  std::unique_ptr<zeltest::QivPeer> reports;
  uint32_t nextDraw = 1000;
};

}  // namespace qivtest
