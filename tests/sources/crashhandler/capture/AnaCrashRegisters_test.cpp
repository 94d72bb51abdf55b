// The register block of a crashed 32-bit ARM thread, written from a made
// state on any machine; the expected text is printf's "%#010x" worked out
// by hand (zero gets no "0x" but ten zeros).
#include <gtest/gtest.h>

#include <string>

#include "sources/crashhandler/capture/AnaCrashState.h"

namespace {

using namespace vny;

AnaArm32ThreadState madeState() {
  AnaArm32ThreadState s;
  const uint32_t r[13] = {0x0,    0x1,     0xdeadbeef, 0xffffffff, 0x4,        0x50, 0x600,
                          0x7000, 0x80000, 0x900000,   0xa000000,  0xb0000000, 0xc};
  for (int i = 0; i < 13; ++i) s.r[i] = r[i];
  s.sp = 0xbeffe000;
  s.lr = 0x40001235;
  s.pc = 0x40001000;
  s.cpsr = 0x60000010;
  return s;
}

const char* const kBlock =
    "\nThread 3 crashed with ARM Thread State:\n"
    "    r0: 0000000000     r1: 0x00000001     r2: 0xdeadbeef     r3: 0xffffffff\n"
    "    r4: 0x00000004     r5: 0x00000050     r6: 0x00000600     r7: 0x00007000\n"
    "    r8: 0x00080000     r9: 0x00900000    r10: 0x0a000000    r11: 0xb0000000\n"
    "    ip: 0x0000000c     sp: 0xbeffe000     lr: 0x40001235     pc: 0x40001000\n"
    "  cpsr: 0x60000010\n\n";

TEST(Arm32Registers, TheBlockListsR0ToPcFourALineThenCpsr) {
  char buf[1024];
  AnaCrashText t(buf, sizeof buf);
  anaArm32Registers(t, madeState(), 3);
  EXPECT_EQ(std::string(t.data(), t.size()), kBlock);
  EXPECT_EQ(t.lost(), 0u);
}

TEST(Arm32Registers, AFullReportCutsTheBlockOffInsteadOfWritingPastIt) {
  const std::string whole = kBlock;
  for (size_t room : {size_t(1), size_t(40), whole.size() - 1}) {
    std::string buf(room + 8, '#');
    AnaCrashText t(&buf[0], room);
    anaArm32Registers(t, madeState(), 3);
    EXPECT_EQ(std::string(t.data()), whole.substr(0, room - 1)) << room;
    EXPECT_GT(t.lost(), 0u) << room;
    EXPECT_EQ(buf.substr(room), std::string(8, '#')) << room;
  }
}

}  // namespace
