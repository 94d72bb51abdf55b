// Numbers read from the start of a text the way the phone's string readings
// do: leading blanks skipped, an optional sign, then as many digits as fit;
// whatever follows is ignored ("12x" is 12) and a text without a number is 0.
// Integers saturate at their type's limits.
#pragma once
#include <string>

namespace fnd {

int intValueOf(const std::string& s);
long long longLongValueOf(const std::string& s);
// Decimal digits, an optional fraction and exponent; no hexadecimal, no
// "inf" or "nan".
double doubleValueOf(const std::string& s);
float floatValueOf(const std::string& s);
// True on a leading 'Y', 'y', 'T', 't' or a non-zero digit (after blanks, a
// sign and leading zeros).
bool boolValueOf(const std::string& s);

// The shortest decimal text that reads back as the same number ("0.1",
// "1", "1e+20"), as numbers print themselves.
std::string shortestText(double v);
std::string shortestText(float v);

}  // namespace fnd
