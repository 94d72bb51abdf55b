#include "qiv/QIVCrashReporter.h"

#include <mutex>

namespace qiv {

namespace {
std::mutex g_lock;
std::shared_ptr<QIVCrashReporter>& shared() {
  static std::shared_ptr<QIVCrashReporter>* s = new std::shared_ptr<QIVCrashReporter>();
  return *s;
}
}  // namespace

std::shared_ptr<QIVCrashReporter> QIVCrashReporter::sharedReporter() {
  std::lock_guard<std::mutex> g(g_lock);
  return shared();
}

void QIVCrashReporter::setSharedReporter(std::shared_ptr<QIVCrashReporter> reporter) {
  std::lock_guard<std::mutex> g(g_lock);
  shared() = std::move(reporter);
}

}  // namespace qiv
