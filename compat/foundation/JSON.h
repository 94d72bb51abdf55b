// JSON to values and back. Reading goes through jsoncpp; objects come back
// with their keys in the reader's (sorted) order. Writing keeps the
// dictionaries' order and writes as the platform does: compact, '/' as
// "\/", text beyond ASCII as UTF-8, integers by their digits and other
// numbers in their shortest form; pretty printing puts two blanks per level
// and " : " between key and value.
#pragma once
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

namespace fnd {

enum NSJSONReadingOptions : unsigned {
  NSJSONReadingMutableContainers = 1,  // values are always writable here
  NSJSONReadingMutableLeaves = 2,
  NSJSONReadingAllowFragments = 4,
};

enum NSJSONWritingOptions : unsigned {
  NSJSONWritingPrettyPrinted = 1,
  NSJSONWritingSortedKeys = 2,
  NSJSONWritingFragmentsAllowed = 4,
};

class NSJSONSerialization {
 public:
  // Nesting deeper than this is refused as bad input.
  static constexpr int kMaxDepth = 512;

  // The value of the text, or null with `error` set: bad syntax, text
  // after the value, a string that is not UTF-8, nesting beyond kMaxDepth,
  // or (without NSJSONReadingAllowFragments) a top level that is neither
  // an object nor an array. Integers read as 'q' numbers ('Q' above the
  // signed range), other numbers as 'd', true and false as booleans.
  static Value JSONObjectWithData(const Bytes& data, unsigned options = 0, std::string* error = nullptr);
  static Value JSONObjectWithString(const std::string& text, unsigned options = 0,
                                    std::string* error = nullptr);

  // True for an array or dictionary (or, with fragments, any value) made of
  // strings, numbers (not NaN or infinite), booleans, null, arrays and
  // dictionaries whose keys are strings.
  static bool isValidJSONObject(const Value& v, unsigned options = 0);
  // None when !isValidJSONObject(v, options).
  static std::optional<Bytes> dataWithJSONObject(const Value& v, unsigned options = 0);
  static std::optional<std::string> stringWithJSONObject(const Value& v, unsigned options = 0);
};

}  // namespace fnd
