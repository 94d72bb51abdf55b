// Structures and helpers the serialiser's tests share: the same
// declarations under both variants, bytes written out by hand.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "BVPlatform/Hix/Serializable/WyzSdk.h"
#include "CocoaWYZ/KPWyz.h"

namespace wyztest {

inline wyz::Bytes B(std::initializer_list<int> bytes) {
  wyz::Bytes out;
  for (int b : bytes) out.push_back(uint8_t(b));
  return out;
}
inline wyz::Bytes operator+(wyz::Bytes a, const wyz::Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline std::string hex(const wyz::Bytes& b) {
  std::string out;
  char two[4];
  for (uint8_t c : b) {
    std::snprintf(two, sizeof two, "%02X ", c);
    out += two;
  }
  return out;
}

// Declared b before a: the writer still goes in tag order.
#define WYZTEST_AB(X) X(I32, 2, o, b, _, _) X(STR, 1, r, a, NIL, _)
// Knows tags 0 and 1 (and 2 in the second).
#define WYZTEST_01(X) X(I32, 0, r, x, _, _) X(STR, 1, r, y, EMPTY, _)
#define WYZTEST_02(X) X(I32, 0, r, x, _, _) X(I32, 2, o, z, _, _)
#define WYZTEST_LEAF(X) X(I32, 1, r, flag, _, _) X(I32, 2, r, year, _, _) X(I32, 3, r, level, _, _)
#define WYZTEST_HOLDER(X) X(LIST, 3, r, leaves, VOLeaf, Leaf) X(MAP, 4, o, counts, M09ONSStringONSNumber, _)

#define WYZTEST_NONE(X)

#define WYZTEST_CLASSES(Base)                            \
  WYZ_V2_STRUCT(Base, Empty, "Test.Empty", WYZTEST_NONE) \
  WYZ_V2_STRUCT(Base, AB, "Test.AB", WYZTEST_AB)         \
  WYZ_V2_STRUCT(Base, K01, "Test.K01", WYZTEST_01)       \
  WYZ_V2_STRUCT(Base, K02, "Test.K02", WYZTEST_02)       \
  WYZ_V2_STRUCT(Base, Leaf, "Test.Leaf", WYZTEST_LEAF)   \
  WYZ_V2_STRUCT(Base, Holder, "Test.Holder", WYZTEST_HOLDER)

namespace sdk {
WYZTEST_CLASSES(hix::WyzObjectV2)
}
namespace push {
WYZTEST_CLASSES(kp::KPWyzObjectV2)
}

// The variants side by side, for typed tests.
struct Sdk {
  using Policy = hix::WyzSdkPolicy;
  using Empty = sdk::Empty;
  using AB = sdk::AB;
  using K01 = sdk::K01;
  using K02 = sdk::K02;
  using Leaf = sdk::Leaf;
  using Holder = sdk::Holder;
};
struct Push {
  using Policy = kp::KPWyzPolicy;
  using Empty = push::Empty;
  using AB = push::AB;
  using K01 = push::K01;
  using K02 = push::K02;
  using Leaf = push::Leaf;
  using Holder = push::Holder;
};

}  // namespace wyztest
