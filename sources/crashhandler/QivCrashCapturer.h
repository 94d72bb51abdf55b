// The analytics client's crash-report capturer on this client's capture:
// the signal handler leaves a copy of each crash file in Documents/.qiv_crash,
// which the analytics client reads back, reports and removes at its next
// start, apart from the crash records' own copy.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "qiv/QIVCrashReporter.h"

namespace vny {

class QivCrashCapturer : public qiv::QIVCrashReporter {
 public:
  static constexpr const char* kFolderName = ".qiv_crash";
  static std::string folder();

  bool hasPendingCrashReport() override;
  std::optional<fnd::Bytes> loadPendingCrashReport(fnd::NSError* error) override;
  std::shared_ptr<qiv::QIVCrashReport> parseCrashReport(const fnd::Bytes& data, fnd::NSError* error) override;
  std::string plainTextOfReport(const qiv::QIVCrashReport& report) override;
  void purgePendingCrashReport() override;
  // The copy folder, and the capture's handlers unless they are in already
  // (the crash reporter's, which then capture for both).
  bool enableCrashReporter(fnd::NSError* error) override;

 private:
  std::mutex m_lock;
  std::string m_loaded;  // the file the last load read
};

// Makes it the analytics client's capturer.
void installQivCrashCapture();

}  // namespace vny
