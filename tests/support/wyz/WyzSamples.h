// Generated structures filled with their samples and read back from bytes,
// for the tests of the structures, the replies and the tables.
#pragma once
#include <vector>

#include "client/Protocol/WyzStream.h"

namespace wyztest {

// A structure with every field set to a value of its own, by the sample
// filler generated beside the structure (found by argument lookup).
template <typename T>
T sample() {
  T s;
  int n = 1;
  wyzFillSample(s, n);
  return s;
}

// A fresh structure read from a body.
template <typename T>
T decoded(const std::vector<unsigned char>& b) {
  T s;
  oyb::WyzReader is(b.data(), b.size());
  s.readFrom(is);
  return s;
}

}  // namespace wyztest
