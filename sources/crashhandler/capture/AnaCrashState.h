// What the handlers learn about the crash, in storage of fixed size made
// before any crash, so that the signal handler fills it without allocating.
// The crash file is written from it; the next start turns that file into a
// CrashReportData.
#pragma once
#include <sys/types.h>
#include <ucontext.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sources/crashhandler/capture/AnaCrashImages.h"
#include "sources/crashhandler/capture/AnaCrashText.h"

namespace vny {

struct AnaCrashState {
  static const size_t kLogSize = 512 * 1024;
  static const size_t kStackSize = 64 * 1024;
  static const size_t kAddressesSize = 8 * 1024;
  static const int kMaxExpAddresses = 256;

  int64_t time = 0;
  char type[320] = {};
  bool hasType = false;
  char error[1024] = {};
  bool hasError = false;
  char address[32] = {};
  char handler[16] = {};
  char thread[16] = {};
  int32_t crashThread = 0;

  // The uncaught exception, set outside the signal handler.
  std::atomic<bool> hasExp{false};
  char expName[256] = {};
  char expReason[1024] = {};
  uint64_t expAddresses[kMaxExpAddresses] = {};
  int expAddressCount = 0;

  // Image indexes, each once, in order of first appearance.
  int16_t crashStackImages[AnaCrashImages::kMaxImages] = {};
  int crashStackImageCount = 0;
  int16_t allImages[AnaCrashImages::kMaxImages] = {};
  int allImageCount = 0;
  int appImage = -1;
  bool hasErrorStack = false;
  bool hasAddresses = false;

  char logBuf[kLogSize];
  char stackBuf[kStackSize];
  char addressesBuf[kAddressesSize];
  AnaCrashText crashlog{logBuf, kLogSize};
  AnaCrashText errorStack{stackBuf, kStackSize};
  AnaCrashText addresses{addressesBuf, kAddressesSize};

  void reset();
};

// The kernel's id of the calling thread.
pid_t anaCurrentTid();

// The one state of the process.
AnaCrashState& anaCrashState();

// Facts of the model and the core copied for the report ahead of time (the
// model guards them with a lock). Called when the handler is installed, and
// by whoever changes them while it is.
void anaCrashRefreshFacts();

// Writes the report text for the crashed thread's context into the state
// (and the crash stack, short names and images on the way). Signal-safe.
void generateVNYCrashReport(const mcontext_t* context, const pid_t* keepRunning, int keepRunningCount);

// A 32-bit ARM thread's registers as its saved state holds them.
struct AnaArm32ThreadState {
  uint32_t r[13] = {};  // r0 to r12 (r12 is ip)
  uint32_t sp = 0, lr = 0, pc = 0, cpsr = 0;
};

// The register block of a crashed 32-bit ARM thread. Signal-safe.
void anaArm32Registers(AnaCrashText& t, const AnaArm32ThreadState& s, unsigned index);

// The object check of a crash whose first frame lies in an image named
// "libobjc.*": r0 and r1 are the receiver and selector of the message send
// (the first two argument registers). Appends "x-detect:", " <64 bytes at
// r0> " and the line " <class name> <selector> " to the report text, each
// text also to the error, leaving out what cannot be read. Signal-safe.
void anaObjectCheck(AnaCrashState& s, uint64_t r0, uint64_t r1);

// Sets up the other threads' state capture (a real-time signal); restores
// the earlier action. Outside the handler.
bool anaThreadStateInstall();
void anaThreadStateUninstall();

}  // namespace vny
