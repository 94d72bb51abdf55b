// Text and bytes: UTF-8 checks, the GB18030 fallback, hexadecimal, Base64,
// percent escapes and the numeric comparison of version texts.
#pragma once
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

namespace fnd {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool isValidUTF8(const std::string& s);
bool isValidUTF8(const Bytes& b);
// The string of UTF-8 bytes; none for invalid input (as the platform gives nil).
std::optional<std::string> stringWithUTF8Bytes(const Bytes& b);
// GB18030 bytes as UTF-8; none when they are not GB18030.
std::optional<std::string> stringWithGB18030Bytes(const Bytes& b);
// UTF-8 when valid, else GB18030, else none.
std::optional<std::string> stringWithUTF8OrGB18030Bytes(const Bytes& b);
Bytes bytesOf(const std::string& s);
std::string stringOf(const Bytes& b);

// Hexadecimal, two digits a byte, no separators.
std::string hexLower(const Bytes& b);
std::string hexUpper(const Bytes& b);
// Pairs of hexadecimal digits (either case); none for an odd length or
// another character.
std::optional<Bytes> bytesFromHex(const std::string& hex);

// Base64 with "+" and "/", "=" padding and no line breaks.
std::string base64Encode(const Bytes& b);
inline std::string base64Encode(const std::string& s) { return base64Encode(bytesOf(s)); }
// Padding may be missing; with `ignoreUnknown` characters outside the
// alphabet (line breaks, blanks) are skipped, otherwise they fail.
std::optional<Bytes> base64Decode(const std::string& text, bool ignoreUnknown = false);

// The characters a URL may hold as they are: ASCII letters and digits and
// -._~!$&'()*+,;=:@/?#
// Everything else (blanks, '%', '"', '<', '>', '\', '^', '`', '{', '|', '}',
// '[', ']', controls, all beyond ASCII) is written %XX in upper-case hex of
// its UTF-8 bytes. `alsoEscape` names legal characters to escape as well
// (kQueryValueEscapes for a query value); `leaveUnescaped` names characters to
// keep although illegal. Characters beyond ASCII in either list do not
// change anything (such a character is always escaped).
std::string percentEscape(const std::string& text, const std::string& alsoEscape = std::string(),
                          const std::string& leaveUnescaped = std::string());
// The URL's reserved delimiters and '%', escaped in a query value besides
// the illegal characters: a value holding one of them neither ends its
// field or the query nor reads as an escape.
extern const char* const kQueryValueEscapes;  // "!*'();:@&=+$,/?%#[]"
// %XX sequences replaced by their bytes; none when a '%' is not followed by
// two hexadecimal digits or the result is not UTF-8. '+' stays '+'.
std::optional<std::string> percentUnescape(const std::string& text);

enum NSComparisonResult { NSOrderedAscending = -1, NSOrderedSame = 0, NSOrderedDescending = 1 };
// Compares as the platform's numeric string search: runs of digits by their
// value ("1.2.10" is after "1.2.6", "07" equals "7"), other characters one
// by one; when one text is a prefix of the other, the shorter comes first.
NSComparisonResult compareNumeric(const std::string& a, const std::string& b);

}  // namespace fnd
