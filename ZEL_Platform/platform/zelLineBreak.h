// Where a line of text may not break: closing punctuation never begins a
// line, and opening marks never end one. Every layout that breaks text into
// lines asks these, so that a lone "？" or "。" never starts a line.
#pragma once
#include <cstdint>

namespace zelframe {

// Unicode code points.
bool zelMayStartLine(uint32_t code);
bool zelMayEndLine(uint32_t code);

// One GBK character at `s` (a byte below 0x80 or a lead and trail pair);
// `length` is its byte count, 1 or 2.
bool zelGbkMayStartLine(const char* s, int length);
bool zelGbkMayEndLine(const char* s, int length);

}  // namespace zelframe
