#include "sources/crashhandler/capture/AnaBackTrace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

#if defined(__x86_64__)
// A thread interrupted where its frame pointer holds no frame (code built
// without them) still shows the frame it was in; with a chain, each saved
// return address follows it.
TEST(AnaBackTraceFetch, TheInterruptedFrameIsKeptWithOrWithoutAChainAboveIt) {
  // Two frames laid out as the calls would: {saved frame pointer, return}.
  uint64_t outer[2] = {0, 0x2222};
  uint64_t inner[2] = {reinterpret_cast<uint64_t>(outer), 0x1111};
  struct Case {
    const char* what;
    uint64_t fp;
    std::vector<uint64_t> frames;
  } const cases[] = {
      {"no frame pointer", 0, {0x5000}},
      {"a chain of two", reinterpret_cast<uint64_t>(inner), {0x5000, 0x1111, 0x2222}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mcontext_t context;
    std::memset(&context, 0, sizeof context);
    context.gregs[REG_RIP] = 0x5000;
    context.gregs[REG_RBP] = static_cast<greg_t>(c.fp);
    std::vector<uint64_t> frames(vny::kAnaMaxFrames);
    vny::ana_backtrace_fetch(&context, frames.data());
    std::vector<uint64_t> shown;
    for (uint64_t f : frames) {
      if (f == 0) break;
      shown.push_back(f);
    }
    EXPECT_EQ(shown, c.frames);
  }
}
#endif

}  // namespace
