// The object check over made registers and a made object in memory (see
// FakeObject.h). The expected texts are worked out by hand: "x-detect:",
// " %s " of the 64 bytes at r0, the line " %s %s " of class name and
// selector, and the error "%@ %@" of the old error and each text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sources/crashhandler/capture/AnaCrashState.h"
#include "sources/crashhandler/capture/child/FakeObject.h"

namespace {

using namespace vny;
using namespace vnytest;

const uint64_t kNone = kObjPageB;

class ObjectCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!mapFakeObject()) GTEST_SKIP() << "the pages at " << std::hex << kObjPageA << " are taken";
    mapped_ = true;
    layout();
  }
  void TearDown() override {
    if (mapped_) unmapFakeObject();
  }

  // The object, its class chain and the selector, and a record whose
  // report text ends with the register block.
  void layout() {
    writeFakeObject();
    state_ = std::make_unique<AnaCrashState>();
    state_->crashlog.text("registers\n");
    std::strcpy(state_->error, "SEGV_MAPERR");
    state_->hasError = true;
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
    uint64_t at;  // the word moved into page B, so the read after it fails; 0: r0
    const char* log;
    const char* error;
  } const cases[] = {
      {"read 1, the class at r0", 0, "x-detect:  lengthOfBytes: \n", "SEGV_MAPERR   lengthOfBytes: "},
      // The class word 0x41425344 reads "DSBA".
      {"read 2, the data at class + 16", kObject, "x-detect: DSBAfake receiver   lengthOfBytes: \n",
       "SEGV_MAPERR  DSBAfake receiver    lengthOfBytes: "},
      {"read 3, the read-only part at data + 8", kClass + 16,
       "x-detect: DCBAfake receiver   lengthOfBytes: \n",
       "SEGV_MAPERR  DCBAfake receiver    lengthOfBytes: "},
      {"read 4, the name at read-only part + 16", kClassData + 8,
       "x-detect: DCBAfake receiver   lengthOfBytes: \n",
       "SEGV_MAPERR  DCBAfake receiver    lengthOfBytes: "},
      {"the name's bytes", kClassReadOnly + 16, "x-detect: DCBAfake receiver   lengthOfBytes: \n",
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
      putWord(c.at, old + 0x1000);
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
  putWord(last, uint32_t(kClass));
  EXPECT_EQ(check(last, kSelector), "x-detect: VNYFakeObject lengthOfBytes: \n");
  EXPECT_EQ(error(), "SEGV_MAPERR  VNYFakeObject lengthOfBytes: ");
}

TEST_F(ObjectCheckTest, TextsWithoutAZeroInSixtyFourBytesAreCutThere) {
  fill(kObject + 4, 'o', 100);
  fill(kClassName, 'N', 100);
  fill(kSelector, 's', 100);
  const std::string receiver = "DCBA" + std::string(60, 'o');
  const std::string names = std::string(64, 'N') + " " + std::string(64, 's');
  EXPECT_EQ(check(kObject, kSelector), "x-detect: " + receiver + "  " + names + " \n");
  EXPECT_EQ(error(), "SEGV_MAPERR  " + receiver + "   " + names + " ");
}

// The texts are stored and sent as UTF-8: a byte outside a valid sequence
// shows as "?", a valid one is kept.
TEST_F(ObjectCheckTest, BytesThatAreNotUtf8ShowAsQuestionMarks) {
  putBytes(kObject + 4, "\xff\xfe ok \xc3\xa9 \xe2\x82 \xed\xa0\x80 \xc0\xaf");
  putBytes(kClassName, "Caf\xc3\xa9");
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
