// The one dynamic value of the SDK code: what an untyped object reference
// holds on the phone (null, boolean, number, string, bytes, date, array,
// dictionary). Values copy cheaply (the payload is shared and copied on the
// first write); dictionaries keep insertion order, so that whatever walks a
// dictionary sees its entries in a fixed order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fnd {

class Value;
class Dictionary;

// An object of an SDK's own class (a serialiser's structure, a pair) that a
// value refers to: copies of the value share the one object, as references
// do on the phone.
class ValueObject {
 public:
  virtual ~ValueObject() = default;
  virtual const char* className() const = 0;
  virtual std::string description() const;
  // Identity unless the class compares by content.
  virtual bool isEqualToObject(const ValueObject& other) const { return this == &other; }
};
using Array = std::vector<Value>;
using Bytes = std::vector<uint8_t>;

// A number's type code, the letter the platform's type encoding gives it;
// encoders choose their wire form by it.
enum class NumberType : char {
  Char = 'c',
  UnsignedChar = 'C',
  Short = 's',
  UnsignedShort = 'S',
  Int = 'i',
  UnsignedInt = 'I',
  Long = 'l',
  UnsignedLong = 'L',
  LongLong = 'q',
  UnsignedLongLong = 'Q',
  Float = 'f',
  Double = 'd',
  Bool = 'B',
};

class Value {
 public:
  // List holds an Array, Map a Dictionary, Object a ValueObject.
  enum class Kind : uint8_t { Null, Bool, Number, String, Data, Date, List, Map, Object };

  Value() = default;  // null
  Value(std::nullptr_t) {}
  Value(bool b);
  Value(int v);
  Value(unsigned v);
  Value(long v);
  Value(unsigned long v);
  Value(long long v);
  Value(unsigned long long v);
  Value(float v);
  Value(double v);
  Value(const char* s);  // null pointer: null value
  Value(std::string s);
  Value(Array a);
  Value(Dictionary d);
  Value(std::shared_ptr<ValueObject> object);  // null pointer: null value

  static Value numberWithChar(signed char v);
  static Value numberWithUnsignedChar(unsigned char v);
  static Value numberWithShort(short v);
  static Value numberWithUnsignedShort(unsigned short v);
  static Value numberWithInt(int v) { return Value(v); }
  static Value numberWithUnsignedInt(unsigned v) { return Value(v); }
  static Value numberWithLong(long v) { return Value(v); }
  static Value numberWithUnsignedLong(unsigned long v) { return Value(v); }
  static Value numberWithLongLong(long long v) { return Value(v); }
  static Value numberWithUnsignedLongLong(unsigned long long v) { return Value(v); }
  static Value numberWithFloat(float v) { return Value(v); }
  static Value numberWithDouble(double v) { return Value(v); }
  static Value numberWithBool(bool v) { return Value(v); }
  static Value data(Bytes bytes);
  static Value data(const void* p, size_t n);
  // A date at `seconds` since 1970-01-01 UTC.
  static Value date(double seconds);
  static Value array() { return Value(Array()); }
  static Value dictionary();

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  // Booleans are numbers too, as they are on the phone.
  bool isNumber() const { return kind_ == Kind::Number || kind_ == Kind::Bool; }
  bool isString() const { return kind_ == Kind::String; }
  bool isData() const { return kind_ == Kind::Data; }
  bool isDate() const { return kind_ == Kind::Date; }
  bool isArray() const { return kind_ == Kind::List; }
  bool isDictionary() const { return kind_ == Kind::Map; }
  bool isObject() const { return kind_ == Kind::Object; }
  // The object referred to, or null for any other kind.
  std::shared_ptr<ValueObject> object() const;
  // The object as T (null when it is not one).
  template <typename T>
  std::shared_ptr<T> objectAs() const {
    return std::dynamic_pointer_cast<T>(object());
  }
  // The kind's class name ("NSNull", "NSNumber", "NSString", "NSData",
  // "NSDate", "NSArray", "NSDictionary"; an object's own).
  const char* className() const;

  // Numbers: the type code ('c' for booleans, as the phone reports them);
  // 0 for anything else.
  char typeCode() const;
  bool isFloatingPoint() const;
  bool isUnsigned() const;

  // Readings of numbers, booleans and strings (strings as the platform reads
  // a leading number: "12x" gives 12, "x" gives 0). Anything else gives 0.
  bool boolValue() const;
  int intValue() const;
  unsigned unsignedIntValue() const;
  long long longLongValue() const;
  long long integerValue() const { return longLongValue(); }
  unsigned long long unsignedLongLongValue() const;
  double doubleValue() const;
  float floatValue() const;
  // A string's text; a number's decimal text; "" for anything else.
  std::string stringValue() const;

  // The payloads; empty ones when the kind differs.
  const std::string& str() const;
  const Bytes& bytes() const;
  const Array& arr() const;
  const Dictionary& dict() const;
  // Seconds since 1970 of a date (0 otherwise).
  double timeIntervalSince1970() const;

  // Writable payloads: turn the value into that kind (empty) when it is
  // another, and detach it from any copy that shares the payload.
  std::string& mutableString();
  Bytes& mutableBytes();
  Array& mutableArray();
  Dictionary& mutableDict();

  // Arrays and dictionaries: element count (0 for anything else).
  size_t count() const;
  // Array element i, or null when out of range or not an array.
  Value objectAtIndex(size_t i) const;
  // Dictionary entry, or null when missing or not a dictionary.
  Value objectForKey(const Value& key) const;
  Value operator[](const char* key) const { return objectForKey(Value(key)); }
  Value operator[](const std::string& key) const { return objectForKey(Value(key)); }

  // Equal as the platform compares objects: numbers (booleans included) by
  // value, strings, bytes and dates by content, containers element-wise
  // (dictionaries without regard to order).
  bool isEqual(const Value& o) const;
  bool operator==(const Value& o) const { return isEqual(o); }
  bool operator!=(const Value& o) const { return !isEqual(o); }

  // The text "%@" prints (see Description.h).
  std::string description() const;

 private:
  friend struct ValueAccess;
  Value(NumberType t, int64_t i);

  Kind kind_ = Kind::Null;
  char code_ = 0;
  union {
    bool b;
    int64_t i;  // integers; unsigned ones keep their bits
    double d;   // floating-point numbers and dates
  } n_{};
  std::shared_ptr<void> heap_;
};

// A dictionary that keeps its keys in insertion order. Setting a key that is
// already there replaces its value in place.
class Dictionary {
 public:
  using Entry = std::pair<Value, Value>;

  Dictionary() = default;
  Dictionary(std::initializer_list<Entry> entries);

  size_t count() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The value under `key`, or nullptr.
  const Value* find(const Value& key) const;
  Value* find(const Value& key);
  Value objectForKey(const Value& key) const;
  void setObject(const Value& value, const Value& key);
  void removeObjectForKey(const Value& key);
  void removeAllObjects() { entries_.clear(); }
  std::vector<Value> allKeys() const;
  std::vector<Value> allValues() const;

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace fnd
