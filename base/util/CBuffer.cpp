#include "base/util/CBuffer.h"

#include <algorithm>
#include <cstring>

namespace zelframe {

CBuffer::CBuffer() : buffer(nullptr), bufferSize(0), length(0) {}

CBuffer::CBuffer(int size) : buffer(nullptr), bufferSize(0), length(0) {
  if (size > 0) {
    buffer = new unsigned char[size]();
    bufferSize = size;
  }
}

CBuffer::~CBuffer() { delete[] buffer; }

int CBuffer::clear() {
  delete[] buffer;
  buffer = nullptr;
  bufferSize = 0;
  length = 0;
  return 0;
}

int CBuffer::attachBack(const void* data, int count, int reserve) {
  if (!data || count <= 0) return 0;
  if (bufferSize - length < count) {
    int grow = std::max(count, reserve);
    int size = length + grow;
    unsigned char* fresh = new unsigned char[size];
    if (length > 0) std::memcpy(fresh, buffer, size_t(length));
    delete[] buffer;
    buffer = fresh;
    bufferSize = size;
  }
  std::memcpy(buffer + length, data, size_t(count));
  length += count;
  return 1;
}

int CBuffer::detachFront(int count) {
  if (count <= 0 || count > length) return 0;
  if (count == length) {
    length = 0;
    return 1;
  }
  // A fresh zeroed array keeps the freed tail clean.
  unsigned char* fresh = new unsigned char[bufferSize]();
  std::memcpy(fresh, buffer + count, size_t(length - count));
  delete[] buffer;
  buffer = fresh;
  length -= count;
  return 1;
}

}  // namespace zelframe
