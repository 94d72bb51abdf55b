#include "compat/foundation/Thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "base/system/zelTime.h"

namespace fnd {

namespace {
thread_local std::string t_name;
}

bool NSThread::isMainThread() {
  static thread_local const bool main = syscall(SYS_gettid) == getpid();
  return main;
}

void NSThread::detachNewThreadWithBlock(std::function<void()> block) {
  std::thread(std::move(block)).detach();
}

void NSThread::sleepForTimeInterval(double seconds) {
  if (seconds > 0) zelSleep(static_cast<int>(seconds * 1000.0 + 0.5));
}

std::string NSThread::name() { return isMainThread() && t_name.empty() ? "main" : t_name; }
void NSThread::setName(const std::string& name) { t_name = name; }

}  // namespace fnd
