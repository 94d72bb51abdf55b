// Checked reading of package records. Packages arrive by resource update, so
// every count and length is checked against the bytes left before it drives
// a loop or an allocation; the first shortfall is logged with its reason and
// the record (and with it the load) fails.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/util/ByteBuffer.h"

namespace zelframe {

class zel_ifstream;

// A variable-length signed integer being read: its first byte tells how many
// bytes follow, which bit is the sign and the top bits of the magnitude.
struct PackVarint {
  explicit PackVarint(unsigned char first);
  void add(unsigned char next) { mag = (mag << 8) | next; }
  int value() const { return (first & sign) ? static_cast<int>(0u - mag) : static_cast<int>(mag); }
  unsigned char first;
  int follow;
  uint32_t sign;
  uint32_t mag;
};

class PackIn {
 public:
  explicit PackIn(zel_ifstream& s);

  zel_ifstream& stream() { return s_; }

  // Bytes between the stream position and the end of the package.
  long left();
  // At least n bytes left; otherwise fails with `what`.
  bool need(long n, const char* what);
  bool fail(const char* what);

  bool i32(int& v, const char* what);
  bool i16(short& v, const char* what);
  bool u16(int& v, const char* what);
  bool u8(unsigned char& v, const char* what);
  bool s8(signed char& v, const char* what);
  // Stream string: signed 16-bit length (negative is refused), then bytes.
  bool str(std::string& v, const char* what);
  bool bytes(ByteBuffer& v, long n, const char* what);
  bool skip(long n, const char* what);
  // Variable-length signed integer; a value cut off by the end fails.
  bool varint(int& v, const char* what);
  // Array of kind 5: unsigned 16-bit count, then variable ints.
  bool array5(std::vector<int>& v, const char* what);
  // Array of kind 3: unsigned 16-bit length (0xFFFF: a 32-bit length
  // follows), then the bytes.
  bool array3(ByteBuffer& v, const char* what);
  // Array of kind 3 taken as text up to its first zero byte.
  bool array3Text(std::string& v, const char* what);

  // A file name that stays inside its folder: relative, no ".." part.
  static bool safeName(std::string const& name);

  // The end of a package for streams the loader opened; other streams find
  // theirs by seeking.
  static void setEnd(zel_ifstream* s, long end);
  static void clearEnd(zel_ifstream* s);

 private:
  bool raw(void* dst, int n, const char* what);
  zel_ifstream& s_;
  long end_;
};

// Keeps a stream's end registered for the duration of a load.
class PackEndScope {
 public:
  PackEndScope(zel_ifstream* s, long end) : s_(s) { PackIn::setEnd(s, end); }
  ~PackEndScope() { PackIn::clearEnd(s_); }

 private:
  zel_ifstream* s_;
};

}  // namespace zelframe
