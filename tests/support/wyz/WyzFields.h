// The top-level fields of a structure's bytes, one at a time, for tests that
// write a body with some fields left out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/Protocol/WyzStream.h"

namespace wyztest {

// Calls each(tag, begin, end) for every top-level field of `all`, in the
// order the bytes hold them; begin and end are offsets into `all`.
template <typename F>
void forEachField(const std::vector<unsigned char>& all, F each) {
  oyb::WyzReader is(all.data(), all.size());
  while (is.remaining()) {
    size_t start = is.position();
    uint8_t type, tag;
    is.skip(is.peekHead(type, tag));
    is.skipField(type);
    each(int(tag), start, is.position());
  }
}

}  // namespace wyztest
