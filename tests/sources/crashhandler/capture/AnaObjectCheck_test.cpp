// The object check over made registers and a made object in memory: two
// pages at a fixed address below 4 GB, the first readable, the second not,
// so that the 32-bit words of the class chain reach them on any machine.
// The expected texts are worked out by hand: "x-detect:", " %s " of the
// 64 bytes at r0, the line " %s %s " of class name and selector, and the
// error "%@ %@" of the old error and each text.
#include <sys/mman.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sources/crashhandler/capture/AnaCrashState.h"

namespace {

using namespace vny;

const uint64_t kBase = 0x41424000;  // page A, readable
const uint64_t kNone = 0x41425000;  // page B, no access
const uint64_t kObject = kBase + 0x100;
const uint64_t kClass = 0x41424344;  // its bytes read "DCBA"
const uint64_t kData = kBase + 0x400;
const uint64_t kReadOnly = kBase + 0x500;
const uint64_t kName = kBase + 0x600;
const uint64_t kSelector = kBase + 0x700;

class ObjectCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    void* at = mmap(reinterpret_cast<void*>(kBase), 2 * 4096, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (at == MAP_FAILED) GTEST_SKIP() << "the pages at " << std::hex << kBase << " are taken";
    if (at != reinterpret_cast<void*>(kBase)) {
      munmap(at, 2 * 4096);
      GTEST_SKIP() << "no fixed mapping here";
    }
    mapped_ = true;
    ASSERT_EQ(mprotect(reinterpret_cast<void*>(kNone), 4096, PROT_NONE), 0);
    layout();
  }
  void TearDown() override {
    if (mapped_) munmap(reinterpret_cast<void*>(kBase), 2 * 4096);
  }

  // The object, its class chain and the selector, and a record whose
  // report text ends with the register block.
  void layout() {
    std::memset(reinterpret_cast<void*>(kBase), 0, 4096);
    // The receiver: its class pointer, then bytes of its own.
    word(kObject, uint32_t(kClass));
    bytes(kObject + 4, "fake receiver");
    word(kClass + 16, uint32_t(kData));
    word(kData + 8, uint32_t(kReadOnly));
    word(kReadOnly + 16, uint32_t(kName));
    bytes(kName, "VNYFakeObject");
    bytes(kSelector, "lengthOfBytes:");

    state_ = std::make_unique<AnaCrashState>();
    state_->crashlog.text("registers\n");
    std::strcpy(state_->error, "SEGV_MAPERR");
    state_->hasError = true;
  }

  static void word(uint64_t at, uint32_t value) { std::memcpy(reinterpret_cast<void*>(at), &value, 4); }
  static void bytes(uint64_t at, const char* text) {
    std::memcpy(reinterpret_cast<void*>(at), text, std::strlen(text) + 1);
  }
  static void fill(uint64_t at, char c, size_t n) { std::memset(reinterpret_cast<void*>(at), c, n); }

  // What the check appended behind the register block.
  std::string check(uint64_t r0, uint64_t r1) {
    anaObjectCheck(*state_, r0, r1);
    std::string log(state_->crashlog.data(), state_->crashlog.size());
    EXPECT_EQ(log.rfind("registers\n", 0), 0u);
    return log.substr(10);
  }
  std::string error() const { return state_->error; }

  bool mapped_ = false;
  std::unique_ptr<AnaCrashState> state_;
};

TEST_F(ObjectCheckTest, AChainThatReadsNamesTheReceiverItsClassAndTheSelector) {
  EXPECT_EQ(check(kObject, kSelector), "x-detect: DCBAfake receiver  VNYFakeObject lengthOfBytes: \n");
  EXPECT_EQ(error(), "SEGV_MAPERR  DCBAfake receiver   VNYFakeObject lengthOfBytes: ");
}

// Each of the four reads in turn points into the page that cannot be read;
// the class name is then empty, the selector still shown.
TEST_F(ObjectCheckTest, AChainBrokenAtAnyReadLeavesTheClassNameEmpty) {
  struct Case {
    const char* what;
    uint64_t at;  // the word made to point into page B; 0: r0 itself
    const char* log;
    const char* error;
  } const cases[] = {
      {"the class pointer at r0", 0, "x-detect:  lengthOfBytes: \n", "SEGV_MAPERR   lengthOfBytes: "},
      // The class word 0x41425344 reads "DSBA".
      {"the class's data", kObject, "x-detect: DSBAfake receiver   lengthOfBytes: \n",
       "SEGV_MAPERR  DSBAfake receiver    lengthOfBytes: "},
      {"the read-only part", kClass + 16, "x-detect: DCBAfake receiver   lengthOfBytes: \n",
       "SEGV_MAPERR  DCBAfake receiver    lengthOfBytes: "},
      {"the name pointer", kData + 8, "x-detect: DCBAfake receiver   lengthOfBytes: \n",
       "SEGV_MAPERR  DCBAfake receiver    lengthOfBytes: "},
      {"the name", kReadOnly + 16, "x-detect: DCBAfake receiver   lengthOfBytes: \n",
       "SEGV_MAPERR  DCBAfake receiver    lengthOfBytes: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layout();
    uint64_t r0 = kObject;
    if (c.at == 0) {
      r0 = kNone + 0x100;
    } else {
      uint32_t old = 0;
      std::memcpy(&old, reinterpret_cast<void*>(c.at), 4);
      word(c.at, old + 0x1000);
    }
    EXPECT_EQ(check(r0, kSelector), c.log);
    EXPECT_EQ(error(), c.error);
  }
}

TEST_F(ObjectCheckTest, UnreadableRegistersLeaveOnlyTheHeading) {
  struct Case {
    const char* what;
    uint64_t r0, r1;
    const char* log;
    const char* error;
  } const cases[] = {
      {"nothing", kNone + 0x100, kNone + 0x700, "x-detect:", "SEGV_MAPERR"},
      {"null registers", 0, 0, "x-detect:", "SEGV_MAPERR"},
      {"the selector alone", 0x2c, kSelector, "x-detect:  lengthOfBytes: \n",
       "SEGV_MAPERR   lengthOfBytes: "},
      {"no selector", kObject, 0, "x-detect: DCBAfake receiver  VNYFakeObject  \n",
       "SEGV_MAPERR  DCBAfake receiver   VNYFakeObject  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layout();
    EXPECT_EQ(check(c.r0, c.r1), c.log);
    EXPECT_EQ(error(), c.error);
  }
}

// 64 bytes are read in one piece: a receiver in the last bytes of a page
// shows no bytes, though its class chain is still followed.
TEST_F(ObjectCheckTest, AReceiverShortOfSixtyFourReadableBytesShowsNone) {
  uint64_t last = kNone - 8;
  word(last, uint32_t(kClass));
  EXPECT_EQ(check(last, kSelector), "x-detect: VNYFakeObject lengthOfBytes: \n");
  EXPECT_EQ(error(), "SEGV_MAPERR  VNYFakeObject lengthOfBytes: ");
}

TEST_F(ObjectCheckTest, TextsWithoutAZeroInSixtyFourBytesAreCutThere) {
  fill(kObject + 4, 'o', 100);
  fill(kName, 'N', 100);
  fill(kSelector, 's', 100);
  const std::string receiver = "DCBA" + std::string(60, 'o');
  const std::string names = std::string(64, 'N') + " " + std::string(64, 's');
  EXPECT_EQ(check(kObject, kSelector), "x-detect: " + receiver + "  " + names + " \n");
  EXPECT_EQ(error(), "SEGV_MAPERR  " + receiver + "   " + names + " ");
}

// The texts are stored and sent as UTF-8: a byte outside a valid sequence
// shows as "?", a valid one is kept.
TEST_F(ObjectCheckTest, BytesThatAreNotUtf8ShowAsQuestionMarks) {
  bytes(kObject + 4, "\xff\xfe ok \xc3\xa9 \xe2\x82 \xed\xa0\x80 \xc0\xaf");
  bytes(kName, "Caf\xc3\xa9");
  EXPECT_EQ(check(kObject, kSelector),
            "x-detect: DCBA?? ok \xc3\xa9 ?? ??? ??  Caf\xc3\xa9 lengthOfBytes: \n");
}

// A full error is cut, never written past.
TEST_F(ObjectCheckTest, ALongErrorIsCutAtItsEnd) {
  std::string old(sizeof state_->error - 20, 'e');
  std::strcpy(state_->error, old.c_str());
  check(kObject, kSelector);
  EXPECT_EQ(error(), old + "  DCBAfake receiver");
}

}  // namespace
