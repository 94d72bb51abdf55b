// Built as libobjc.vnytest.so: a fault whose first frame lies in an image
// named like the Objective-C runtime, with the receiver and selector still
// in the first two argument registers, as in a message send to a freed
// object.
#include "ObjcFault.h"

#if defined(__x86_64__)
asm(R"(
  .text
  .globl vny_objc_fault
  .type vny_objc_fault, @function
vny_objc_fault:
  movl $1, 0x2c
  ret
  .size vny_objc_fault, .-vny_objc_fault
)");
#elif defined(__aarch64__)
asm(R"(
  .text
  .globl vny_objc_fault
  .type vny_objc_fault, %function
vny_objc_fault:
  mov x9, #0x2c
  str wzr, [x9]
  ret
  .size vny_objc_fault, .-vny_objc_fault
)");
#else
extern "C" void vny_objc_fault(const void*, const char*) { *reinterpret_cast<volatile int*>(0x2c) = 1; }
#endif
