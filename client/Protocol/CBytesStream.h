// Big-endian byte reader over a borrowed buffer: the packet heads are read
// with it. Reading past the end raises CBytesException with the texts the
// rest of the protocol expects.
#pragma once
#include <stdexcept>
#include <string>

namespace zelframe {

class CBytesException : public std::runtime_error {
 public:
  explicit CBytesException(const std::string& what) : std::runtime_error(what) {}
};

class CBytesReader {
 public:
  CBytesReader(const unsigned char* bytes, int length) { reSetReaderData(bytes, length); }

  void reSetReaderData(const unsigned char* bytes, int length) {
    data = bytes;
    size = length < 0 ? 0 : length;
    position = 0;
  }
  int available() const { return size - position; }

  // Copies the smaller of n and the bytes left; -1 when nothing is left.
  int read(unsigned char* buffer, int n);
  int readByte();
  int readShort();
  int readUnsignedShort();
  int readInt();

  // Read directly by the reply decoder to build a Wyz stream over the rest.
  const unsigned char* data;
  int position;
  int size;
};

}  // namespace zelframe
