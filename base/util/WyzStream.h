// The Wyz tag/type encoding: every message body, table file and stored
// record of the client, and the SDKs' object layers (CocoaWYZ). One set of
// byte rules; a variant (the SDK's, the push client's, the reporting
// client's) reuses them with its own policy type, which decides how errors
// are raised and how a structure end meets a tag search.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace oyb {

// Type codes of a field head.
enum WyzType : uint8_t {
  kWyzInt8 = 0,
  kWyzInt16 = 1,
  kWyzInt32 = 2,
  kWyzInt64 = 3,
  kWyzFloat = 4,
  kWyzDouble = 5,
  kWyzString1 = 6,
  kWyzString4 = 7,
  kWyzMap = 8,
  kWyzList = 9,
  kWyzStructBegin = 10,
  kWyzStructEnd = 11,
  kWyzZero = 12,
  kWyzSimpleList = 13,
};

const uint32_t kWyzMaxStringLength = 104857600;  // 0x6400000
// Room made at once for a container read into one array, at most.
const size_t kWyzMaxReservedBytes = size_t(4) << 20;
// Nested structures and containers deeper than this are refused: outside
// input must not drive the recursion of reading or skipping.
const int kWyzMaxDepth = 64;

class WyzException : public std::runtime_error {
 public:
  explicit WyzException(const std::string& what) : std::runtime_error(what) {}
};
class WyzDecodeException : public WyzException {
 public:
  using WyzException::WyzException;
};
class WyzDecodeMismatch : public WyzDecodeException {
 public:
  using WyzDecodeException::WyzDecodeException;
};
class WyzDecodeRequireNotExist : public WyzDecodeException {
 public:
  using WyzDecodeException::WyzDecodeException;
};
class WyzDecodeInvalidValue : public WyzDecodeException {
 public:
  using WyzDecodeException::WyzDecodeException;
};

enum class WyzError { Overflow, Mismatch, RequireNotExist, InvalidValue };

// printf-style text of an error; formats are always our own constants.
std::string wyzFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The game protocol's policy: three kinds of decode error; a tag search
// stops at a structure end without finding the tag.
struct WyzGamePolicy {
  [[noreturn]] static void fail(WyzError kind, const std::string& text);
  static const bool kStructEndMatchesTag = false;
};

// What a structure's byte-block field holds in the game's structures.
using WyzBytes = std::vector<char>;

class WyzStructBase {
 public:
  virtual ~WyzStructBase() = default;
};

// Read cursor over bytes it does not own.
class BufferReader {
 public:
  BufferReader() = default;
  BufferReader(const void* data, size_t length) { setBuffer(data, length); }
  void setBuffer(const void* data, size_t length) {
    m_buf = static_cast<const unsigned char*>(data);
    m_len = length;
    m_pos = 0;
  }
  void reset() { m_pos = 0; }
  size_t length() const { return m_len; }
  size_t position() const { return m_pos; }
  size_t remaining() const { return m_len - m_pos; }
  const unsigned char* current() const { return m_buf + m_pos; }

 protected:
  const unsigned char* m_buf = nullptr;
  size_t m_len = 0;
  size_t m_pos = 0;
};

// Growable byte sink that owns its bytes; a finished message can be
// taken out whole, with no copy. The vector's size is the room made so
// far, the length the bytes written: small writes are stored in line. A
// write past the room is appended to the bytes written, so the vector
// moves only those and the new bytes are not zeroed before they are
// copied; a message sized beforehand is copied into its output once.
class BufferWriter {
 public:
  BufferWriter() = default;
  BufferWriter(const BufferWriter&) = delete;
  BufferWriter& operator=(const BufferWriter&) = delete;

  // Room for `total` bytes in all: a writer that knows its size asks once.
  void reserve(size_t total) {
    if (total <= m_buf.capacity()) return;
    m_buf.resize(m_len);
    m_buf.reserve(total);
  }
  void append(const void* data, size_t n) {
    if (m_buf.size() - m_len < n) return appendPast(data, n);
    if (n) std::memcpy(m_buf.data() + m_len, data, n);
    m_len += n;
  }
  void appendByte(unsigned char b) {
    if (m_buf.size() == m_len) grow();
    m_buf[m_len++] = b;
  }
  void reset() { m_len = 0; }
  const unsigned char* getBuffer() const { return m_buf.data(); }
  size_t getLength() const { return m_len; }
  std::vector<unsigned char> bytes() const {
    return std::vector<unsigned char>(m_buf.begin(), m_buf.begin() + long(m_len));
  }
  // The bytes written, handed over; the writer is empty after it.
  std::vector<unsigned char> takeBytes() {
    m_buf.resize(m_len);
    m_len = 0;
    std::vector<unsigned char> out;
    out.swap(m_buf);
    return out;
  }

 protected:
  // Room for more bytes, twice the bytes written (a message is built with
  // few moves); within what the vector holds already when it holds more,
  // so the room reserved for a later long write is not zeroed. Out of
  // line, so that the writes that fit stay small enough to go in line.
  void grow();
  void appendPast(const void* data, size_t n);
  std::vector<unsigned char> m_buf;
  size_t m_len = 0;
};

template <typename Reader, typename Policy = WyzGamePolicy>
class WyzInputStream;
template <typename Writer, typename Policy = WyzGamePolicy>
class WyzOutputStream;

namespace detail {

template <typename T>
struct IsStruct : std::is_base_of<WyzStructBase, T> {};

}  // namespace detail

template <typename Reader, typename Policy>
class WyzInputStream : public Reader {
 public:
  WyzInputStream() = default;
  WyzInputStream(const void* data, size_t length) { this->setBuffer(data, length); }

  // Head at the position, not consumed: returns its length (1 or 2).
  // Every field read looks here, most twice: read in place.
  size_t peekHead(uint8_t& type, uint8_t& tag) const {
    if (this->m_pos >= this->m_len) overflow();
    unsigned char b = this->m_buf[this->m_pos];
    type = b & 0x0F;
    tag = b >> 4;
    if (tag != 15) return 1;
    if (this->m_len - this->m_pos < 2) overflow();
    tag = this->m_buf[this->m_pos + 1];
    return 2;
  }

  void peekBuf(void* dest, size_t n, size_t offset) const {
    if (this->m_pos + offset + n > this->m_len || this->m_pos + offset < this->m_pos) overflow();
    std::memcpy(dest, this->m_buf + this->m_pos + offset, n);
  }
  void skip(size_t n) {
    if (n > this->m_len - this->m_pos) overflow();
    this->m_pos += n;
  }

  // Whether the field of that tag is at the position, skipping the fields
  // before it. Most often it is the next one: its head is read in place.
  bool skipToTag(uint8_t tag) {
    uint8_t type, got;
    if (headHere(type, got) && got == tag && type != kWyzStructEnd) return true;
    return seekTag(tag);
  }

  void skipField(uint8_t type) {
    switch (type) {
      case kWyzInt8: skip(1); break;
      case kWyzInt16: skip(2); break;
      case kWyzInt32:
      case kWyzFloat: skip(4); break;
      case kWyzInt64:
      case kWyzDouble: skip(8); break;
      case kWyzString1: skip(readU8()); break;
      case kWyzString4: skip(readU32()); break;
      case kWyzMap:
      case kWyzList: {
        int count = 0;
        read(count, 0, true);
        // A count below 1 skips nothing more.
        if (count < 1) break;
        DepthGuard guard(*this);
        size_t fields = size_t(count) * (type == kWyzMap ? 2 : 1);
        for (size_t i = 0; i < fields; ++i) {
          uint8_t t, g;
          skip(peekHead(t, g));
          skipField(t);
        }
        break;
      }
      case kWyzStructBegin: {
        DepthGuard guard(*this);
        skipToStructEnd();
        break;
      }
      case kWyzStructEnd:
      case kWyzZero: break;
      case kWyzSimpleList: {
        uint8_t t, g;
        skip(peekHead(t, g));
        if (t != kWyzInt8)
          Policy::fail(WyzError::Mismatch,
                       wyzFormat("skipField with invalid type, type value: %d, %d.", type, t));
        int count = 0;
        read(count, 0, true);
        if (count > 0) skip(size_t(count));
        break;
      }
      default:
        Policy::fail(WyzError::Mismatch, wyzFormat("skipField with invalid type, type value:%d.", type));
    }
  }

  void skipToStructEnd() {
    for (;;) {
      uint8_t type, tag;
      skip(peekHead(type, tag));
      // Most often the end is next: a structure read whole.
      if (type == kWyzStructEnd) return;
      skipField(type);
    }
  }

  // ---- scalars ----
  void read(char& v, uint8_t tag, bool required) { readChar(v, tag, required); }
  // A missing field leaves the caller's value unread as well as unchanged.
  void read(bool& v, uint8_t tag, bool required) {
    char c = 0;
    if (readChar(c, tag, required)) v = c != 0;
  }
  void read(short& v, uint8_t tag, bool required) {
    uint8_t type;
    if (!find(tag, required, "require field not exist, tag: %d", type)) return;
    switch (type) {
      case kWyzZero: v = 0; break;
      case kWyzInt8: v = static_cast<signed char>(readU8()); break;
      case kWyzInt16: v = static_cast<short>(readU16()); break;
      default: mismatch("read 'Short' type mismatch, tag: %d, get type: %d.", tag, type);
    }
  }
  void read(int& v, uint8_t tag, bool required) {
    uint8_t type;
    if (!find(tag, required, "require field not exist, tag: %d", type)) return;
    switch (type) {
      case kWyzZero: v = 0; break;
      case kWyzInt8: v = static_cast<signed char>(readU8()); break;
      case kWyzInt16: v = static_cast<short>(readU16()); break;
      case kWyzInt32: v = static_cast<int>(readU32()); break;
      default: mismatch("read 'Int32' type mismatch, tag: %d, get type: %d.", tag, type);
    }
  }
  void read(long long& v, uint8_t tag, bool required) { readInt64(v, tag, required); }
  // Unsigned 32-bit fields travel as 64-bit integers; the low 32 bits count.
  // A missing field leaves the caller's value unread as well as unchanged.
  void read(unsigned int& v, uint8_t tag, bool required) {
    long long wide = 0;
    if (readInt64(wide, tag, required)) v = static_cast<unsigned int>(wide);
  }
  void read(float& v, uint8_t tag, bool required) {
    uint8_t type;
    if (!find(tag, required, "require field not exist, tag: %d", type)) return;
    if (type == kWyzZero) {
      v = 0.0f;
    } else if (type == kWyzFloat) {
      uint32_t bits = readU32();
      std::memcpy(&v, &bits, 4);
    } else {
      mismatch("read 'Float' type mismatch, tag: %d, get type: %d.", tag, type);
    }
  }
  void read(std::string& v, uint8_t tag, bool required) {
    uint8_t type;
    if (!find(tag, required, "require field not exist, tag: %d", type)) return;
    size_t n;
    if (type == kWyzString1) {
      n = readU8();
    } else if (type == kWyzString4) {
      uint32_t len = readU32();
      if (len > kWyzMaxStringLength)
        Policy::fail(WyzError::InvalidValue,
                     wyzFormat("invalid string size, tag: %d, size: %d", tag, int(len)));
      n = len;
    } else {
      mismatch("read 'string' type mismatch, tag: %d, get type: %d.", tag, type);
    }
    if (n > this->m_len - this->m_pos) overflow();
    const char* at = reinterpret_cast<const char*>(this->m_buf + this->m_pos);
    // A string with the room takes the plain copy (no overlap to mind); a
    // new one is made at its length in one step.
    if (v.capacity() >= n) {
      v.clear();
      v.append(at, n);
    } else {
      v = std::string(at, n);
    }
    this->m_pos += n;
  }

  // ---- containers ----
  // A byte block, into either byte type.
  void read(std::vector<char>& v, uint8_t tag, bool required) { readBytes(v, tag, required); }
  void read(std::vector<unsigned char>& v, uint8_t tag, bool required) { readBytes(v, tag, required); }

  template <typename T>
  void read(std::vector<T>& v, uint8_t tag, bool required) {
    uint8_t type;
    if (!find(tag, required, "require field not exist, tag: %d", type)) return;
    if (type != kWyzList) mismatch("read 'vector' type mismatch, tag: %d, get type: %d.", tag, type);
    int count = readCount("invalid size, tag: %d, type: %d, size: %d", tag, type, 1);
    DepthGuard guard(*this);
    v.resize(size_t(count));
    for (int i = 0; i < count; ++i) read(v[size_t(i)], 0, true);
  }

  // A map field's head and count; -1 when an optional field is absent.
  int readMapCount(uint8_t tag, bool required) {
    uint8_t type;
    if (!find(tag, required, "require field not exist, tag: %d", type)) return -1;
    if (type != kWyzMap) mismatch("read 'map' type mismatch, tag: %d, get type: %d.", tag, type);
    int count = 0;
    read(count, 0, true);
    // Every entry takes at least two heads.
    if (count < 0 || size_t(count) > this->remaining() / 2)
      Policy::fail(WyzError::InvalidValue, wyzFormat("invalid map, tag: %d, size: %d", tag, count));
    return count;
  }

  template <typename K, typename V>
  void read(std::map<K, V>& m, uint8_t tag, bool required) {
    const int count = readMapCount(tag, required);
    if (count < 0) return;
    DepthGuard guard(*this);
    m.clear();
    for (int i = 0; i < count; ++i) {
      K key{};
      read(key, 0, true);
      if (m.empty() || m.rbegin()->first < key) {
        // Keys come in ascending order as written: the value is read
        // straight into its own node at the end.
        auto at = m.emplace_hint(m.end(), std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                                 std::forward_as_tuple());
        try {
          read(at->second, 1, true);
        } catch (...) {
          m.erase(at);
          throw;
        }
      } else {
        V value{};
        read(value, 1, true);
        m.emplace(std::move(key), std::move(value));  // a repeated key keeps the first
      }
    }
  }

  // A map field into its entries, in key order and the first of a
  // repeated key kept: what read(std::map&) would hold, in one array,
  // with no node per entry. The entries read before a failure stay.
  template <typename K, typename V>
  void readMapEntries(std::vector<std::pair<K, V>>& entries, uint8_t tag, bool required) {
    const int count = readMapCount(tag, required);
    if (count < 0) return;
    DepthGuard guard(*this);
    entries.clear();
    // Room for the count at once, up to a bound: a count that lies about
    // the bytes behind it grows the array no faster than they are read.
    entries.reserve(std::min(size_t(count), kWyzMaxReservedBytes / sizeof(std::pair<K, V>) + 1));
    bool ascending = true;
    try {
      for (int i = 0; i < count; ++i) {
        K key{};
        read(key, 0, true);
        if (!entries.empty() && !(entries.back().first < key)) ascending = false;
        entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                             std::forward_as_tuple());
        try {
          read(entries.back().second, 1, true);
        } catch (...) {
          entries.pop_back();
          throw;
        }
      }
    } catch (...) {
      if (!ascending) keepFirstInKeyOrder(entries);
      throw;
    }
    if (!ascending) keepFirstInKeyOrder(entries);
  }

  template <typename T, typename = typename std::enable_if<detail::IsStruct<T>::value>::type>
  void read(T& s, uint8_t tag, bool required) {
    uint8_t type;
    if (!find(tag, required, "require field not exist, tag: %d", type)) return;
    if (type != kWyzStructBegin) mismatch("read 'struct' type mismatch, tag: %d, get type: %d.", tag, type);
    DepthGuard guard(*this);
    s.readFrom(*this);
    skipToStructEnd();
  }

  int depth() const { return m_depth; }

  // Raw big-endian values at the position, no head; past the end is the
  // policy's overflow.
  unsigned char readU8() {
    if (this->m_pos >= this->m_len) overflow();
    return this->m_buf[this->m_pos++];
  }
  uint16_t readU16() {
    if (this->m_len - this->m_pos < 2) overflow();
    const unsigned char* p = this->m_buf + this->m_pos;
    this->m_pos += 2;
    return uint16_t((p[0] << 8) | p[1]);
  }
  uint32_t readU32() {
    if (this->m_len - this->m_pos < 4) overflow();
    const unsigned char* p = this->m_buf + this->m_pos;
    this->m_pos += 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  }
  uint64_t readU64() {
    uint64_t hi = readU32();
    return (hi << 32) | readU32();
  }

 private:
  // The search itself, skipping the fields before the tag.
  bool seekTag(uint8_t tag) {
    try {
      while (this->m_pos < this->m_len) {
        uint8_t type, got;
        size_t n = peekHead(type, got);
        if (got >= tag || type == kWyzStructEnd) {
          if (type == kWyzStructEnd) return Policy::kStructEndMatchesTag && got == tag;
          return got == tag;
        }
        this->m_pos += n;
        skipField(type);
      }
    } catch (const WyzDecodeException&) {
    }
    return false;
  }

  template <typename K, typename V>
  static void keepFirstInKeyOrder(std::vector<std::pair<K, V>>& entries) {
    auto byKey = [](const std::pair<K, V>& a, const std::pair<K, V>& b) { return a.first < b.first; };
    std::stable_sort(entries.begin(), entries.end(), byKey);
    auto same = [](const std::pair<K, V>& a, const std::pair<K, V>& b) { return !(a.first < b.first); };
    entries.erase(std::unique(entries.begin(), entries.end(), same), entries.end());
  }

  struct DepthGuard {
    explicit DepthGuard(WyzInputStream& s) : stream(s) {
      if (++stream.m_depth > kWyzMaxDepth) {
        --stream.m_depth;
        Policy::fail(WyzError::InvalidValue, wyzFormat("nesting deeper than %d", kWyzMaxDepth));
      }
    }
    ~DepthGuard() { --stream.m_depth; }
    WyzInputStream& stream;
  };

  [[noreturn]] void overflow() const {
    Policy::fail(WyzError::Overflow,
                 wyzFormat("buffer overflow when peekBuf, over %u.", unsigned(this->m_len)));
  }
  [[noreturn]] static void mismatch(const char* format, int tag, int type) {
    Policy::fail(WyzError::Mismatch, wyzFormat(format, tag, type));
  }

  // False when an optional field is absent.
  bool readInt64(long long& v, uint8_t tag, bool required) {
    uint8_t type;
    if (!find(tag, required, "require field not exist, tag: %d", type)) return false;
    switch (type) {
      case kWyzZero: v = 0; break;
      case kWyzInt8: v = static_cast<signed char>(readU8()); break;
      case kWyzInt16: v = static_cast<short>(readU16()); break;
      case kWyzInt32: v = static_cast<int>(readU32()); break;
      case kWyzInt64: v = static_cast<long long>(readU64()); break;
      default: mismatch("read 'Int64' type mismatch, tag: %d, get type: %d.", tag, type);
    }
    return true;
  }

  // False when an optional field is absent.
  bool readChar(char& v, uint8_t tag, bool required) {
    uint8_t type;
    if (!find(tag, required, "require field not exist, tag: %d.", type)) return false;
    if (type == kWyzZero)
      v = 0;
    else if (type == kWyzInt8)
      v = char(readU8());
    else
      mismatch("read 'Char' type mismatch, tag: %d, get type: %d.", tag, type);
    return true;
  }

  // The head at the position and its length, or 0 when no whole head is
  // left; never fails.
  size_t headHere(uint8_t& type, uint8_t& tag) const {
    if (this->m_pos >= this->m_len) return 0;
    unsigned char b = this->m_buf[this->m_pos];
    type = b & 0x0F;
    tag = b >> 4;
    if (tag != 15) return 1;
    if (this->m_len - this->m_pos < 2) return 0;
    tag = this->m_buf[this->m_pos + 1];
    return 2;
  }

  // Finds the field and consumes its head; false when an optional field is
  // absent. The next field, most often the one sought, is taken in line.
  bool find(uint8_t tag, bool required, const char* missing, uint8_t& type) {
    uint8_t here;
    if (size_t n = headHere(type, here)) {
      if (here == tag && type != kWyzStructEnd) {
        this->m_pos += n;
        return true;
      }
    }
    return findPast(tag, required, missing, type);
  }

  bool findPast(uint8_t tag, bool required, const char* missing, uint8_t& type) {
    if (!seekTag(tag)) {
      if (required) Policy::fail(WyzError::RequireNotExist, wyzFormat(missing, tag));
      return false;
    }
    uint8_t got;
    this->m_pos += peekHead(type, got);
    return true;
  }

  // A list count: never negative, never more elements than bytes left
  // (each element takes a head of at least one byte), checked before any
  // allocation.
  int readCount(const char* format, int tag, int type, size_t minBytes) {
    int count = 0;
    read(count, 0, true);
    if (count < 0 || size_t(count) > this->remaining() / minBytes)
      Policy::fail(WyzError::InvalidValue, wyzFormat(format, tag, type, count));
    return count;
  }

  template <typename Byte>
  void readBytes(std::vector<Byte>& v, uint8_t tag, bool required) {
    uint8_t type;
    if (!find(tag, required, "require field not exist, tag: %d", type)) return;
    if (type == kWyzList) {
      int count = readCount("invalid size, tag: %d, type: %d, size: %d", tag, type, 1);
      v.resize(size_t(count));
      for (int i = 0; i < count; ++i) {
        char c = 0;
        read(c, 0, true);
        v[size_t(i)] = Byte(c);
      }
    } else if (type == kWyzSimpleList) {
      uint8_t inner, innerTag;
      skip(peekHead(inner, innerTag));
      if (inner != kWyzInt8)
        Policy::fail(WyzError::Mismatch, wyzFormat("type mismatch, tag: %d, type: %d, %d", tag, type, inner));
      int count = 0;
      read(count, 0, true);
      if (count < 0 || size_t(count) > this->remaining())
        Policy::fail(WyzError::InvalidValue,
                     wyzFormat("invalid size, tag: %d, type: %d, %d, size: %d", tag, type, inner, count));
      const Byte* at = reinterpret_cast<const Byte*>(this->m_buf + this->m_pos);
      v.assign(at, at + count);
      this->m_pos += size_t(count);
    } else {
      Policy::fail(WyzError::Mismatch, wyzFormat("type mismatch, tag: %d, type: %d", tag, type));
    }
  }

  int m_depth = 0;
};

template <typename Writer, typename Policy>
class WyzOutputStream : public Writer {
 public:
  void writeHead(uint8_t type, uint8_t tag) {
    if (tag < 15) {
      this->appendByte(uint8_t((tag << 4) | type));
    } else {
      unsigned char h[2] = {uint8_t(0xF0 | type), tag};
      this->append(h, 2);
    }
  }

  void write(char v, uint8_t tag) {
    if (v == 0) {
      writeHead(kWyzZero, tag);
    } else {
      writeHead(kWyzInt8, tag);
      this->appendByte(static_cast<unsigned char>(v));
    }
  }
  void write(bool v, uint8_t tag) { write(char(v ? 1 : 0), tag); }
  void write(short v, uint8_t tag) {
    if (v >= -128 && v <= 127) return write(char(v), tag);
    writeHead(kWyzInt16, tag);
    be(uint64_t(uint16_t(v)), 2);
  }
  void write(int v, uint8_t tag) {
    if (v >= -32768 && v <= 32767) return write(short(v), tag);
    writeHead(kWyzInt32, tag);
    be(uint64_t(uint32_t(v)), 4);
  }
  void write(long long v, uint8_t tag) {
    if (v >= -2147483647LL - 1 && v <= 2147483647LL) return write(int(v), tag);
    writeHead(kWyzInt64, tag);
    be(uint64_t(v), 8);
  }
  // Zero-extended to the 64-bit form.
  void write(unsigned int v, uint8_t tag) { write(static_cast<long long>(v), tag); }
  void write(float v, uint8_t tag) {
    writeHead(kWyzFloat, tag);
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    be(bits, 4);
  }
  void write(const std::string& v, uint8_t tag) {
    size_t n = v.size();
    if (n < 256) {
      writeHead(kWyzString1, tag);
      this->appendByte(uint8_t(n));
    } else {
      if (n > kWyzMaxStringLength)
        Policy::fail(WyzError::InvalidValue,
                     wyzFormat("invalid string size, tag: %d, size: %u", tag, unsigned(n)));
      writeHead(kWyzString4, tag);
      be(n, 4);
    }
    this->append(v.data(), n);
  }
  void write(double v, uint8_t tag) {
    writeHead(kWyzDouble, tag);
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    be(bits, 8);
  }
  void write(const std::vector<char>& v, uint8_t tag) { writeSimpleList(v.data(), v.size(), tag); }
  void write(const std::vector<unsigned char>& v, uint8_t tag) { writeSimpleList(v.data(), v.size(), tag); }
  // A byte block: head, the inner head 0x00, the count, the bytes.
  void writeSimpleList(const void* data, size_t n, uint8_t tag) {
    writeHead(kWyzSimpleList, tag);
    this->appendByte(0x00);
    write(static_cast<long long>(n), 0);
    this->append(data, n);
  }
  // Raw big-endian value of n bytes, no head.
  void writeRaw(uint64_t v, int n) { be(v, n); }
  template <typename T>
  void write(const std::vector<T>& v, uint8_t tag) {
    writeHead(kWyzList, tag);
    write(int(v.size()), 0);
    for (const T& e : v) write(e, 0);
  }
  template <typename K, typename V>
  void write(const std::map<K, V>& m, uint8_t tag) {
    writeHead(kWyzMap, tag);
    write(int(m.size()), 0);
    for (const auto& e : m) {
      write(e.first, 0);
      write(e.second, 1);
    }
  }
  template <typename T, typename = typename std::enable_if<detail::IsStruct<T>::value>::type>
  void write(const T& s, uint8_t tag) {
    writeHead(kWyzStructBegin, tag);
    s.writeTo(*this);
    this->appendByte(kWyzStructEnd);
  }

 private:
  void be(uint64_t v, int n) {
    unsigned char b[8];
    for (int i = 0; i < n; ++i) b[i] = uint8_t(v >> (8 * (n - 1 - i)));
    this->append(b, size_t(n));
  }
};

// The game protocol's streams.
using WyzReader = WyzInputStream<BufferReader>;
using WyzWriter = WyzOutputStream<BufferWriter>;

}  // namespace oyb
