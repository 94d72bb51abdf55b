#include "sources/crashhandler/QivCrashCapturer.h"

#include "compat/foundation/Paths.h"
#include "sources/crashhandler/capture/AnaCrashFile.h"
#include "sources/crashhandler/capture/AnaSigHandler.h"
#include "sources/crashhandler/capture/CrashReportData.h"

namespace vny {

namespace {

const char* const kDomain = "QIVCrashReporterDomain";

void fail(fnd::NSError* error, long code, const std::string& text) {
  if (error) *error = fnd::NSError(kDomain, code, fnd::Dictionary{{fnd::NSLocalizedDescriptionKey, text}});
}

class Report : public qiv::QIVCrashReport {
 public:
  explicit Report(CrashReportData d) : data(std::move(d)) {}
  CrashReportData data;
};

}  // namespace

std::string QivCrashCapturer::folder() { return fnd::documentsDirectory() + "/" + kFolderName; }

bool QivCrashCapturer::hasPendingCrashReport() { return !AnaCrashFile::pendingFilesIn(folder()).empty(); }

std::optional<fnd::Bytes> QivCrashCapturer::loadPendingCrashReport(fnd::NSError* error) {
  std::vector<std::string> files = AnaCrashFile::pendingFilesIn(folder());
  std::lock_guard<std::mutex> g(m_lock);
  m_loaded.clear();
  if (files.empty()) {
    fail(error, 1, "no pending crash report");
    return std::nullopt;
  }
  // The oldest first; a later start takes the next.
  m_loaded = files.front();
  std::optional<fnd::Bytes> bytes = fnd::readFile(m_loaded, AnaCrashFile::kMaxFileSize);
  if (!bytes) fail(error, 2, "the crash report cannot be read");
  return bytes;
}

std::shared_ptr<qiv::QIVCrashReport> QivCrashCapturer::parseCrashReport(const fnd::Bytes& data,
                                                                        fnd::NSError* error) {
  std::optional<CrashReportData> parsed = AnaCrashFile::parse(std::string(data.begin(), data.end()));
  if (!parsed) {
    fail(error, 3, "not a crash report");
    return nullptr;
  }
  return std::make_shared<Report>(std::move(*parsed));
}

std::string QivCrashCapturer::plainTextOfReport(const qiv::QIVCrashReport& report) {
  const CrashReportData& d = static_cast<const Report&>(report).data;
  if (d.crashlog && !d.crashlog->empty()) return *d.crashlog;
  // A report cut short before its text: what the handler learnt.
  return "Exception Type: " + d.type.value_or("nil") + "\nException Codes: " + d.error.value_or("nil") +
         " at " + d.address.value_or("nil") + "\n";
}

void QivCrashCapturer::purgePendingCrashReport() {
  std::string path;
  {
    std::lock_guard<std::mutex> g(m_lock);
    path.swap(m_loaded);
  }
  if (path.empty()) {
    std::vector<std::string> files = AnaCrashFile::pendingFilesIn(folder());
    if (files.empty()) return;
    path = files.front();
  }
  AnaCrashFile::remove(path);
}

bool QivCrashCapturer::enableCrashReporter(fnd::NSError* error) {
  if (!AnaCrashFile::prepareCopyFolder(folder())) {
    fail(error, 4, "the crash report folder cannot be made");
    return false;
  }
  AnaSigHandler* signals = AnaSigHandler::sharedInstance();
  if (signals->installed()) return true;
  if (!signals->install()) {
    fail(error, 5, "the signal handlers cannot be installed");
    return false;
  }
  AnaNSExpHandler::sharedInstance()->install();
  return true;
}

void installQivCrashCapture() {
  qiv::QIVCrashReporter::setSharedReporter(std::make_shared<QivCrashCapturer>());
}

}  // namespace vny
