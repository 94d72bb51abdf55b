// The reporting client's serialiser: the game's Wyz byte rules under this
// variant's policy. Every stream error is the one WyzDecodeException, and
// a tag search stops at a structure end that then counts as the field
// when its tag (0) is the one sought, so the read fails on its type.
#pragma once
#include "base/util/WyzStream.h"

namespace analyticsoyb {

struct VnyWyzPolicy {
  [[noreturn]] static void fail(oyb::WyzError kind, const std::string& text);
  static const bool kStructEndMatchesTag = true;
};

// A byte-block field holds the object side's bytes (fnd::Bytes), so that
// they move between a structure and its mirror object without a copy.
using WyzBytes = std::vector<unsigned char>;

using oyb::BufferReader;
using oyb::BufferWriter;
using oyb::WyzDecodeException;
using oyb::WyzException;
using oyb::WyzStructBase;

template <typename Reader>
using WyzInputStream = oyb::WyzInputStream<Reader, VnyWyzPolicy>;
template <typename Writer>
using WyzOutputStream = oyb::WyzOutputStream<Writer, VnyWyzPolicy>;

using VnyReader = WyzInputStream<BufferReader>;
using VnyWriter = WyzOutputStream<BufferWriter>;

}  // namespace analyticsoyb
