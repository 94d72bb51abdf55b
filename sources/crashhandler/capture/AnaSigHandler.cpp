#include "sources/crashhandler/capture/AnaSigHandler.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <typeinfo>

#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/capture/AnaCrashFile.h"
#include "sources/crashhandler/capture/AnaCrashState.h"
#include "sources/crashhandler/capture/AnaSignalUtil.h"
#include "sources/crashhandler/capture/CrashReportData.h"

namespace vny {

const int AnaSigHandler::kSignals[AnaSigHandler::kSignalCount] = {SIGABRT, SIGBUS,  SIGFPE,
                                                                  SIGILL,  SIGSEGV, SIGTRAP};

namespace {

// Kept for the life of the process once the handler is installed.
alignas(16) char g_altStack[AnaSigHandler::kAltStackSize];
std::atomic<int> g_entries{0};
std::atomic<AnaSigHandler::UninstallAll> g_uninstallAll{nullptr};
// The thread capturing now; another crashing thread waits for it.
std::atomic<pid_t> g_owner{0};
const int kOwnerWaitMs = 5000;

void note(const char* line) {
  if (vnyLogLevel.load(std::memory_order_relaxed) < 3) return;
  (void)!write(STDERR_FILENO, line, std::strlen(line));
  (void)!write(STDERR_FILENO, "\n", 1);
}

void uninstallAll() {
  if (AnaSigHandler::UninstallAll hook = g_uninstallAll.load()) {
    hook();
    return;
  }
  AnaNSExpHandler::sharedInstance()->uninstall();
  AnaSigHandler::sharedInstance()->uninstall();
}

// raise(3) of the calling thread, straight to the kernel.
void raiseAgain(int signal) { syscall(SYS_tgkill, getpid(), anaCurrentTid(), signal); }

void waitForOtherCapture(pid_t self) {
  pid_t expected = 0;
  if (g_owner.compare_exchange_strong(expected, self) || expected == self) return;
  // The owner ends the process when it is done; if it never does, go on.
  for (int waited = 0; waited < kOwnerWaitMs; ++waited) {
    timespec ts{0, 1000000};
    nanosleep(&ts, nullptr);
    expected = 0;
    if (g_owner.compare_exchange_strong(expected, self)) return;
  }
}

}  // namespace

AnaSigHandler* AnaSigHandler::sharedInstance() {
  static AnaSigHandler* shared = new AnaSigHandler();
  return shared;
}

void AnaSigHandler::setUninstallAllHandler(UninstallAll handler) { g_uninstallAll.store(handler); }
void AnaSigHandler::refreshFacts() { anaCrashRefreshFacts(); }
int AnaSigHandler::entryCount() { return g_entries.load(); }

bool AnaSigHandler::InitAltStack() {
  // Still registered after an uninstall from inside the handler (it ran on
  // it): the same block serves again.
  stack_t current;
  if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == g_altStack &&
      !(current.ss_flags & SS_DISABLE)) {
    m_stackRegistered = true;
    return true;
  }
  if (m_stackRegistered) return false;
  stack_t stack;
  stack.ss_sp = g_altStack;
  stack.ss_size = kAltStackSize;
  stack.ss_flags = 0;
  if (sigaltstack(&stack, nullptr) != 0) return false;
  m_stackRegistered = true;
  return true;
}

bool AnaSigHandler::UnInitAltStack() {
  stack_t current;
  if (!m_stackRegistered || sigaltstack(nullptr, &current) != 0) return true;
  // Running on it (the handler uninstalls itself): it stays registered;
  // the memory is never freed, so nothing dangles.
  if (current.ss_flags & SS_ONSTACK) {
    m_stackRegistered = false;
    return true;
  }
  if (current.ss_sp == g_altStack) {
    stack_t off;
    std::memset(&off, 0, sizeof off);
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
  }
  m_stackRegistered = false;
  return true;
}

bool AnaSigHandler::install() {
  if (m_installed.load()) {
    vnyLog("ERROR: sighandler already installed");
    return false;
  }
  // Everything the handler needs is made now.
  anaCrashRefreshFacts();
  AnaNSExpHandler::sharedInstance();
  if (!AnaCrashFile::prepareFolder()) return false;
  if (!InitAltStack()) return false;
  anaThreadStateInstall();
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = vny_signal_handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (int i = 0; i < kSignalCount; ++i) {
    if (sigaction(kSignals[i], &action, &m_saved[i]) != 0) {
      for (int k = i - 1; k >= 0; --k) sigaction(kSignals[k], &m_saved[k], nullptr);
      vnyLog("ERROR: install sighandler fialed, uninstall it");
      anaThreadStateUninstall();
      UnInitAltStack();
      uninstall();
      return false;
    }
  }
  m_installed.store(true);
  return true;
}

bool AnaSigHandler::uninstall() {
  if (!m_installed.load()) {
    // The reporting log locks: not from inside the signal handler.
    if (g_owner.load() == 0) vnyLog("ERROR: sighandler already uninstalled");
    return false;
  }
  UnInitAltStack();
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &m_saved[i], nullptr);
  anaThreadStateUninstall();
  m_installed.store(false);
  return true;
}

void vny_signal_handler(int signal, siginfo_t* info, void* context) {
  int saved = errno;
  int entry = ++g_entries;
  AnaSigHandler* handler = AnaSigHandler::sharedInstance();
  if (!handler->installed()) {
    raiseAgain(signal);
    errno = saved;
    return;
  }
  pid_t self = anaCurrentTid();
  waitForOtherCapture(self);
  if (entry == 2) note("WARN: maybe error for vny");
  if (entry > 2) {
    note("WARN: fetal error for vny, break");
    uninstallAll();
    raiseAgain(signal);
    g_owner.store(0);
    errno = saved;
    return;
  }

  AnaCrashState& s = anaCrashState();
  vny_copy_text(s.handler, sizeof s.handler, "Sig Handler");
  char names[32];
  const char* name = nullptr;
  const char* code = nullptr;
  map_sig_name(info, names, name, code);
  if (s.hasType) {
    // "NameOfException(SIGABRT)"
    char joined[sizeof s.type];
    AnaCrashText t(joined, sizeof joined);
    t.text(s.type).ch('(').text(name).ch(')');
    vny_copy_text(s.type, sizeof s.type, joined);
  } else {
    vny_copy_text(s.type, sizeof s.type, name);
    s.hasType = true;
  }
  if (!s.hasError) {
    vny_copy_text(s.error, sizeof s.error, code);
    s.hasError = true;
  }
  AnaCrashText address(s.address, sizeof s.address);
  address.hex10(reinterpret_cast<uint64_t>(info->si_addr));
  s.crashThread = self;

  generateVNYCrashReport(&static_cast<ucontext_t*>(context)->uc_mcontext, nullptr, 0);
  AnaCrashFile::writeFromHandler();
  uninstallAll();
  // Blocked while this handler runs: taken on return by the earlier action.
  raiseAgain(signal);
  g_owner.store(0);
  errno = saved;
}

// ---- Uncaught exceptions --------------------------------------------------

AnaNSExpHandler* AnaNSExpHandler::sharedInstance() {
  static AnaNSExpHandler* shared = new AnaNSExpHandler();
  return shared;
}

bool AnaNSExpHandler::install() {
  m_saved.store(std::set_terminate(vny_objc_uncaught_handler));
  return true;
}

bool AnaNSExpHandler::uninstall() {
  std::set_terminate(m_saved.load());
  return true;
}

void vny_objc_uncaught_handler() {
  std::exception_ptr current = std::current_exception();
  if (current) {
    std::string name = "unknown";
    if (const std::type_info* type = abi::__cxa_current_exception_type()) {
      int status = 0;
      char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
      name = status == 0 && readable ? readable : type->name();
      std::free(readable);
    }
    std::string reason;
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      reason = e.what();
    } catch (...) {
    }
    void* frames[AnaCrashState::kMaxExpAddresses];
    int count = backtrace(frames, AnaCrashState::kMaxExpAddresses);

    CrashReportData* data = CrashReportData::expData();
    CrashException exp{name, reason, {}};
    for (int i = 0; i < count; ++i)
      exp.callStackReturnAddresses.push_back(reinterpret_cast<uint64_t>(frames[i]));
    data->exp = exp;
    data->type = name;
    data->error = reason;

    // What the signal handler will write.
    AnaCrashState& s = anaCrashState();
    vny_copy_text(s.expName, sizeof s.expName, name.c_str());
    vny_copy_text(s.expReason, sizeof s.expReason, reason.c_str());
    for (int i = 0; i < count; ++i) s.expAddresses[i] = reinterpret_cast<uint64_t>(frames[i]);
    s.expAddressCount = count;
    vny_copy_text(s.type, sizeof s.type, name.c_str());
    s.hasType = true;
    vny_copy_text(s.error, sizeof s.error, reason.c_str());
    s.hasError = true;
    s.hasExp.store(true);
  }
  std::abort();
}

}  // namespace vny
