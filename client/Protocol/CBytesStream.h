// Big-endian byte writer and reader: the packet heads are written and read
// with them. Range errors and reading past the end raise CBytesException
// with the texts the rest of the protocol expects.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace zelframe {

class CBytesException : public std::runtime_error {
 public:
  explicit CBytesException(const std::string& what) : std::runtime_error(what) {}
};

// Growable writer: 1024 zero bytes at construction, grown to at least
// twice its capacity when a write does not fit.
class CBytesWriter {
 public:
  static const int kInitialCapacity = 1024;

  CBytesWriter();

  void write(int byte) { writeByte(byte); }
  void writeByte(int byte);
  void writeShort(int v);
  void writeInt(int v);
  // Appends len bytes of src + off; raises on a range outside srcLen.
  void write(const unsigned char* src, int off, int len, int srcLen);
  void write(const unsigned char* src, int len) { write(src, 0, len, len); }
  void writeBytesWriter(const CBytesWriter& other);

  // Reserves a two-byte size field at the current count.
  void writeSizeFlag();
  // Patches the reserved field with the bytes written since it, the two
  // size bytes included when includeFlag is true.
  void fillSizeFlag(bool includeFlag);
  void setBodyStartIndex() { m_bodyStart = m_count; }

  // Patches the total length into the first two bytes and the body length
  // at the body start, then returns exactly the bytes written.
  const std::vector<unsigned char>& toSocketMsgByteArray();
  const std::vector<unsigned char>& toByteArray();

  int getCount() const { return m_count; }
  const unsigned char* data() const { return m_data.data(); }
  size_t capacity() const { return m_data.size(); }

 private:
  void ensure(int extra);
  void putShortAt(int index, int v);

  std::vector<unsigned char> m_data;
  int m_count = 0;
  int m_sizeFlag = 0;
  int m_bodyStart = 0;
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
