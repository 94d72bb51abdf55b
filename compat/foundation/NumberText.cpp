#include "compat/foundation/NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace fnd {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

size_t skipBlanks(const std::string& s, size_t i) {
  while (i < s.size() && blank(s[i])) ++i;
  return i;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Reads [sign]digits from i; saturates at lo/hi.
long long readInteger(const std::string& s, long long lo, long long hi) {
  size_t i = skipBlanks(s, 0);
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  unsigned long long acc = 0;
  const unsigned long long limit =
      neg ? static_cast<unsigned long long>(-(lo + 1)) + 1u : static_cast<unsigned long long>(hi);
  bool over = false;
  for (; i < s.size() && digit(s[i]); ++i) {
    unsigned d = unsigned(s[i] - '0');
    if (over || acc > (limit - d) / 10u) {
      over = true;
      continue;
    }
    acc = acc * 10u + d;
  }
  if (over) return neg ? lo : hi;
  if (neg) return acc == 0 ? 0 : -static_cast<long long>(acc - 1u) - 1;
  return static_cast<long long>(acc);
}

}  // namespace

int intValueOf(const std::string& s) { return static_cast<int>(readInteger(s, INT_MIN, INT_MAX)); }

long long longLongValueOf(const std::string& s) { return readInteger(s, LLONG_MIN, LLONG_MAX); }

double doubleValueOf(const std::string& s) {
  size_t i = skipBlanks(s, 0);
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  size_t start = i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < s.size() && digit(s[i])) ++i, ++intDigits;
  if (i < s.size() && s[i] == '.') {
    size_t j = i + 1;
    while (j < s.size() && digit(s[j])) ++j, ++fracDigits;
    if (intDigits || fracDigits) i = j;
  }
  if (!intDigits && !fracDigits) return 0.0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t k = j;
    while (k < s.size() && digit(s[k])) ++k;
    if (k > j) i = k;
  }
  double v = 0;
  std::string part = s.substr(start, i - start);
  if (part[0] == '.') part.insert(part.begin(), '0');
  std::from_chars(part.data(), part.data() + part.size(), v);
  return neg ? -v : v;
}

float floatValueOf(const std::string& s) { return static_cast<float>(doubleValueOf(s)); }

bool boolValueOf(const std::string& s) {
  size_t i = skipBlanks(s, 0);
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && s[i] == '0') ++i;
  if (i >= s.size()) return false;
  char c = s[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string shortestText(double v) {
  char buf[40];
  for (int prec = 1; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

std::string shortestText(float v) {
  char buf[40];
  for (int prec = 1; prec <= 9; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, double(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace fnd
