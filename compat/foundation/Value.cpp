#include "compat/foundation/Value.h"

#include <cmath>
#include <limits>

#include "compat/foundation/Description.h"
#include "compat/foundation/NumberText.h"

namespace fnd {

namespace {

template <typename T>
const T& emptyOf() {
  static const T e{};
  return e;
}

// C casts from double are undefined outside the target's range: clamp.
template <typename T>
T clampDouble(double d) {
  if (std::isnan(d)) return 0;
  if (d <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (d >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(d);
}

}  // namespace

struct ValueAccess {
  template <typename T>
  static T* heap(const Value& v) {
    return static_cast<T*>(v.heap_.get());
  }
  // Makes `v` a `kind` holding a T of its own.
  template <typename T>
  static T& own(Value& v, Value::Kind kind) {
    if (v.kind_ != kind || !v.heap_) {
      v = Value();
      v.kind_ = kind;
      v.heap_ = std::make_shared<T>();
    } else if (v.heap_.use_count() > 1) {
      v.heap_ = std::make_shared<T>(*heap<T>(v));
    }
    return *heap<T>(v);
  }
  template <typename T>
  static Value make(Value::Kind kind, T payload) {
    Value v;
    v.kind_ = kind;
    v.heap_ = std::make_shared<T>(std::move(payload));
    return v;
  }
};

Value::Value(NumberType t, int64_t i) : kind_(Kind::Number), code_(static_cast<char>(t)) { n_.i = i; }
Value::Value(bool b) : kind_(Kind::Bool), code_('c') { n_.b = b; }
Value::Value(int v) : Value(NumberType::Int, v) {}
Value::Value(unsigned v) : Value(NumberType::UnsignedInt, int64_t(v)) {}
Value::Value(long v) : Value(NumberType::LongLong, int64_t(v)) {}
Value::Value(unsigned long v) : Value(NumberType::UnsignedLongLong, static_cast<int64_t>(v)) {}
Value::Value(long long v) : Value(NumberType::LongLong, int64_t(v)) {}
Value::Value(unsigned long long v) : Value(NumberType::UnsignedLongLong, static_cast<int64_t>(v)) {}
Value::Value(float v) : kind_(Kind::Number), code_('f') { n_.d = v; }
Value::Value(double v) : kind_(Kind::Number), code_('d') { n_.d = v; }
Value::Value(const char* s) {
  if (s) *this = Value(std::string(s));
}
Value::Value(std::string s) { *this = ValueAccess::make(Kind::String, std::move(s)); }
Value::Value(Array a) { *this = ValueAccess::make(Kind::List, std::move(a)); }
Value::Value(Dictionary d) { *this = ValueAccess::make(Kind::Map, std::move(d)); }
Value::Value(std::shared_ptr<ValueObject> object) {
  if (!object) return;
  kind_ = Kind::Object;
  heap_ = std::move(object);
}

std::shared_ptr<ValueObject> Value::object() const {
  return kind_ == Kind::Object ? std::static_pointer_cast<ValueObject>(heap_) : nullptr;
}

std::string ValueObject::description() const { return std::string("<") + className() + ">"; }

Value Value::numberWithChar(signed char v) { return Value(NumberType::Char, v); }
Value Value::numberWithUnsignedChar(unsigned char v) { return Value(NumberType::UnsignedChar, v); }
Value Value::numberWithShort(short v) { return Value(NumberType::Short, v); }
Value Value::numberWithUnsignedShort(unsigned short v) { return Value(NumberType::UnsignedShort, v); }
Value Value::data(Bytes bytes) { return ValueAccess::make(Kind::Data, std::move(bytes)); }
Value Value::data(const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return data(Bytes(b, b + n));
}
Value Value::date(double seconds) {
  Value v;
  v.kind_ = Kind::Date;
  v.n_.d = seconds;
  return v;
}
Value Value::dictionary() { return Value(Dictionary()); }

const char* Value::className() const {
  switch (kind_) {
    case Kind::Null: return "NSNull";
    case Kind::Bool:
    case Kind::Number: return "NSNumber";
    case Kind::String: return "NSString";
    case Kind::Data: return "NSData";
    case Kind::Date: return "NSDate";
    case Kind::List: return "NSArray";
    case Kind::Map: return "NSDictionary";
    case Kind::Object: return object()->className();
  }
  return "NSObject";
}

char Value::typeCode() const { return isNumber() ? code_ : 0; }
bool Value::isFloatingPoint() const { return kind_ == Kind::Number && (code_ == 'f' || code_ == 'd'); }
bool Value::isUnsigned() const {
  return kind_ == Kind::Number &&
         (code_ == 'C' || code_ == 'S' || code_ == 'I' || code_ == 'L' || code_ == 'Q');
}

bool Value::boolValue() const {
  switch (kind_) {
    case Kind::Bool: return n_.b;
    case Kind::Number: return isFloatingPoint() ? n_.d != 0 : n_.i != 0;
    case Kind::String: return boolValueOf(str());
    default: return false;
  }
}

long long Value::longLongValue() const {
  switch (kind_) {
    case Kind::Bool: return n_.b ? 1 : 0;
    case Kind::Number:
      if (isFloatingPoint()) return clampDouble<long long>(n_.d);
      return n_.i;
    case Kind::String: return longLongValueOf(str());
    default: return 0;
  }
}

unsigned long long Value::unsignedLongLongValue() const {
  if (kind_ == Kind::Number && !isFloatingPoint()) return static_cast<unsigned long long>(n_.i);
  if (kind_ == Kind::Number && n_.d >= 0) return clampDouble<unsigned long long>(n_.d);
  return static_cast<unsigned long long>(longLongValue());
}

int Value::intValue() const {
  if (kind_ == Kind::String) return intValueOf(str());
  if (isFloatingPoint()) return clampDouble<int>(n_.d);
  // Wider integers keep their low bits, as a C conversion does.
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(longLongValue())));
}

unsigned Value::unsignedIntValue() const { return static_cast<unsigned>(intValue()); }

double Value::doubleValue() const {
  switch (kind_) {
    case Kind::Bool: return n_.b ? 1.0 : 0.0;
    case Kind::Number:
      if (isFloatingPoint()) return n_.d;
      return isUnsigned() ? double(static_cast<uint64_t>(n_.i)) : double(n_.i);
    case Kind::String: return doubleValueOf(str());
    case Kind::Date: return n_.d;
    default: return 0.0;
  }
}

float Value::floatValue() const { return static_cast<float>(doubleValue()); }

std::string Value::stringValue() const {
  if (kind_ == Kind::String) return str();
  if (isNumber()) return description();
  return std::string();
}

const std::string& Value::str() const {
  return kind_ == Kind::String ? *ValueAccess::heap<std::string>(*this) : emptyOf<std::string>();
}
const Bytes& Value::bytes() const {
  return kind_ == Kind::Data ? *ValueAccess::heap<Bytes>(*this) : emptyOf<Bytes>();
}
const Array& Value::arr() const {
  return kind_ == Kind::List ? *ValueAccess::heap<Array>(*this) : emptyOf<Array>();
}
const Dictionary& Value::dict() const {
  return kind_ == Kind::Map ? *ValueAccess::heap<Dictionary>(*this) : emptyOf<Dictionary>();
}
double Value::timeIntervalSince1970() const { return kind_ == Kind::Date ? n_.d : 0.0; }

std::string& Value::mutableString() { return ValueAccess::own<std::string>(*this, Kind::String); }
Bytes& Value::mutableBytes() { return ValueAccess::own<Bytes>(*this, Kind::Data); }
Array& Value::mutableArray() { return ValueAccess::own<Array>(*this, Kind::List); }
Dictionary& Value::mutableDict() { return ValueAccess::own<Dictionary>(*this, Kind::Map); }

size_t Value::count() const {
  if (kind_ == Kind::List) return arr().size();
  if (kind_ == Kind::Map) return dict().count();
  return 0;
}

Value Value::objectAtIndex(size_t i) const {
  const Array& a = arr();
  return i < a.size() ? a[i] : Value();
}

Value Value::objectForKey(const Value& key) const { return dict().objectForKey(key); }

bool Value::isEqual(const Value& o) const {
  if (isNumber() && o.isNumber()) {
    if (isFloatingPoint() || o.isFloatingPoint()) return doubleValue() == o.doubleValue();
    if (isUnsigned() != o.isUnsigned() && (longLongValue() < 0 || o.longLongValue() < 0)) return false;
    return longLongValue() == o.longLongValue();
  }
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Null: return true;
    case Kind::String: return str() == o.str();
    case Kind::Data: return bytes() == o.bytes();
    case Kind::Date: return n_.d == o.n_.d;
    case Kind::List: return arr() == o.arr();
    case Kind::Map: {
      const Dictionary& a = dict();
      const Dictionary& b = o.dict();
      if (a.count() != b.count()) return false;
      for (const auto& e : a) {
        const Value* other = b.find(e.first);
        if (!other || !(*other == e.second)) return false;
      }
      return true;
    }
    case Kind::Object: return object()->isEqualToObject(*o.object());
    default: return false;
  }
}

std::string Value::description() const { return descriptionOf(*this); }

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) setObject(e.second, e.first);
}

const Value* Dictionary::find(const Value& key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

Value* Dictionary::find(const Value& key) {
  for (Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

Value Dictionary::objectForKey(const Value& key) const {
  const Value* v = find(key);
  return v ? *v : Value();
}

void Dictionary::setObject(const Value& value, const Value& key) {
  if (Value* v = find(key)) {
    *v = value;
    return;
  }
  entries_.emplace_back(key, value);
}

void Dictionary::removeObjectForKey(const Value& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == key) {
      entries_.erase(it);
      return;
    }
  }
}

std::vector<Value> Dictionary::allKeys() const {
  std::vector<Value> r;
  r.reserve(entries_.size());
  for (const Entry& e : entries_) r.push_back(e.first);
  return r;
}

std::vector<Value> Dictionary::allValues() const {
  std::vector<Value> r;
  r.reserve(entries_.size());
  for (const Entry& e : entries_) r.push_back(e.second);
  return r;
}

}  // namespace fnd
