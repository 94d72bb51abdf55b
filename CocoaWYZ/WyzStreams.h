// The variant streams: a writer that owns a doubling buffer and a reader
// over bytes, both on the core's byte rules (WyzStream.h). See WyzVariant.h
// for what a variant's policy decides.
#pragma once
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CocoaWYZ/WyzVariant.h"

namespace wyz {

template <class P>
class Object;
template <class P>
struct ClassInfo;

// What a description-driven read expects: a value class, a structure class,
// or a pair (a map's key and value descriptions; a list's element as the
// value, with no key).
template <class P>
struct Desc {
  enum Kind { None, Number, String, Data, Struct, Pair };
  Kind kind = None;
  const ClassInfo<P>* cls = nullptr;
  std::shared_ptr<const Desc> key, value;

  static Desc of(Kind k, const ClassInfo<P>* c = nullptr) {
    Desc d;
    d.kind = k;
    d.cls = c;
    return d;
  }
  static Desc pair(std::shared_ptr<const Desc> k, std::shared_ptr<const Desc> v) {
    Desc d;
    d.kind = Pair;
    d.key = std::move(k);
    d.value = std::move(v);
    return d;
  }
};

// The writer's buffer (the stream base's buffer, capacity and cursor).
template <class P>
class GrowBuffer {
 public:
  GrowBuffer(const GrowBuffer&) = delete;
  GrowBuffer& operator=(const GrowBuffer&) = delete;

  uint8_t* streamBuffer() { return buf_.get(); }
  const uint8_t* streamBuffer() const { return buf_.get(); }
  int streamSize() const { return size_; }
  int cursor() const { return cursor_; }

  // Makes room for n more bytes: the capacity doubles until they fit.
  void preventBufferOverflow(int n);
  // Every field head and number comes here: what fits is stored in line.
  void append(const void* data, size_t n) {
    if (size_ != 0 && n <= size_t(size_ - cursor_)) {
      copySmall(buf_.get() + cursor_, static_cast<const uint8_t*>(data), n);
      cursor_ += int(n);
      return;
    }
    if (n > size_t(INT_MAX - cursor_)) {
      P::failed("-[WyzOutputStream preventBufferOverflow:]", __LINE__, "_streamBuffer");
      throw PushAbandon();
    }
    preventBufferOverflow(int(n));
    if (n) std::memcpy(buf_.get() + cursor_, data, n);
    cursor_ += int(n);
  }
  void appendByte(unsigned char b) {
    if (cursor_ < size_) {
      buf_.get()[cursor_++] = b;
      return;
    }
    append(&b, 1);
  }

 protected:
  // Most writes are a number's 1 to 8 bytes or a short text: copied with
  // two overlapping moves of a fixed width rather than a call to memcpy
  // for a handful of bytes.
  static void copySmall(uint8_t* to, const uint8_t* from, size_t n) {
    if (n >= 8 && n <= 16) {
      uint64_t a, b;
      std::memcpy(&a, from, 8);
      std::memcpy(&b, from + n - 8, 8);
      std::memcpy(to, &a, 8);
      std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
      uint32_t a, b;
      std::memcpy(&a, from, 4);
      std::memcpy(&b, from + n - 4, 4);
      std::memcpy(to, &a, 4);
      std::memcpy(to + n - 4, &b, 4);
    } else if (n > 0 && n < 4) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    } else if (n > 16) {
      std::memcpy(to, from, n);
    }
  }

  GrowBuffer() = default;
  explicit GrowBuffer(int capacity) : size_(capacity > 0 ? capacity : 1) {
    buf_.reset(static_cast<uint8_t*>(std::malloc(size_t(size_))));
  }
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> buf_;
  int size_ = 0;
  int cursor_ = 0;
};

template <class P>
class OutputStream : public oyb::WyzOutputStream<GrowBuffer<P>, CorePolicy<P>> {
 public:
  static const int kDefaultCapacity = 4096;
  explicit OutputStream(int capacity = kDefaultCapacity);
  // streamWithCapability: room for n bytes and a little more.
  static std::unique_ptr<OutputStream> streamWithCapability(int n) {
    return std::unique_ptr<OutputStream>(new OutputStream(n + 64));
  }

  // A copy of the bytes written so far.
  Bytes data() const { return Bytes(this->streamBuffer(), this->streamBuffer() + this->cursor_); }
  std::string description() const;

  // Raw writes, no head.
  void writeInt1(int8_t v) { this->writeRaw(uint8_t(v), 1); }
  void writeInt2(int16_t v) { this->writeRaw(uint16_t(v), 2); }
  void writeInt4(int32_t v) { this->writeRaw(uint32_t(v), 4); }
  void writeInt8(int64_t v) { this->writeRaw(uint64_t(v), 8); }
  void writeBytes(const void* p, int n) {
    if (n > 0) this->append(p, size_t(n));
  }
  void fillWithZero(unsigned n);
  // A tag of 0 to 14 shares the byte with the type; any other, one above
  // 255 or below 0 too, takes the two-byte head with its low byte second
  // (it is never cut to 8 bits before the choice).
  void writeTag(int tag, int type);

  // Fields.
  void writeInt(int64_t v, int tag);
  void writeFloat(float v, int tag);
  void writeDouble(double v, int tag);
  void writeNumber(const Value& number, int tag, bool required);
  void writeString(const Value& string, int tag, bool required);
  void writeData(const Value& data, int tag, bool required);
  void writeArray(const Value& array, int tag, bool required);
  void writeDictionary(const Value& dictionary, int tag, bool required);
  void writeObject(const Value& object, int tag, bool required);
  void writeAnything(const Value& value, int tag, bool required);

 private:
  // False (after the report) when the value is null: required is a failure.
  bool present(const Value& v, bool required, const char* op);
  template <typename F>
  void guarded(F f);
};

template <class P>
class InputStream : public oyb::WyzInputStream<oyb::BufferReader, CorePolicy<P>> {
 public:
  // Over bytes the caller keeps alive (streamWithBuffer:length:).
  InputStream(const void* data, int length);
  // Over a copy it keeps (streamWithData:).
  explicit InputStream(Bytes data);

  int streamSize() const { return int(this->m_len); }
  int cursor() const { return int(this->m_pos); }
  const uint8_t* streamBuffer() const { return this->m_buf; }
  Bytes data() const { return Bytes(this->m_buf, this->m_buf + this->m_len); }
  std::string description() const;

  int headType() const { return headType_; }
  int headTag() const { return headTag_; }
  void setHeadType(int type) { headType_ = type; }
  bool peakHead();
  bool readHead();

  // Raw reads; the SDK variant first checks the last head's type.
  int8_t readInt1();
  int16_t readInt2();
  int32_t readInt4();
  int64_t readInt8();
  float readFloat();
  double readDouble();
  // Push variant: bytes that stop at the end of the buffer.
  Bytes readBytes(unsigned n);
  void skip(unsigned n);

  // Fields by tag.
  int64_t readInt(int tag);
  float readFloat(int tag);
  double readDouble(int tag);
  Value readNumber(int tag, bool required);
  // A number field as the property of type code `code` holds it, an
  // integer made straight into that type.
  Value readNumberAs(int tag, bool required, char code);
  Value readString(int tag, bool required);
  Value readData(int tag, bool required);
  Value readObject(int tag, bool required, const Desc<P>& description);
  Value readArray(int tag, bool required, const Desc<P>& element);
  Value readDictionary(int tag, bool required, const Desc<P>& pair);
  Value readAnything(int tag, bool required, const Desc<P>& description);

 private:
  // The number whose head was just read.
  Value numberAtHead();
  // The field at the position has this tag (its head then consumed).
  bool lookUp(int tag, bool required);
  // n items of `width` bytes each from the position fit (the count comes
  // from the data: no product is formed). A read that does not fit ends
  // at the end of the bytes, so the containers around it end too.
  bool fits(int64_t n, int width = 1);
  bool atEnd() const { return this->m_pos >= this->m_len; }
  template <typename R, typename F>
  R guarded(R fallback, F f);
  template <typename T>
  T readReal(int tag, int type, const char* op);
  void skipRest();

  Bytes own_;
  int nesting_ = 0;
  int headType_ = 14;
  int headTag_ = 0;
};

}  // namespace wyz
