// The crash-report capturer the facade takes the last run's crash from: a
// platform component that writes a report when the process crashes and
// reads it back at the next launch. The host gives one; without one there
// is nothing pending and enabling fails.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "compat/foundation/NSError.h"
#include "compat/foundation/Value.h"

namespace qiv {

// A parsed report; what it holds is the capturer's.
class QIVCrashReport {
 public:
  virtual ~QIVCrashReport() = default;
};

class QIVCrashReporter {
 public:
  virtual ~QIVCrashReporter() = default;

  virtual bool hasPendingCrashReport() = 0;
  // The pending report's bytes; nothing (and the error) when they cannot be read.
  virtual std::optional<fnd::Bytes> loadPendingCrashReport(fnd::NSError* error) = 0;
  // Null (and the error) for bytes that are no report.
  virtual std::shared_ptr<QIVCrashReport> parseCrashReport(const fnd::Bytes& data, fnd::NSError* error) = 0;
  // The report in the capturer's standard text format.
  virtual std::string plainTextOfReport(const QIVCrashReport& report) = 0;
  virtual void purgePendingCrashReport() = 0;
  // Starts capturing this run's crashes; false (and the error) when it cannot.
  virtual bool enableCrashReporter(fnd::NSError* error) = 0;

  static std::shared_ptr<QIVCrashReporter> sharedReporter();
  // Null: none.
  static void setSharedReporter(std::shared_ptr<QIVCrashReporter> reporter);
};

}  // namespace qiv
