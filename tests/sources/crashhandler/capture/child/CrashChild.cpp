// Crashes on demand with the crash handlers installed:
//   vny_crash_child <mode> <data folder>
// modes: segv (a write at 0x2c), objc (a write at 0x2c in libobjc.vnytest.so
// with a made receiver and selector in the argument registers), abort, throw (an uncaught exception),
// thread (a write at 0x2c on a second thread), symbols (segv with the
// report naming each frame's symbol), copy (segv with a copy of the crash
// file for Documents/.qiv_crash), deaf (segv with a thread
// that blocks every signal), chain (segv with an earlier
// handler of its own that leaves <data folder>/earlier holding the number of
// allocations made since the fault), again (SIGTRAP,
// ignored by the earlier action, three times with the handlers installed
// anew each time; ends with 0), exit (no crash).
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "sources/analytics/Analytics.h"
#include "sources/common/AnaModel.h"
#include "sources/crashhandler/capture/AnaCrashFile.h"
#include "sources/crashhandler/capture/AnaCrashImages.h"
#include "sources/crashhandler/capture/AnaSigHandler.h"
#include "FakeObject.h"
#include "ObjcFault.h"

// Allocations made once the crash has begun: the handler must make none.
std::atomic<bool> g_crashing{false};
std::atomic<int> g_crashAllocations{0};

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer owns the allocator (a malloc of our own would run before
// it is set up, and its blocks would reach the sanitizer's free), so its
// allocation hook counts instead. Its SIGSEGV and SIGBUS reports would end
// the child by exit rather than by the signal: the handlers under test
// stand in front of the default actions, as in the plain build.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                              void (*onFree)(const volatile void*));
const char* __asan_default_options() { return "handle_segv=0:handle_sigbus=0:handle_abort=0"; }
}

namespace {
void countAllocation(const volatile void*, size_t) {
  if (g_crashing.load(std::memory_order_relaxed)) ++g_crashAllocations;
}
void ignoreFree(const volatile void*) {}
[[maybe_unused]] const int g_hooked = __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree);
}  // namespace
#else
// The program's own allocator entries stand in front of the C library's.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);

void* malloc(size_t size) {
  if (g_crashing.load(std::memory_order_relaxed)) ++g_crashAllocations;
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  if (g_crashing.load(std::memory_order_relaxed)) ++g_crashAllocations;
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  if (g_crashing.load(std::memory_order_relaxed)) ++g_crashAllocations;
  return __libc_realloc(p, size);
}
}
#endif

namespace {

std::string g_root;
char g_marker[1024];

// Runs after the capture: leaves the number of allocations it made.
void earlier(int signal) {
  int fd = open(g_marker, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    char digit = static_cast<char>('0' + std::min(9, g_crashAllocations.load()));
    (void)!write(fd, &digit, 1);
    close(fd);
  }
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// The address is read at run time: GCC 12 reports a write through a
// constant small address as out of bounds, although the fault is the aim.
__attribute__((noinline)) void writeAtKnownAddress() {
  volatile uintptr_t address = 0x2c;
  *reinterpret_cast<volatile int*>(address) = 1;
}

__attribute__((noinline)) void throwUncaught() { throw std::runtime_error("no such table: ana_persist"); }

// A thread that only waits, so the report lists more than one.
std::mutex g_lock;
std::condition_variable g_cv;
bool g_sleeperUp = false;

void sleeper() {
  pthread_setname_np(pthread_self(), "vny-sleeper");
  {
    std::lock_guard<std::mutex> guard(g_lock);
    g_sleeperUp = true;
  }
  g_cv.notify_all();
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string mode = argv[1];
  g_root = argv[2];
  zelframe::Settings::set("zel.data_dir", g_root);
  zelframe::Settings::set("zel.rom_root", g_root + "/Documents");
  zelframe::Settings::set("zel.flash_root", g_root + "/Caches");
  zelframe::Settings::set("zel.res_root", g_root + "/res");
  zelframe::reloadStorageRoots();
  std::snprintf(g_marker, sizeof g_marker, "%s/earlier", g_root.c_str());

  if (mode == "chain") ::signal(SIGSEGV, earlier);
  if (mode == "again") ::signal(SIGTRAP, SIG_IGN);
  std::thread(sleeper).detach();
  {
    std::unique_lock<std::mutex> guard(g_lock);
    g_cv.wait(guard, [] { return g_sleeperUp; });
  }
  // Facts the report copies when the handler is installed.
  vny::AnaModel::getDefualtAnaModel()->setGuid("guid-of-the-child");
  vny::AnaModel::getDefualtAnaModel()->setApn("cmnet");
  // abort: no start time, a background time.
  if (mode == "abort")
    vny::Analytics::getDefualtAnalytics()->backGroundTime = 1700000000123;
  else
    vny::Analytics::getDefualtAnalytics()->startTime = 1700000000123;
  vny::AnaNSExpHandler::sharedInstance()->install();
  if (!vny::AnaSigHandler::sharedInstance()->install()) return 3;

  if (mode == "deaf") {
    bool up = false;
    std::thread([&up] {
      sigset_t all;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, nullptr);
      pthread_setname_np(pthread_self(), "vny-deaf");
      {
        std::lock_guard<std::mutex> guard(g_lock);
        up = true;
      }
      g_cv.notify_all();
      for (;;) pause();
    }).detach();
    std::unique_lock<std::mutex> guard(g_lock);
    g_cv.wait(guard, [&up] { return up; });
  }
  if (mode == "symbols") vny::anaSetSymbolicateInProcess(true);
  if (mode == "copy" && !vny::AnaCrashFile::prepareCopyFolder(g_root + "/Documents/.qiv_crash")) return 6;
  if (mode == "segv" || mode == "chain" || mode == "deaf" || mode == "symbols" || mode == "copy") {
    g_crashing = true;
    writeAtKnownAddress();
  }
  if (mode == "objc") {
    // The pages are taken: the test has nothing to see.
    if (!vnytest::mapFakeObject()) return 7;
    g_crashing = true;
    vny_objc_fault(reinterpret_cast<const void*>(vnytest::kObject),
                   reinterpret_cast<const char*>(vnytest::kSelector));
  }
  if (mode == "abort") std::abort();
  if (mode == "again") {
    raise(SIGTRAP);
    for (int i = 0; i < 2; ++i) {
      if (!vny::AnaSigHandler::sharedInstance()->install()) return 4;
      raise(SIGTRAP);
    }
    return vny::AnaSigHandler::entryCount() == 3 && !vny::AnaSigHandler::sharedInstance()->installed() ? 0
                                                                                                       : 5;
  }
  if (mode == "throw") throwUncaught();
  if (mode == "thread") {
    std::thread crasher([] {
      pthread_setname_np(pthread_self(), "vny-crasher");
      writeAtKnownAddress();
    });
    crasher.join();
  }
  return 0;
}
