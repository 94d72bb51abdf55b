// Crashes on demand with the crash handlers installed:
//   vny_crash_child <mode> <data folder>
// modes: segv (a write at 0x2c), abort, throw (an uncaught exception),
// thread (a write at 0x2c on a second thread), chain (segv with an earlier
// handler of its own that leaves <data folder>/earlier), exit (no crash).
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "ZEL_Platform/platform/zelFileSystem.h"
#include "ZEL_Platform/platform/zelSettings.h"
#include "sources/crashhandler/capture/AnaSigHandler.h"

namespace {

std::string g_root;
char g_marker[1024];

void earlier(int signal) {
  int fd = open(g_marker, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) close(fd);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

__attribute__((noinline)) void writeAtKnownAddress() { *reinterpret_cast<volatile int*>(0x2c) = 1; }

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
  std::thread(sleeper).detach();
  {
    std::unique_lock<std::mutex> guard(g_lock);
    g_cv.wait(guard, [] { return g_sleeperUp; });
  }
  vny::AnaNSExpHandler::sharedInstance()->install();
  if (!vny::AnaSigHandler::sharedInstance()->install()) return 3;

  if (mode == "segv" || mode == "chain") writeAtKnownAddress();
  if (mode == "abort") std::abort();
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
