// The fatal signals and uncaught C++ exceptions of the process.
//
// The signal handler runs on a 65,536-byte alternate stack for the thread
// that installed it. It writes the crash report and the crash's fields to a
// crash file (AnaCrashFile) with write(2) only, from storage made before the
// crash, then puts back every crash handler and raises the signal again, so
// that the earlier actions run and the process ends with the signal's
// status. The stored crash record is made at the next start from the file.
//
// The crash reporter installs the signal handler first and the exception
// handler second, uninstalls them in the reverse order, and may set the
// handler's "uninstall every crash handler" through setUninstallAllHandler.
#pragma once
#include <signal.h>

#include <atomic>

namespace vny {

class AnaSigHandler {
 public:
  static constexpr int kSignalCount = 6;
  static const int kSignals[kSignalCount];
  static constexpr size_t kAltStackSize = 65536;

  static AnaSigHandler* sharedInstance();

  // Sets the six actions (SA_SIGINFO | SA_ONSTACK, empty mask), keeping the
  // earlier ones; NO when installed already or an action cannot be set.
  bool install();
  // Puts the earlier actions back; NO when nothing was installed.
  bool uninstall();
  // Registers the alternate stack for the calling thread; NO when it is
  // registered already or cannot be.
  bool InitAltStack();
  // Unregisters it unless a handler runs on it. The memory stays for the
  // life of the process: a handler may still be running on it.
  bool UnInitAltStack();
  bool installed() const { return m_installed.load(); }

  // What "uninstall every crash handler" means: set by the crash reporter;
  // without one the handler puts back the exception and signal handlers
  // itself. Called inside the signal handler, so it must be signal-safe.
  using UninstallAll = void (*)();
  static void setUninstallAllHandler(UninstallAll handler);

  // Copies the model's facts for the report anew (they are copied at
  // install, as the handler cannot take the model's lock); for the crash
  // module to call when identities or life-cycle times change.
  static void refreshFacts();

  // Entries into the handler since the process started.
  static int entryCount();

 private:
  AnaSigHandler() = default;
  std::atomic<bool> m_installed{false};
  bool m_stackRegistered = false;
  struct sigaction m_saved[kSignalCount];
};

void vny_signal_handler(int signal, siginfo_t* info, void* context);

// Uncaught C++ exceptions (the terminate path): records the exception's
// type name, its what() and its stack, then aborts, which the signal
// handler takes as SIGABRT.
class AnaNSExpHandler {
 public:
  static AnaNSExpHandler* sharedInstance();
  bool install();
  bool uninstall();

 private:
  AnaNSExpHandler() = default;
  std::atomic<void (*)()> m_saved{nullptr};
};

[[noreturn]] void vny_objc_uncaught_handler();

}  // namespace vny
