// Tests of the speed module: the report server on the SDK test peer, a
// reachable network, short test deadlines, the core's registries and the
// module's singletons as a new run makes them, and the log lines written.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/vny/VnyNetFixture.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/speedtrack/model/NSSpeedMonitorSource.h"

namespace vnytest {

class SpeedLines : public vny::AnaVnyLogListener {
 public:
  void onLog(const std::string& text) override;
  bool isEnabled() const override { return true; }
  std::vector<std::string> lines() const;
  // Lines that begin with `prefix`.
  size_t count(const std::string& prefix) const;
  void clear();

 private:
  mutable std::mutex m_lock;
  std::vector<std::string> m_lines;
};

class SpeedTest : public VnyNetTest {
 protected:
  static const int kConnectMs = 400;
  static const int kIoMs = 400;

  void SetUp() override;
  void TearDown() override;
  static void resetAll();
  // Lets the work of a run end (notices of the writer, requests and runs
  // on the request queue), then resets as a new run would.
  static void quiesceAndReset();

  // Turns the main run loop until `done`, up to `seconds` of real time.
  static bool waitFor(const std::function<bool()>& done, double seconds = 10);
  // The speed module switched on without the core (its own flags).
  static void enableModule();

  static std::shared_ptr<vny::NSIPSource> ip(uint16_t port, int protocol = 1);
  static std::shared_ptr<vny::NSDomainSource> domain(const std::string& url);
  static std::shared_ptr<vny::NSHostSource> host(const std::string& hostUrl, uint16_t port,
                                                 const std::string& url);
  static std::shared_ptr<vny::NSSpeedMonitorSource> source(size_t ips, size_t domains, size_t hosts,
                                                           uint16_t port);

  SpeedLines lines_;
};

}  // namespace vnytest
