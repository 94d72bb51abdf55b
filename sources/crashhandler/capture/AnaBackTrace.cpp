#include "sources/crashhandler/capture/AnaBackTrace.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace vny {

AnaThreadRegs ana_regs_of(const mcontext_t& context) {
  AnaThreadRegs r;
#if defined(__x86_64__)
  r.pc = static_cast<uint64_t>(context.gregs[REG_RIP]);
  r.fp = static_cast<uint64_t>(context.gregs[REG_RBP]);
  r.sp = static_cast<uint64_t>(context.gregs[REG_RSP]);
  r.arg0 = static_cast<uint64_t>(context.gregs[REG_RDI]);
  r.arg1 = static_cast<uint64_t>(context.gregs[REG_RSI]);
#elif defined(__aarch64__)
  r.pc = context.pc;
  r.fp = context.regs[29];
  r.lr = context.regs[30];
  r.sp = context.sp;
  r.arg0 = context.regs[0];
  r.arg1 = context.regs[1];
#elif defined(__arm__)
  r.arg0 = context.arm_r0;
  r.arg1 = context.arm_r1;
#else
  (void)context;
#endif
  return r;
}

bool ana_read_memory(uint64_t address, void* out, size_t size) {
  if (address == 0) return false;
  iovec local{out, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

namespace {

struct Cursor {
  AnaThreadRegs regs;
  bool started = false;
  uint64_t fp = 0;
  uint64_t pc = 0;
  int steps = 0;
};

// The saved frame pointer and return address of one frame.
bool readFrame(uint64_t fp, uint64_t& nextFp, uint64_t& ret) {
  uint64_t frame[2];
  if (!ana_read_memory(fp, frame, sizeof frame)) return false;
  nextFp = frame[0];
  ret = frame[1];
  return true;
}

}  // namespace

void ana_backtrace_fetch(const mcontext_t* context, uint64_t* frames) {
  std::memset(frames, 0, sizeof(uint64_t) * kAnaMaxFrames);
  if (!context) return;
  AnaThreadRegs regs = ana_regs_of(*context);
  int n = 0;
  frames[n++] = regs.pc;
  if (regs.lr != 0) frames[n++] = regs.lr;
  // Code built without frame pointers may hold 0 there: the interrupted
  // frame is still known, only the chain above it is not.
  if (regs.fp == 0) return;
  uint64_t fp = regs.fp;
  while (n < kAnaMaxFrames) {
    uint64_t ret = 0;
    if (!readFrame(fp, fp, ret)) break;
    frames[n++] = ret;
  }
}

void* ana_backtrace_begin(const mcontext_t* context) {
  if (!context) return nullptr;
  Cursor* c = new (std::nothrow) Cursor();
  if (!c) return nullptr;
  c->regs = ana_regs_of(*context);
  c->fp = c->regs.fp;
  c->pc = c->regs.pc;
  return c;
}

int ana_backtrace_step(void* cursor, void** pc, void** framePointer) {
  Cursor* c = static_cast<Cursor*>(cursor);
  if (!c || c->fp == 0) return 0;
  uint64_t out = 0;
  if (!c->started) {
    c->started = true;
    out = c->pc;
  } else if (c->steps == 1 && c->regs.lr != 0) {
    out = c->regs.lr;
  } else {
    uint64_t nextFp = 0, ret = 0;
    if (!readFrame(c->fp, nextFp, ret)) return 0;
    c->fp = nextFp;
    c->pc = ret;
    out = ret;
  }
  ++c->steps;
  if (pc) *pc = reinterpret_cast<void*>(out);
  if (framePointer) *framePointer = reinterpret_cast<void*>(c->fp);
  return 1;
}

void ana_backtrace_end(void* cursor) { delete static_cast<Cursor*>(cursor); }

void ana_skip_instruction(void* threadContext, int bytes) {
  ucontext_t* uc = static_cast<ucontext_t*>(threadContext);
#if defined(__x86_64__)
  uc->uc_mcontext.gregs[REG_RIP] += bytes;
#elif defined(__aarch64__)
  uc->uc_mcontext.pc += bytes;
#else
  (void)uc;
  (void)bytes;
#endif
}

}  // namespace vny
