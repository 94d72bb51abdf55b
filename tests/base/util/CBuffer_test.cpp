#include "base/util/CBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zelframe {
namespace {

std::string held(const CBuffer& b) {
  return std::string(reinterpret_cast<const char*>(b.getBuffer()), size_t(b.getLength()));
}

TEST(CBuffer, ConstructionStates) {
  CBuffer empty;
  EXPECT_EQ(empty.getBuffer(), nullptr);
  EXPECT_EQ(empty.getBufferSize(), 0);
  EXPECT_EQ(empty.getLength(), 0);

  CBuffer sized(16);
  ASSERT_NE(sized.getBuffer(), nullptr);
  EXPECT_EQ(sized.getBufferSize(), 16);
  EXPECT_EQ(sized.getLength(), 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(sized.getBuffer()[i], 0) << i;

  CBuffer zero(0);
  EXPECT_EQ(zero.getBuffer(), nullptr);
  EXPECT_EQ(zero.getBufferSize(), 0);
}

TEST(CBuffer, GrowthFollowsReserveRule) {
  CBuffer b;
  EXPECT_EQ(b.attachBack("0123456789", 10, 0), 1);
  EXPECT_EQ(b.getBufferSize(), 10);
  EXPECT_EQ(b.attachBack("x", 1, 1024), 1);
  EXPECT_EQ(b.getBufferSize(), 10 + 1024);
  EXPECT_EQ(b.getLength(), 11);
  EXPECT_EQ(held(b), "0123456789x");

  // Room left: no new array.
  unsigned char* before = b.getBuffer();
  EXPECT_EQ(b.attachBack("abc", 3, 4096), 1);
  EXPECT_EQ(b.getBuffer(), before);
  EXPECT_EQ(b.getBufferSize(), 1034);
  EXPECT_EQ(held(b), "0123456789xabc");

  // A count larger than the reserve wins.
  CBuffer c(4);
  c.attachBack("ab", 2, 0);
  EXPECT_EQ(c.attachBack("cdefgh", 6, 3), 1);
  EXPECT_EQ(c.getBufferSize(), 2 + 6);
  EXPECT_EQ(held(c), "abcdefgh");
}

TEST(CBuffer, RejectedAppendsChangeNothing) {
  CBuffer b;
  b.attachBack("abc", 3, 0);
  EXPECT_EQ(b.attachBack(nullptr, 3, 0), 0);
  EXPECT_EQ(b.attachBack("x", 0, 100), 0);
  EXPECT_EQ(b.attachBack("x", -1, 100), 0);
  EXPECT_EQ(b.getBufferSize(), 3);
  EXPECT_EQ(held(b), "abc");
}

TEST(CBuffer, DetachFront) {
  CBuffer b;
  b.attachBack("abcdef", 6, 10);
  ASSERT_EQ(b.getBufferSize(), 10);

  EXPECT_EQ(b.detachFront(0), 0);
  EXPECT_EQ(b.detachFront(7), 0);
  EXPECT_EQ(held(b), "abcdef");

  EXPECT_EQ(b.detachFront(2), 1);
  EXPECT_EQ(held(b), "cdef");
  EXPECT_EQ(b.getBufferSize(), 10);
  // The tail behind the kept bytes is zeroed.
  for (int i = b.getLength(); i < b.getBufferSize(); ++i) EXPECT_EQ(b.getBuffer()[i], 0) << i;

  unsigned char* before = b.getBuffer();
  EXPECT_EQ(b.detachFront(4), 1);
  EXPECT_EQ(b.getLength(), 0);
  EXPECT_EQ(b.getBuffer(), before);
  EXPECT_EQ(b.getBufferSize(), 10);

  // Reuses the kept array.
  EXPECT_EQ(b.attachBack("zz", 2, 0), 1);
  EXPECT_EQ(b.getBuffer(), before);
  EXPECT_EQ(held(b), "zz");
}

TEST(CBuffer, ClearFreesEverything) {
  CBuffer b(8);
  b.attachBack("abc", 3, 0);
  EXPECT_EQ(b.clear(), 0);
  EXPECT_EQ(b.getBuffer(), nullptr);
  EXPECT_EQ(b.getBufferSize(), 0);
  EXPECT_EQ(b.getLength(), 0);
  EXPECT_EQ(b.attachBack("q", 1, 0), 1);
  EXPECT_EQ(held(b), "q");
}

// Queue use as the transfer makes of it: many appends and partial drains.
TEST(CBuffer, StreamingKeepsOrder) {
  CBuffer b;
  std::string expect;
  std::string got;
  for (int i = 0; i < 200; ++i) {
    std::string piece(size_t(i % 13 + 1), char('a' + i % 26));
    ASSERT_EQ(b.attachBack(piece.data(), int(piece.size()), 64), 1);
    expect += piece;
    if (i % 3 == 2) {
      int n = b.getLength() / 2 + 1;
      got.append(reinterpret_cast<const char*>(b.getBuffer()), size_t(n));
      ASSERT_EQ(b.detachFront(n), 1);
    }
    ASSERT_LE(b.getLength(), b.getBufferSize());
  }
  got += held(b);
  EXPECT_EQ(got, expect);
}

}  // namespace
}  // namespace zelframe
