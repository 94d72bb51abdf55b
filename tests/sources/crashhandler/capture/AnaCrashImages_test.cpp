#include "sources/crashhandler/capture/AnaCrashImages.h"

#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <ucontext.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sources/crashhandler/capture/AnaBackTrace.h"

namespace {

using vny::AnaCrashImages;

__attribute__((noinline)) int anchor() { return 1; }

TEST(AnaCrashImages, ListsTheExecutableWithItsBuildIdAndFindsItsCode) {
  vny::init_vny_binary_images();
  ASSERT_TRUE(AnaCrashImages::imageCollected());
  ASSERT_GT(AnaCrashImages::count(), 1u);
  const vny::MachImageInfo& exe = AnaCrashImages::image(0);
  EXPECT_STREQ(exe.path, AnaCrashImages::executablePath());
  EXPECT_STREQ(exe.shortName, "vny_crash_capture_tests");
  EXPECT_GE(exe.uuidLength, 16u);
#if defined(__x86_64__)
  EXPECT_STREQ(exe.arch, "x86_64");
#endif
  int found = AnaCrashImages::find(reinterpret_cast<uint64_t>(&anchor));
  EXPECT_EQ(found, 0);
  // Both ends belong to the image; past them, to none of it.
  EXPECT_EQ(AnaCrashImages::find(exe.loadAddress), 0);
  EXPECT_EQ(AnaCrashImages::find(exe.loadAddress + exe.textSize), 0);
  EXPECT_EQ(AnaCrashImages::find(8), -1);
  // A function of the C library no sanitizer stands in for.
  int libc = AnaCrashImages::find(reinterpret_cast<uint64_t>(&gnu_get_libc_version));
  ASSERT_GE(libc, 0);
  EXPECT_NE(std::string(AnaCrashImages::image(libc).shortName).find("libc"), std::string::npos);
}

TEST(AnaCrashImages, FactsByShortName) {
  vny::init_vny_binary_images();
  EXPECT_FALSE(vny::getImagesByAllModuleNames({}).has_value());
  EXPECT_FALSE(vny::getImagesByAllModuleNames({"no-such-image.so"}).has_value());
  auto facts = vny::getImagesByAllModuleNames({"vny_crash_capture_tests"});
  ASSERT_TRUE(facts.has_value());
  ASSERT_EQ(facts->size(), 1u);
  const vny::MachImageInfo& exe = AnaCrashImages::image(0);
  char uuid[65];
  vny::vny_encode16(exe.uuid, exe.uuidLength, uuid);
  EXPECT_EQ((*facts)[0].processUUID, uuid);
  char addr[24];
  std::snprintf(addr, sizeof addr, "%#10llx", static_cast<unsigned long long>(exe.loadAddress));
  EXPECT_EQ((*facts)[0].processBaseAddr, addr);
}

TEST(AnaSymbolicate, NamesTheSymbolWithinTheBuffer) {
  char text[100] = {};
  vny::ana_symbolicate(reinterpret_cast<unsigned long>(&dladdr) + 1, text);
  EXPECT_EQ(std::string(text).rfind("dladdr", 0), 0u) << text;
  char tiny[5] = {'x', 'x', 'x', 'x', 'x'};
  vny::ana_symbolicate(reinterpret_cast<unsigned long>(&dladdr), tiny, sizeof tiny);
  EXPECT_EQ(std::strlen(tiny), 4u);
  char none[100] = {};
  vny::ana_symbolicate(8, none);
  EXPECT_STREQ(none, "");
}

TEST(AnaBackTrace, SafeReadsRefuseBadAddresses) {
  uint64_t word = 0;
  EXPECT_FALSE(vny::ana_read_memory(0, &word, sizeof word));
  EXPECT_FALSE(vny::ana_read_memory(0x2c, &word, sizeof word));
  uint64_t value = 0x1122334455667788ull;
  EXPECT_TRUE(vny::ana_read_memory(reinterpret_cast<uint64_t>(&value), &word, sizeof word));
  EXPECT_EQ(word, value);
}

// A made-up chain of frames: two good ones, then a pointer into nothing.
TEST(AnaBackTrace, WalksTheFramePointerChainUntilAReadFails) {
  uint64_t frames[3][2];
  frames[0][0] = reinterpret_cast<uint64_t>(frames[1]);
  frames[0][1] = 0x1001;
  frames[1][0] = 0x2c;  // unreadable
  frames[1][1] = 0x1002;
  ucontext_t uc;
  std::memset(&uc, 0, sizeof uc);
#if defined(__x86_64__)
  uc.uc_mcontext.gregs[REG_RIP] = 0x1000;
  uc.uc_mcontext.gregs[REG_RBP] = static_cast<greg_t>(reinterpret_cast<uint64_t>(frames[0]));
  const uint64_t expected[] = {0x1000, 0x1001, 0x1002};
#elif defined(__aarch64__)
  uc.uc_mcontext.pc = 0x1000;
  uc.uc_mcontext.regs[29] = reinterpret_cast<uint64_t>(frames[0]);
  uc.uc_mcontext.regs[30] = 0x0fff;
  const uint64_t expected[] = {0x1000, 0x0fff, 0x1001, 0x1002};
#endif
  uint64_t out[vny::kAnaMaxFrames];
  vny::ana_backtrace_fetch(&uc.uc_mcontext, out);
  size_t n = sizeof expected / sizeof expected[0];
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(out[i], expected[i]) << i;
  EXPECT_EQ(out[n], 0u);

  void* cursor = vny::ana_backtrace_begin(&uc.uc_mcontext);
  void* pc = nullptr;
  size_t steps = 0;
  while (vny::ana_backtrace_step(cursor, &pc, nullptr)) {
    ASSERT_LT(steps, n);
    EXPECT_EQ(reinterpret_cast<uint64_t>(pc), expected[steps++]);
  }
  EXPECT_EQ(steps, n);
  vny::ana_backtrace_end(cursor);
  EXPECT_EQ(vny::ana_backtrace_begin(nullptr), nullptr);
  EXPECT_EQ(vny::ana_backtrace_step(nullptr, &pc, nullptr), 0);
}

// A chain that loops on itself stops at the frame array's size.
TEST(AnaBackTrace, DeepChainFillsExactlyTheFrameArray) {
  uint64_t frame[2];
  frame[0] = reinterpret_cast<uint64_t>(frame);
  frame[1] = 0x1234;
  ucontext_t uc;
  std::memset(&uc, 0, sizeof uc);
#if defined(__x86_64__)
  uc.uc_mcontext.gregs[REG_RIP] = 0x1000;
  uc.uc_mcontext.gregs[REG_RBP] = static_cast<greg_t>(reinterpret_cast<uint64_t>(frame));
#elif defined(__aarch64__)
  uc.uc_mcontext.pc = 0x1000;
  uc.uc_mcontext.regs[29] = reinterpret_cast<uint64_t>(frame);
#endif
  uint64_t out[vny::kAnaMaxFrames];
  vny::ana_backtrace_fetch(&uc.uc_mcontext, out);
  for (int i = 0; i < vny::kAnaMaxFrames; ++i) EXPECT_NE(out[i], 0u) << i;
}

}  // namespace
