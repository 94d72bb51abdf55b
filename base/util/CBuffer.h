// Growable byte buffer: bytes go in at the back and leave at the front.
// The TCP transfer keeps its pending bytes in one, the Ogg stream its
// decoded sound.
#pragma once
#include "base/util/zelLog.h"

namespace zelframe {

class CBuffer {
 public:
  CBuffer();
  explicit CBuffer(int size);
  virtual ~CBuffer();

  CBuffer(const CBuffer&) = delete;
  CBuffer& operator=(const CBuffer&) = delete;

  // Frees the array; always 0.
  int clear();
  // Appends `count` bytes; when the room left is short, the new array has
  // length + max(count, reserve) bytes. 0 (nothing done) for null data or
  // a count of 0 or less.
  int attachBack(const void* data, int count, int reserve);
  // Drops `count` bytes at the front; 0 (nothing done) for a count of 0
  // or less, or more than is held.
  int detachFront(int count);

  unsigned char* getBuffer() const { return buffer; }
  int getBufferSize() const { return bufferSize; }
  int getLength() const { return length; }

 private:
  unsigned char* buffer;
  int bufferSize;
  int length;
};

}  // namespace zelframe
