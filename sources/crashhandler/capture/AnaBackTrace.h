// Frame-pointer walks over a thread's registers, reading memory through
// the kernel (process_vm_readv) so that a bad pointer ends the walk
// instead of faulting. Safe inside a signal handler.
#pragma once
#include <sys/types.h>
#include <ucontext.h>

#include <cstddef>
#include <cstdint>

namespace vny {

// The registers a walk starts from.
struct AnaThreadRegs {
  uint64_t pc = 0;
  uint64_t fp = 0;
  uint64_t lr = 0;  // 0 where the machine keeps the return address on the stack
  uint64_t sp = 0;
  // The first two argument registers (r0 and r1 on 32-bit ARM): at a fault
  // inside a message send, its receiver and selector.
  uint64_t arg0 = 0;
  uint64_t arg1 = 0;
};
AnaThreadRegs ana_regs_of(const mcontext_t& context);

// Copies size bytes at address of this process; false when any is unreadable.
bool ana_read_memory(uint64_t address, void* out, size_t size);

static const int kAnaMaxFrames = 256;

// Clears frames (kAnaMaxFrames entries) and fills them from the context:
// the pc, the link register where there is one, then each saved return
// address of the frame-pointer chain until a read fails.
void ana_backtrace_fetch(const mcontext_t* context, uint64_t* frames);

// The stepwise form of the same walk. begin gives null for no context;
// step gives 0 at the end.
void* ana_backtrace_begin(const mcontext_t* context);
int ana_backtrace_step(void* cursor, void** pc, void** framePointer);
void ana_backtrace_end(void* cursor);

// Moves the saved pc of a signal handler's context by bytes.
void ana_skip_instruction(void* threadContext, int bytes);

}  // namespace vny
