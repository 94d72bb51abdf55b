// The debug texts values print as "%@": a string is its own text, a number
// its decimal text (booleans 1 and 0), null "<null>", bytes "<0a1b2c3d 4e5f>"
// (blank after every four bytes), a date "2001-01-01 00:00:00 +0000" (UTC),
// arrays and dictionaries in the phone's layout:
//
//   (                 {
//       a,                key = value;
//       b                 inner =     {
//   )                         x = 1;
//                         };
//                     }
//
// Inside containers a string is quoted unless it is only ASCII letters and
// digits; quoted, '"' and '\' are escaped, control characters written as
// \n, \t, \r or \Uxxxx, and everything beyond ASCII as \Uxxxx (UTF-16 units).
#pragma once
#include <string>

#include "compat/foundation/Value.h"

namespace fnd {

std::string descriptionOf(const Value& v);
// The text of `v` as an element of a container nested `indent` levels deep.
std::string descriptionOf(const Value& v, int indent);
std::string dataDescription(const Bytes& b);
std::string dateDescription(double secondsSince1970);

}  // namespace fnd
