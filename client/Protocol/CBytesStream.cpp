#include "client/Protocol/CBytesStream.h"

#include <cstring>

namespace zelframe {

namespace {
const char* const kEOF = "new EOFException()";
}

int CBytesReader::read(unsigned char* buffer, int n) {
  if (!buffer) throw CBytesException("new NullPointerException()");
  if (n < 0) throw CBytesException("new IndexOutOfBoundsException()");
  if (position >= size) return -1;
  int count = n < available() ? n : available();
  std::memcpy(buffer, data + position, size_t(count));
  position += count;
  return count;
}

int CBytesReader::readByte() {
  if (position >= size) throw CBytesException(kEOF);
  return data[position++];
}

int CBytesReader::readUnsignedShort() {
  if (available() < 2) {
    position = size;
    throw CBytesException(kEOF);
  }
  int v = (data[position] << 8) | data[position + 1];
  position += 2;
  return v;
}

int CBytesReader::readShort() { return static_cast<short>(readUnsignedShort()); }

int CBytesReader::readInt() {
  if (available() < 4) {
    position = size;
    throw CBytesException(kEOF);
  }
  const unsigned char* p = data + position;
  position += 4;
  return static_cast<int>((unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]));
}

}  // namespace zelframe
