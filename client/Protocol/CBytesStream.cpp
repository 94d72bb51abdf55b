#include "client/Protocol/CBytesStream.h"

#include <cstring>

namespace zelframe {

namespace {
const char* const kEOF = "new EOFException()";
const char* const kOutOfBounds = "new IndexOutOfBoundsException()";
}  // namespace

CBytesWriter::CBytesWriter() : m_data(kInitialCapacity, 0) {}

void CBytesWriter::ensure(int extra) {
  size_t needed = size_t(m_count) + size_t(extra);
  if (needed <= m_data.size()) return;
  size_t grown = m_data.size() * 2;
  m_data.resize(grown > needed ? grown : needed, 0);
}

void CBytesWriter::writeByte(int byte) {
  ensure(1);
  m_data[size_t(m_count++)] = static_cast<unsigned char>(byte);
}

void CBytesWriter::writeShort(int v) {
  ensure(2);
  putShortAt(m_count, v);
  m_count += 2;
}

void CBytesWriter::writeInt(int v) {
  ensure(4);
  unsigned u = static_cast<unsigned>(v);
  unsigned char* p = m_data.data() + m_count;
  p[0] = static_cast<unsigned char>(u >> 24);
  p[1] = static_cast<unsigned char>(u >> 16);
  p[2] = static_cast<unsigned char>(u >> 8);
  p[3] = static_cast<unsigned char>(u);
  m_count += 4;
}

void CBytesWriter::write(const unsigned char* src, int off, int len, int srcLen) {
  // off + len compared in 64 bits: the sum of two ints may overflow.
  if (off < 0 || len < 0 || off > srcLen || (long long)off + len > srcLen)
    throw CBytesException(kOutOfBounds);
  if (len == 0) return;
  ensure(len);
  std::memcpy(m_data.data() + m_count, src + off, size_t(len));
  m_count += len;
}

void CBytesWriter::writeBytesWriter(const CBytesWriter& other) { write(other.data(), other.getCount()); }

void CBytesWriter::putShortAt(int index, int v) {
  m_data[size_t(index)] = static_cast<unsigned char>(v >> 8);
  m_data[size_t(index) + 1] = static_cast<unsigned char>(v);
}

void CBytesWriter::writeSizeFlag() {
  m_sizeFlag = m_count;
  writeShort(0);
}

void CBytesWriter::fillSizeFlag(bool includeFlag) {
  int size = m_count - m_sizeFlag - (includeFlag ? 0 : 2);
  putShortAt(m_sizeFlag, size);
}

const std::vector<unsigned char>& CBytesWriter::toSocketMsgByteArray() {
  if (m_count >= 2) putShortAt(0, m_count);
  if (m_bodyStart + 2 <= m_count) putShortAt(m_bodyStart, m_count - m_bodyStart);
  return toByteArray();
}

const std::vector<unsigned char>& CBytesWriter::toByteArray() {
  m_data.resize(size_t(m_count));
  return m_data;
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
  return static_cast<int>((unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) |
                          unsigned(p[3]));
}

}  // namespace zelframe
