// The crash records' tests: the report server on the SDK test peer, a
// store of the test's own, and every crash singleton as a new run has it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "support/vny/VnyNetFixture.h"
#include "sources/crashhandler/model/NSExpUpload.h"

namespace vny {
class AnaSqlitePersistHandler;
class CrashReportData;
}  // namespace vny

namespace vnytest {

std::string hexOf(const std::string& bytes);
std::string hexOf(const fnd::Bytes& bytes);

class CrashTest : public VnyNetTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static void resetAll();
  static vny::AnaSqlitePersistHandler* store();
  // A crash record as the capture leaves it.
  static vny::CrashReportData crash(const std::string& type, const std::string& addresses, int64_t timeMs);
  // A record stored directly with that time and count.
  static std::shared_ptr<vny::NSExpUpload> storeRecord(int64_t timeMs, int count,
                                                       const std::string& hash = "");
  static size_t storedCrashes();
  size_t uploadsOf(int cmd) const;
  bool waitFor(const std::function<bool()>& done, double seconds = 5);
  // The core enabled against the peer, with the crash module (the
  // running client's wiring).
  void enableCore();
};

}  // namespace vnytest
