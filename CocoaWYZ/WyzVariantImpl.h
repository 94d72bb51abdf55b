// The variant code, included once per variant by the file that instantiates
// it (CocoaWYZ/KPWyz.cpp, BVPlatform/Hix/Serializable/WyzSdk.cpp).
#pragma once
#include <algorithm>
#include <mutex>
#include <sstream>
#include <string_view>

#include "CocoaWYZ/WyzObjects.h"
#include "compat/foundation/Description.h"
#include "compat/foundation/Text.h"

namespace wyz {

// ---- writer ----

template <class P>
void GrowBuffer<P>::preventBufferOverflow(int n) {
  if (size_ == 0) {
    P::failed("-[WyzOutputStream preventBufferOverflow:]", __LINE__, "_streamSize != 0");
    throw PushAbandon();
  }
  int capacity = size_;
  while (capacity - cursor_ < n) {
    if (capacity > INT_MAX / 2) {
      P::failed("-[WyzOutputStream preventBufferOverflow:]", __LINE__, "_streamBuffer");
      throw PushAbandon();
    }
    capacity *= 2;
  }
  if (capacity != size_) {
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(buf_.get(), size_t(capacity)));
    if (!grown) {
      P::failed("-[WyzOutputStream preventBufferOverflow:]", __LINE__, "_streamBuffer");
      throw PushAbandon();
    }
    buf_.release();
    buf_.reset(grown);
    size_ = capacity;
  }
}

template <class P>
OutputStream<P>::OutputStream(int capacity) : oyb::WyzOutputStream<GrowBuffer<P>, CorePolicy<P>>() {
  // GrowBuffer's constructor is protected; the core's default one calls it
  // with nothing, so the capacity is set here.
  this->size_ = capacity > 0 ? capacity : 1;
  this->buf_.reset(static_cast<uint8_t*>(std::malloc(size_t(this->size_))));
}

template <class P>
template <typename F>
void OutputStream<P>::guarded(F f) {
  if (!P::kPush) return f();
  try {
    f();
  } catch (const PushAbandon&) {
  }
}

template <class P>
bool OutputStream<P>::present(const Value& v, bool required, const char* op) {
  if (!v.isNull()) return true;
  if (required) P::failed(op, __LINE__, Text<P>::requiredNo());
  return false;
}

template <class P>
void OutputStream<P>::fillWithZero(unsigned n) {
  guarded([&] {
    this->preventBufferOverflow(int(std::min<unsigned>(n, INT_MAX)));
    std::memset(this->buf_.get() + this->cursor_, 0, n);
    this->cursor_ += int(n);
  });
}

template <class P>
void OutputStream<P>::writeTag(int tag, int type) {
  if (tag >= 0 && tag < 15) {
    this->appendByte(uint8_t((tag << 4) | (type & 0x0F)));
  } else {
    unsigned char h[2] = {uint8_t(0xF0 | (type & 0x0F)), uint8_t(tag & 0xFF)};
    this->append(h, 2);
  }
}

template <class P>
void OutputStream<P>::writeInt(int64_t v, int tag) {
  if (v == 0) {
    writeTag(tag, oyb::kWyzZero);
  } else if (v >= INT8_MIN && v <= INT8_MAX) {
    writeTag(tag, oyb::kWyzInt8);
    this->writeRaw(uint8_t(v), 1);
  } else if (v >= INT16_MIN && v <= INT16_MAX) {
    writeTag(tag, oyb::kWyzInt16);
    this->writeRaw(uint16_t(v), 2);
  } else if (v >= INT32_MIN && v <= INT32_MAX) {
    writeTag(tag, oyb::kWyzInt32);
    this->writeRaw(uint32_t(v), 4);
  } else {
    writeTag(tag, oyb::kWyzInt64);
    this->writeRaw(uint64_t(v), 8);
  }
}

template <class P>
void OutputStream<P>::writeFloat(float v, int tag) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  writeTag(tag, oyb::kWyzFloat);
  this->writeRaw(bits, 4);
}

template <class P>
void OutputStream<P>::writeDouble(double v, int tag) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  writeTag(tag, oyb::kWyzDouble);
  this->writeRaw(bits, 8);
}

template <class P>
void OutputStream<P>::writeNumber(const Value& number, int tag, bool required) {
  if (!present(number, required, "-[WyzOutputStream writeNumber:tag:required:]")) return;
  if (!number.isNumber())
    return P::failed("writeNumber", __LINE__, "[number isKindOfClass:[NSNumber class]]");
  guarded([&] {
    char code = number.typeCode();
    if (code == 'd')
      writeDouble(number.doubleValue(), tag);
    else if (code == 'f')
      writeFloat(number.floatValue(), tag);
    else
      writeInt(number.longLongValue(), tag);
  });
}

template <class P>
void OutputStream<P>::writeString(const Value& string, int tag, bool required) {
  if (!present(string, required, "-[WyzOutputStream writeString:tag:required:]")) return;
  if (!string.isString())
    return P::failed("writeString", __LINE__, "[string isKindOfClass:[NSString class]]");
  guarded([&] {
    const std::string& text = string.str();
    size_t n = text.size();
    if (n < 256) {
      writeTag(tag, oyb::kWyzString1);
      this->appendByte(uint8_t(n));
    } else {
      if (n > oyb::kWyzMaxStringLength) CorePolicy<P>::fail(oyb::WyzError::InvalidValue, "string size");
      writeTag(tag, oyb::kWyzString4);
      this->writeRaw(n, 4);
    }
    this->append(text.data(), n);
  });
}

template <class P>
void OutputStream<P>::writeData(const Value& data, int tag, bool required) {
  if (!present(data, required, "-[WyzOutputStream writeData:tag:required:]")) return;
  if (!data.isData()) return P::failed("writeData", __LINE__, "[data isKindOfClass:[NSData class]]");
  guarded([&] {
    const Bytes& bytes = data.bytes();
    writeTag(tag, oyb::kWyzSimpleList);
    this->appendByte(0x00);
    writeInt(int64_t(bytes.size()), 0);
    this->append(bytes.data(), bytes.size());
  });
}

template <class P>
void OutputStream<P>::writeArray(const Value& array, int tag, bool required) {
  if (!present(array, required, "-[WyzOutputStream writeArray:tag:required:]")) return;
  if (!array.isArray()) return P::failed("writeArray", __LINE__, "[array isKindOfClass:[NSArray class]]");
  guarded([&] {
    writeTag(tag, oyb::kWyzList);
    writeInt(int64_t(array.arr().size()), 0);
    for (const Value& e : array.arr()) writeAnything(e, 0, true);
  });
}

template <class P>
void OutputStream<P>::writeDictionary(const Value& dictionary, int tag, bool required) {
  if (!present(dictionary, required, "-[WyzOutputStream writeDictionary:tag:required:]")) return;
  if (!dictionary.isDictionary())
    return P::failed("writeDictionary", __LINE__, "[dictionary isKindOfClass:[NSDictionary class]]");
  guarded([&] {
    writeTag(tag, oyb::kWyzMap);
    writeInt(int64_t(dictionary.dict().count()), 0);
    for (const auto& e : dictionary.dict()) {
      writeAnything(e.first, 0, true);
      writeAnything(e.second, 1, true);
    }
  });
}

template <class P>
void OutputStream<P>::writeObject(const Value& object, int tag, bool required) {
  if (!present(object, required, "-[WyzOutputStream writeObject:tag:required:]")) return;
  auto structure = object.objectAs<Object<P>>();
  if (!structure)
    return P::failed("writeObject", __LINE__,
                     std::string("[object isKindOfClass:[") + P::name("WyzObject") + " class]]");
  guarded([&] {
    OutputStream inner;
    structure->pack(inner);
    writeTag(tag, oyb::kWyzStructBegin);
    this->append(inner.streamBuffer(), size_t(inner.cursor()));
    this->appendByte(oyb::kWyzStructEnd);
  });
}

template <class P>
void OutputStream<P>::writeAnything(const Value& value, int tag, bool required) {
  if (value.isDictionary()) return writeDictionary(value, tag, required);
  if (value.isArray()) return writeArray(value, tag, required);
  if (value.isNumber()) return writeNumber(value, tag, required);
  // A text is no structure: asked first, as most fields are texts.
  if (value.isString()) return writeString(value, tag, required);
  if (value.objectAs<Object<P>>()) return writeObject(value, tag, required);
  if (value.isData()) return writeData(value, tag, required);
  P::failed("-[WyzOutputStream writeAnything:tag:required:]", __LINE__, "0");
}

inline std::string hexText(const uint8_t* p, size_t n) { return fnd::Value::data(p, n).description(); }

template <class P>
std::string OutputStream<P>::description() const {
  return hexText(this->streamBuffer(), 0) + " ^" + std::to_string(this->cursor()) + " " +
         hexText(this->streamBuffer(), size_t(this->cursor()));
}

// ---- reader ----

template <class P>
InputStream<P>::InputStream(const void* data, int length) {
  this->setBuffer(data, length > 0 ? size_t(length) : 0);
}

template <class P>
InputStream<P>::InputStream(Bytes data) : own_(std::move(data)) {
  this->setBuffer(own_.data(), own_.size());
}

template <class P>
std::string InputStream<P>::description() const {
  return hexText(this->m_buf, this->m_pos) + " ^" + std::to_string(this->m_pos) + " " +
         hexText(this->m_buf + this->m_pos, this->m_len - this->m_pos);
}

template <class P>
template <typename R, typename F>
R InputStream<P>::guarded(R fallback, F f) {
  if (!P::kPush) return f();
  try {
    return f();
  } catch (const PushAbandon&) {
    // A read past the bytes (or too deep): nothing after it is read.
    this->m_pos = this->m_len;
    return fallback;
  }
}

template <class P>
bool InputStream<P>::peakHead() {
  if (this->m_pos >= this->m_len) return false;
  uint8_t b = this->m_buf[this->m_pos];
  int tag = b >> 4;
  if (tag == 15) {
    if (this->m_pos + 1 >= this->m_len) return false;
    tag = this->m_buf[this->m_pos + 1];
  }
  headType_ = b & 0x0F;
  headTag_ = tag;
  return true;
}

template <class P>
bool InputStream<P>::readHead() {
  if (!peakHead()) return false;
  this->m_pos += (this->m_buf[this->m_pos] >> 4) == 15 ? 2 : 1;
  return true;
}

template <class P>
bool InputStream<P>::fits(int64_t n, int width) {
  if (n >= 0 && uint64_t(n) <= this->remaining() / uint64_t(width)) return true;
  this->m_pos = this->m_len;
  P::failed("-[WyzInputStream read]", __LINE__, "_cursor + length <= _streamSize");
  return false;
}

inline float bitsToFloat(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
inline double bitsToDouble(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

#define WYZ_RAW_READ_(Ret, Name, Type, Body)                                                 \
  template <class P>                                                                         \
  Ret InputStream<P>::Name() {                                                               \
    if (!P::kPush && headType_ != Type) P::failed(#Name, __LINE__, Text<P>::headType(Type)); \
    return guarded<Ret>(Ret(0), [&] { return Body; });                                       \
  }
WYZ_RAW_READ_(int8_t, readInt1, 0, static_cast<int8_t>(this->readU8()))
WYZ_RAW_READ_(int16_t, readInt2, 1, static_cast<int16_t>(this->readU16()))
WYZ_RAW_READ_(int32_t, readInt4, 2, static_cast<int32_t>(this->readU32()))
WYZ_RAW_READ_(int64_t, readInt8, 3, static_cast<int64_t>(this->readU64()))
WYZ_RAW_READ_(float, readFloat, 4, bitsToFloat(this->readU32()))
WYZ_RAW_READ_(double, readDouble, 5, bitsToDouble(this->readU64()))
#undef WYZ_RAW_READ_

template <class P>
Bytes InputStream<P>::readBytes(unsigned n) {
  if (!fits(n)) return Bytes();
  Bytes out(this->m_buf + this->m_pos, this->m_buf + this->m_pos + n);
  this->m_pos += n;
  return out;
}

template <class P>
void InputStream<P>::skip(unsigned n) {
  this->m_pos += std::min<size_t>(n, this->remaining());
}

template <class P>
bool InputStream<P>::lookUp(int tag, bool required) {
  if (!peakHead() || headTag_ != tag) {
    if (required) P::failed("-[WyzInputStream lookUp]", __LINE__, Text<P>::requiredNo());
    return false;
  }
  readHead();
  return true;
}

template <class P>
int64_t InputStream<P>::readInt(int tag) {
  if (!readHead()) {
    fits(1);
    return 0;
  }
  if (headTag_ != tag) P::failed("-[WyzInputStream readInt:]", __LINE__, "_headTag == tag");
  return guarded<int64_t>(0, [&]() -> int64_t {
    switch (headType_) {
      case oyb::kWyzZero: return 0;
      case oyb::kWyzInt8: return static_cast<int8_t>(this->readU8());
      case oyb::kWyzInt16: return static_cast<int16_t>(this->readU16());
      case oyb::kWyzInt32: return static_cast<int32_t>(this->readU32());
      case oyb::kWyzInt64: return static_cast<int64_t>(this->readU64());
      default: P::failed("-[WyzInputStream readInt:]", __LINE__, "0"); return 0;
    }
  });
}

template <class P>
template <typename T>
T InputStream<P>::readReal(int tag, int type, const char* op) {
  if (!readHead()) {
    fits(1);
    return T(0);
  }
  if (headTag_ != tag) P::failed(op, __LINE__, "_headTag == tag");
  if (headType_ != type) P::failed(op, __LINE__, Text<P>::headType(type));
  // The push variant reads the width anyway.
  int saved = headType_;
  headType_ = type;
  T v = type == oyb::kWyzFloat ? T(readFloat()) : T(readDouble());
  headType_ = saved;
  return v;
}

template <class P>
float InputStream<P>::readFloat(int tag) {
  return readReal<float>(tag, oyb::kWyzFloat, "-[WyzInputStream readFloat:]");
}

template <class P>
double InputStream<P>::readDouble(int tag) {
  return readReal<double>(tag, oyb::kWyzDouble, "-[WyzInputStream readDouble:]");
}

template <class P>
Value InputStream<P>::numberAtHead() {
  switch (headType_) {
    case oyb::kWyzInt8: return Value::numberWithChar(static_cast<signed char>(this->readU8()));
    case oyb::kWyzInt16: return Value::numberWithShort(static_cast<short>(this->readU16()));
    case oyb::kWyzInt32: return Value(static_cast<int>(this->readU32()));
    case oyb::kWyzInt64: return Value(static_cast<long long>(this->readU64()));
    case oyb::kWyzFloat: return Value(bitsToFloat(this->readU32()));
    case oyb::kWyzDouble: return Value(bitsToDouble(this->readU64()));
    case oyb::kWyzZero: return Value::numberWithChar(0);
    default: P::failed("-[WyzInputStream readNumber:required:]", __LINE__, "0"); return Value();
  }
}

template <class P>
Value InputStream<P>::readNumber(int tag, bool required) {
  if (!lookUp(tag, required)) return Value();
  return guarded<Value>(Value(), [&] { return numberAtHead(); });
}

template <class P>
Value InputStream<P>::readNumberAs(int tag, bool required, char code) {
  if (!lookUp(tag, required)) return Value();
  return guarded<Value>(Value(), [&]() -> Value {
    switch (headType_) {
      case oyb::kWyzZero: return numberOfType(0LL, code);
      case oyb::kWyzInt8: return numberOfType(static_cast<signed char>(this->readU8()), code);
      case oyb::kWyzInt16: return numberOfType(static_cast<short>(this->readU16()), code);
      case oyb::kWyzInt32: return numberOfType(static_cast<int>(this->readU32()), code);
      case oyb::kWyzInt64: return numberOfType(static_cast<long long>(this->readU64()), code);
      default: {
        Value v = numberAtHead();
        return v.isNull() ? v : numberOfType(v, code);
      }
    }
  });
}

template <class P>
Value InputStream<P>::readString(int tag, bool required) {
  if (!lookUp(tag, required)) return Value();
  return guarded<Value>(Value(), [&]() -> Value {
    int64_t n;
    if (headType_ == oyb::kWyzString1)
      n = this->readU8();
    else if (headType_ == oyb::kWyzString4)
      n = static_cast<int32_t>(this->readU32());
    else
      return P::failed("-[WyzInputStream readString:required:]", __LINE__, "0"), Value();
    if (!fits(n)) return Value();
    std::string text(reinterpret_cast<const char*>(this->m_buf + this->m_pos), size_t(n));
    this->m_pos += size_t(n);
    if (!fnd::isValidUTF8(text)) return P::kPush ? Value("") : Value();
    return Value(std::move(text));
  });
}

template <class P>
Value InputStream<P>::readData(int tag, bool required) {
  if (!lookUp(tag, required)) return Value();
  return guarded<Value>(Value(), [&]() -> Value {
    if (headType_ != oyb::kWyzSimpleList)
      P::failed("-[WyzInputStream readData:required:]", __LINE__, Text<P>::headType(13));
    if (!readHead()) return fits(1), Value();
    if (headType_ != oyb::kWyzInt8 || headTag_ != 0)
      P::failed("-[WyzInputStream readData:required:]", __LINE__, Text<P>::innerHead());
    int64_t n = readInt(0);
    if (!fits(n)) return Value();
    Value out = Value::data(this->m_buf + this->m_pos, size_t(n));
    this->m_pos += size_t(n);
    return out;
  });
}

template <class P>
void InputStream<P>::skipRest() {
  int depth = 1;
  const char* op = "-[WyzInputStream readObject:required:description:]";
  while (depth > 0 && readHead()) {
    switch (headType_) {
      case oyb::kWyzInt8:
      case oyb::kWyzInt16:
      case oyb::kWyzInt32:
      case oyb::kWyzInt64:
      case oyb::kWyzFloat:
      case oyb::kWyzDouble: {
        static const int widths[] = {1, 2, 4, 8, 4, 8};
        if (!fits(widths[headType_])) return;
        this->m_pos += size_t(widths[headType_]);
        break;
      }
      case oyb::kWyzString1:
      case oyb::kWyzString4: {
        int64_t n =
            headType_ == oyb::kWyzString1 ? int64_t(this->readU8()) : int64_t(int32_t(this->readU32()));
        if (!fits(n)) return;
        this->m_pos += size_t(n);
        break;
      }
      case oyb::kWyzMap:
      case oyb::kWyzList: readInt(0); break;
      case oyb::kWyzStructBegin: ++depth; break;
      case oyb::kWyzStructEnd: --depth; break;
      case oyb::kWyzZero: break;
      case oyb::kWyzSimpleList: {
        if (!readHead()) return;
        if (headType_ != oyb::kWyzInt8 || headTag_ != 0) P::failed(op, __LINE__, Text<P>::innerHead());
        int64_t n = readInt(0);
        if (!fits(n)) return;
        this->m_pos += size_t(n);
        break;
      }
      default: P::failed(op, __LINE__, "0"); break;
    }
  }
}

template <class P>
Value InputStream<P>::readObject(int tag, bool required, const Desc<P>& description) {
  if (!lookUp(tag, required)) return Value();
  const char* op = "-[WyzInputStream readObject:required:description:]";
  if (headType_ != oyb::kWyzStructBegin) P::failed(op, __LINE__, Text<P>::headType(10));
  if (!description.cls) return P::failed(op, __LINE__, "0"), Value();
  std::shared_ptr<Object<P>> made = description.cls->make();
  guarded<int>(0, [&] {
    if (peakHead() && headType_ == oyb::kWyzStructEnd && headTag_ == 0) {
      readHead();
      return 0;
    }
    // Nesting from outside input is bounded, as in every reader of it.
    struct Depth {
      explicit Depth(int& d) : depth(d) { ++depth; }
      ~Depth() { --depth; }
      int& depth;
    } guard(nesting_);
    if (nesting_ > oyb::kWyzMaxDepth) {
      P::failed(op, __LINE__, "nesting <= 64");
      throw PushAbandon();
    }
    made->unpack(*this);
    skipRest();
    if (headType_ != oyb::kWyzStructEnd) P::failed(op, __LINE__, Text<P>::headType(11));
    return 0;
  });
  return Value(std::shared_ptr<fnd::ValueObject>(made));
}

template <class P>
Value InputStream<P>::readArray(int tag, bool required, const Desc<P>& element) {
  if (!lookUp(tag, required)) return Value();
  if (headType_ != oyb::kWyzList)
    P::failed("-[WyzInputStream readArray:required:description:]", __LINE__, Text<P>::headType(9));
  return guarded<Value>(Value(), [&]() -> Value {
    int64_t n = readInt(0);
    Value out = Value::array();
    if (n <= 0) return out;
    // Every element takes a head of at least one byte.
    if (!fits(n)) return Value();
    fnd::Array& list = out.mutableArray();
    for (int64_t i = 0; i < n; ++i) {
      // The bytes ran out (a read past them ends there): so does the list
      // (the SDK's element read raises for it).
      if (P::kPush && atEnd()) {
        fits(1);
        break;
      }
      size_t before = this->m_pos;
      Value e = readAnything(0, true, element);
      // An element that took no byte failed where it stands: every later
      // one would fail there again.
      if (this->m_pos == before) break;
      // The push client goes on without a value it could not read.
      if (!P::kPush || !e.isNull()) list.push_back(std::move(e));
    }
    return out;
  });
}

template <class P>
Value InputStream<P>::readDictionary(int tag, bool required, const Desc<P>& pair) {
  if (!lookUp(tag, required)) return Value();
  if (headType_ != oyb::kWyzMap)
    P::failed("-[WyzInputStream readDictionary:required:description:]", __LINE__, Text<P>::headType(8));
  return guarded<Value>(Value(), [&]() -> Value {
    int64_t n = readInt(0);
    Value out = Value::dictionary();
    if (n <= 0) return out;
    if (!fits(n, 2) || !pair.key || !pair.value) return Value();
    fnd::Dictionary& map = out.mutableDict();
    for (int64_t i = 0; i < n; ++i) {
      if (P::kPush && atEnd()) {
        fits(1);
        break;
      }
      size_t before = this->m_pos;
      Value key = readAnything(0, true, *pair.key);
      if (this->m_pos == before) break;
      before = this->m_pos;
      Value value = readAnything(1, true, *pair.value);
      if (this->m_pos == before) break;
      if (!key.isNull() && !value.isNull()) map.setObject(value, key);
    }
    return out;
  });
}

template <class P>
Value InputStream<P>::readAnything(int tag, bool required, const Desc<P>& description) {
  switch (description.kind) {
    case Desc<P>::Pair:
      if (description.key) return readDictionary(tag, required, description);
      if (description.value) return readArray(tag, required, *description.value);
      break;
    case Desc<P>::Number: return readNumber(tag, required);
    case Desc<P>::String: return readString(tag, required);
    case Desc<P>::Struct: return readObject(tag, required, description);
    case Desc<P>::Data: return readData(tag, required);
    case Desc<P>::None: break;
  }
  P::failed("-[WyzInputStream readAnything:required:description:]", __LINE__, "0");
  return Value();
}

// ---- classes and field tables ----

inline bool isKindOfClass(const Value& v, const std::string& typeText) {
  // typeText is "@\"Class\""; mutable classes count as their bases. Read
  // in place: many a field of an unpack comes here.
  std::string_view cls =
      typeText.size() > 3 ? std::string_view(typeText).substr(2, typeText.size() - 3) : std::string_view();
  if (cls.empty()) return true;
  std::string_view tail = cls;
  const bool mutableForm = cls.compare(0, 9, "NSMutable") == 0;
  if (mutableForm) tail = cls.substr(9);
  // Whether the class, its mutable prefix read as "NS", is `name`.
  auto is = [&](std::string_view name) {
    if (!mutableForm) return cls == name;
    return name.size() >= 2 && name.compare(0, 2, "NS") == 0 && name.substr(2) == tail;
  };
  return is("NSObject") || is(v.className());
}

template <class P>
std::recursive_mutex& classLock() {
  static std::recursive_mutex lock;
  return lock;
}

template <class P>
std::map<std::string, const ClassInfo<P>*>& classRegistry() {
  static auto* registry = new std::map<std::string, const ClassInfo<P>*>();
  return *registry;
}

template <class P>
const ClassInfo<P>* ClassInfo<P>::define(const char* className, const char* type,
                                         std::function<std::shared_ptr<Object<P>>()> make,
                                         std::vector<PropertyDecl<P>> properties) {
  auto* info = new ClassInfo<P>();
  info->name = className;
  info->wyzType = type ? type : "";
  info->make = std::move(make);
  info->properties = std::move(properties);
  for (size_t i = 0; i < info->properties.size(); ++i) {
    const std::string& full = info->properties[i].name;
    PropertyInfo<P> parsed;
    if (parsePropertyName<P>(full, parsed)) info->slotOfKey.emplace(parsed.name, int(i));
  }
  std::lock_guard<std::recursive_mutex> guard(classLock<P>());
  auto& registry = classRegistry<P>();
  auto found = registry.find(info->name);
  if (found != registry.end()) {
    delete info;
    return found->second;
  }
  registry.emplace(info->name, info);
  return info;
}

template <class P>
const ClassInfo<P>* ClassInfo<P>::named(const std::string& className) {
  std::lock_guard<std::recursive_mutex> guard(classLock<P>());
  auto& registry = classRegistry<P>();
  auto found = registry.find(className);
  return found == registry.end() ? nullptr : found->second;
}

template <class P>
fnd::Dictionary ClassInfo<P>::propertiesWithEncodedTypes() const {
  fnd::Dictionary out;
  for (const auto& p : properties) out.setObject(Value(p.type), Value(p.name));
  return out;
}

inline std::vector<std::string> splitAt(const std::string& text, char c) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(c, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

template <class P>
bool parsePropertyName(const std::string& property, PropertyInfo<P>& info) {
  static const std::string prefix = "wyzv2_p_";
  if (property.compare(0, prefix.size(), prefix) != 0) return false;
  std::string head = property;
  std::string ext;
  if (P::kPush) {
    size_t at = property.find("__b0x9i_");
    if (at != std::string::npos) {
      ext = property.substr(at + 8);
      head = property.substr(0, at);
    }
  }
  std::vector<std::string> parts = splitAt(head, '_');
  if (P::kPush ? parts.size() < 5 : (parts.size() < 5 || parts.size() > 8)) {
    P::failed("+[WyzObjectV2 wyzPropsDescription]", __LINE__,
              P::kPush ? "[strs count] >= 5" : "[strs count] >= 5 && [strs count] <= 8");
    return false;
  }
  info.tag = std::atoi(parts[2].c_str());
  info.flag = parts[3] == "r";
  info.name = "wyz_" + parts[4];
  if (P::kPush) {
    for (size_t i = 5; i < parts.size(); ++i) info.name += "_" + parts[i];
  } else if (parts.size() == 8) {
    ext = parts[7];
  }
  if (!ext.empty()) info.ext = pairFromExtStr<P>(ext);
  return true;
}

template <class P>
const std::vector<const PropertyInfo<P>*>& ClassInfo<P>::fieldList() const {
  if (const auto* list = fieldList_.load(std::memory_order_acquire)) return *list;
  std::lock_guard<std::recursive_mutex> guard(classLock<P>());
  if (const auto* list = fieldList_.load(std::memory_order_relaxed)) return *list;
  const std::map<int, PropertyInfo<P>>& table = fields();
  auto* list = new std::vector<const PropertyInfo<P>*>();
  list->reserve(table.size());
  for (const auto& entry : table) list->push_back(&entry.second);
  fieldList_.store(list, std::memory_order_release);
  return *list;
}

template <class P>
const std::map<int, PropertyInfo<P>>& ClassInfo<P>::fields() const {
  // Whole once the list is out.
  if (fieldList_.load(std::memory_order_acquire)) return *fields_;
  std::lock_guard<std::recursive_mutex> guard(classLock<P>());
  if (fields_) return *fields_;
  auto* table = new std::map<int, PropertyInfo<P>>();
  fields_ = table;
  for (const auto& decl : properties) {
    // The classes the field names are known by name before it is parsed.
    if (decl.uses) decl.uses();
    PropertyInfo<P> info;
    info.type = decl.type;
    if (!parsePropertyName<P>(decl.name, info)) continue;
    auto slot = slotOfKey.find(info.name);
    info.slot = slot == slotOfKey.end() ? -1 : slot->second;
    if (info.type.size() > 3 && info.type[0] == '@') {
      std::string cls = info.type.substr(2, info.type.size() - 3);
      if (auto d = analyzeExtStr<P>("O" + cls)) info.classDesc = *d;
      info.cls = info.classDesc.cls;
      const Desc<P>& reads = info.ext ? *info.ext : info.classDesc;
      switch (reads.kind) {
        case Desc<P>::String: info.readsItsClass = isKindOfClass(Value(""), info.type); break;
        case Desc<P>::Number: info.readsItsClass = isKindOfClass(Value(0), info.type); break;
        case Desc<P>::Data: info.readsItsClass = isKindOfClass(Value::data(Bytes()), info.type); break;
        default: break;
      }
    }
    (*table)[info.tag] = std::move(info);
  }
  return *fields_;
}

template <class P>
std::shared_ptr<const Desc<P>> analyzeExtStr(const std::string& text) {
  using D = Desc<P>;
  if (text.empty()) return P::failed("+[WyzPair analyzeExtStr:]", __LINE__, "0"), nullptr;
  std::string rest = text.substr(1);
  switch (text[0]) {
    case 'M': {
      if (text.size() < 3 || !isdigit(uint8_t(text[1])) || !isdigit(uint8_t(text[2])))
        return P::failed("+[WyzPair analyzeExtStr:]", __LINE__, "0"), nullptr;
      size_t n = size_t((text[1] - '0') * 10 + (text[2] - '0'));
      if (n > text.size() - 3) return P::failed("+[WyzPair analyzeExtStr:]", __LINE__, "0"), nullptr;
      return std::make_shared<D>(
          D::pair(analyzeExtStr<P>(text.substr(3, n)), analyzeExtStr<P>(text.substr(3 + n))));
    }
    case 'V': return std::make_shared<D>(D::pair(nullptr, analyzeExtStr<P>(rest)));
    case 'O': {
      if (rest == "NSNumber") return std::make_shared<D>(D::of(D::Number));
      if (rest == "NSString" || rest == "NSMutableString") return std::make_shared<D>(D::of(D::String));
      if (rest == "NSData" || rest == "NSMutableData") return std::make_shared<D>(D::of(D::Data));
      if (rest == "NSArray" || rest == "NSMutableArray" || rest == "NSDictionary" ||
          rest == "NSMutableDictionary")
        return std::make_shared<D>(D::of(D::None));
      const ClassInfo<P>* cls = ClassInfo<P>::named(rest);
      if (!cls) return nullptr;
      return std::make_shared<D>(D::of(D::Struct, cls));
    }
    default: P::failed("+[WyzPair analyzeExtStr:]", __LINE__, "0"); return nullptr;
  }
}

template <class P>
std::shared_ptr<const Desc<P>> pairFromExtStr(const std::string& text) {
  if (text.size() >= 128) {
    P::failed("+[WyzPair pairFromExtStr:]", __LINE__, "[str length] < 128");
    if (!P::kPush) return nullptr;
  }
  auto pair = analyzeExtStr<P>(text);
  if (!pair || pair->kind != Desc<P>::Pair)
    P::failed("+[WyzPair pairFromExtStr:]", __LINE__,
              std::string("[pair isKindOfClass:[") + P::name("WyzPair") + " class]]");
  return pair;
}

// ---- structures ----

template <class P>
std::string Object<P>::description() const {
  std::string out = "{\n";
  for (const auto& p : info_->properties) {
    PropertyInfo<P> info;
    std::string key = parsePropertyName<P>(p.name, info) ? info.name : p.name;
    Value v = valueForKey(key);
    out += "\t" + p.name + ": " + (v.isNull() ? std::string("(null)") : v.description()) + "\n";
  }
  return out + "}\n";
}

template <class P>
bool Object<P>::toData(Bytes& out) {
  OneReport once;
  try {
    OutputStream<P> stream;
    pack(stream);
    out = stream.data();
    return true;
  } catch (const std::exception& e) {
    wyzLog("%s", e.what());
  } catch (const PushAbandon&) {
  }
  return false;
}

template <class P>
bool Object<P>::fromData(const Bytes& data) {
  OneReport once;
  try {
    InputStream<P> stream(data.data(), int(data.size()));
    unpack(stream);
    return true;
  } catch (const std::exception& e) {
    wyzLog("%s", e.what());
  } catch (const PushAbandon&) {
  }
  return false;
}

template <class P>
void Object<P>::pack(OutputStream<P>&) {
  P::failed("-[WyzObject __pack:]", __LINE__, P::kPush ? "__objc_no" : "需要由子类重写此方法！");
}

template <class P>
void Object<P>::unpack(InputStream<P>&) {
  P::failed("-[WyzObject __unpack:]", __LINE__, P::kPush ? "__objc_no" : "需要由子类重写此方法！");
}

template <class P>
Value Object<P>::valueForKey(const std::string& key) const {
  auto found = info_->slotOfKey.find(key);
  if (found == info_->slotOfKey.end() || size_t(found->second) >= slots_.size()) return Value();
  return slots_[size_t(found->second)];
}

template <class P>
void Object<P>::setValueForKey(const Value& value, const std::string& key) {
  auto found = info_->slotOfKey.find(key);
  if (found == info_->slotOfKey.end() || size_t(found->second) >= slots_.size()) return;
  slots_[size_t(found->second)] = value;
}

template <class P>
const typename ClassInfo<P>::Initials& ClassInfo<P>::initials() const {
  if (const auto* made = initials_.load(std::memory_order_acquire)) return *made;
  std::lock_guard<std::recursive_mutex> guard(classLock<P>());
  if (const auto* made = initials_.load(std::memory_order_relaxed)) return *made;
  auto* made = new Initials();
  made->values.reserve(properties.size());
  for (size_t i = 0; i < properties.size(); ++i) {
    Value v = properties[i].initial ? properties[i].initial() : Value();
    if (v.isObject()) made->madeEach.push_back(i);
    made->values.push_back(v.isObject() ? Value() : std::move(v));
  }
  initials_.store(made, std::memory_order_release);
  return *made;
}

template <class P>
const std::vector<Value>& ClassInfo<P>::initialValues() const {
  return initials().values;
}

template <class P>
const std::vector<size_t>& ClassInfo<P>::slotsMadeEach() const {
  return initials().madeEach;
}

template <class P>
ObjectV2<P>::ObjectV2(const ClassInfo<P>& info) : Object<P>(info) {
  this->slots_ = info.initialValues();
  for (size_t i : info.slotsMadeEach()) this->slots_[i] = info.properties[i].initial();
}

// Asked for every field packed and unpacked: a switch, not a string search.
inline bool isIntegerCode(char c) {
  switch (c) {
    case 'c':
    case 'i':
    case 'l':
    case 'q':
    case 's':
    case 'B':
    case 'C':
    case 'I':
    case 'L':
    case 'S': return true;
    default: return false;
  }
}

template <class P>
void ObjectV2<P>::pack(OutputStream<P>& out) {
  for (const PropertyInfo<P>* field : this->info_->fieldList()) {
    const PropertyInfo<P>& f = *field;
    const Value none;
    const Value& v = f.slot >= 0 ? this->slots_[size_t(f.slot)] : none;
    if (!f.flag && v.isNull()) continue;
    char code = f.type.empty() ? 0 : f.type[0];
    if (isIntegerCode(code))
      out.writeInt(v.longLongValue(), f.tag);
    else if (code == 'd')
      out.writeDouble(v.doubleValue(), f.tag);
    else if (code == 'f')
      out.writeFloat(v.floatValue(), f.tag);
    else if (code == '@')
      out.writeAnything(v, f.tag, f.flag);
    else
      P::failed("-[WyzObjectV2 __pack:]", __LINE__, "0");
  }
}

template <class P>
void ObjectV2<P>::unpack(InputStream<P>& in) {
  for (const PropertyInfo<P>* field : this->info_->fieldList()) {
    const PropertyInfo<P>& f = *field;
    char code = f.type.empty() ? 0 : f.type[0];
    if (code == '@') {
      const Desc<P>* d = f.ext ? f.ext.get() : &f.classDesc;
      Value v = in.readAnything(f.tag, f.flag, *d);
      if (v.isNull()) continue;
      if (!f.readsItsClass && !isKindOfClass(v, f.type)) {
        P::failed("-[WyzObjectV2 __unpack:]", __LINE__, "[[value class] isSubclassOfClass:cls]");
      }
      if (f.slot >= 0) this->slots_[size_t(f.slot)] = std::move(v);
    } else if (isIntegerCode(code) || code == 'd' || code == 'f') {
      Value v = in.readNumberAs(f.tag, f.flag, code);
      if (!v.isNull() && f.slot >= 0) this->slots_[size_t(f.slot)] = std::move(v);
    } else {
      P::failed("-[WyzObjectV2 __unpack:]", __LINE__, "0");
    }
  }
}

template <class P>
std::string PropertyInfo<P>::description() const {
  char text[512];
  std::snprintf(
      text, sizeof text,
      "{\n    tag      : %d\n    required : %d\n    name     : %s\n    type     : %s\n    ext      : %s\n}\n",
      tag, flag ? 1 : 0, name.c_str(), type.c_str(), ext ? "<pair>" : "(null)");
  return text;
}

}  // namespace wyz
