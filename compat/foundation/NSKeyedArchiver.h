// Keyed archives in the phone's layout: a property list (binary by default)
// {"$version": 100000, "$archiver": "NSKeyedArchiver", "$top": {...},
// "$objects": ["$null", ...]} in which objects refer to each other by UID
// and every object dictionary names its class through "$class" (a record
// {"$classname", "$classes"}). Class names and coding keys are kept as
// given, so that another program reading the archive by name finds them.
//
// Plain values (fnd::Value) archive as the phone's own classes: strings,
// numbers and data inline in "$objects", dates as NSDate ("NS.time"),
// arrays as NSArray ("NS.objects"), dictionaries as NSDictionary
// ("NS.keys", "NS.objects"). Objects of the SDKs' own classes implement
// NSCoding and are made back by the factory registered for their name.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/PropertyList.h"
#include "compat/foundation/Value.h"

namespace fnd {

class NSKeyedArchiver;
class NSKeyedUnarchiver;

class NSCoding {
 public:
  virtual ~NSCoding() = default;
  // The class name the archive records (unless a class-name mapping
  // replaces it).
  virtual std::string className() const = 0;
  // The classes above it, nearest first; "NSObject" ends the list.
  virtual std::vector<std::string> superclassNames() const { return {"NSObject"}; }
  virtual void encodeWithCoder(NSKeyedArchiver& coder) const = 0;
};

using ObjectPtr = std::shared_ptr<NSCoding>;

// What an archive entry decodes to: a plain value, or an object of a
// registered class; className is the name the archive gave ("" for
// values stored inline). Both empty for nil.
struct Decoded {
  Value value;
  ObjectPtr object;
  std::string className;
  bool isNil() const { return !object && value.isNull(); }
  template <class T>
  std::shared_ptr<T> as() const {
    return std::dynamic_pointer_cast<T>(object);
  }
};

class NSKeyedArchiver {
 public:
  NSKeyedArchiver();
  ~NSKeyedArchiver();
  NSKeyedArchiver(const NSKeyedArchiver&) = delete;
  NSKeyedArchiver& operator=(const NSKeyedArchiver&) = delete;

  // The archive of one root object ("$top" {"root": ...}); nothing when
  // the value holds what an archive cannot (a dictionary key that is not a
  // string) or nesting is too deep.
  static std::optional<Bytes> archivedDataWithRootObject(const Value& root);
  static std::optional<Bytes> archivedDataWithRootObject(const NSCoding& root);

  // Every archiver from now on writes `codedName` for objects whose
  // className() is `className`.
  static void setClassNameForClass(const std::string& codedName, const std::string& className);
  void setClassName(const std::string& codedName, const std::string& className);

  void setOutputFormat(PropertyListFormat format) { m_format = format; }

  // Encoding into the object being encoded (or "$top" outside of one).
  void encodeObject(const Value& value, const std::string& key);
  void encodeObject(const NSCoding* object, const std::string& key);  // null: nil
  void encodeObject(const ObjectPtr& object, const std::string& key) { encodeObject(object.get(), key); }
  void encodeInt(int value, const std::string& key) { encodeInt64(value, key); }
  void encodeInt32(int32_t value, const std::string& key) { encodeInt64(value, key); }
  void encodeInt64(int64_t value, const std::string& key);
  void encodeBool(bool value, const std::string& key);
  void encodeDouble(double value, const std::string& key);
  void encodeFloat(float value, const std::string& key) { encodeDouble(value, key); }
  void encodeBytes(const void* bytes, size_t length, const std::string& key);
  // A URL object (NSURL) of the text.
  void encodeURL(const std::string& url, const std::string& key);

  // The archive; nothing when something could not be encoded. No encoding
  // after it.
  std::optional<Bytes> finishEncoding();

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
  PropertyListFormat m_format = PropertyListFormat::Binary;
};

class NSKeyedUnarchiver {
 public:
  using Factory = std::function<ObjectPtr(NSKeyedUnarchiver& coder)>;

  // The root object; nil (and the reason in `error`) when the data is not
  // a keyed archive, refers outside itself, loops, nests too deeply or
  // names a class that has no factory.
  static Decoded unarchiveObjectWithData(const Bytes& data, std::string* error = nullptr);

  // A factory reads the keys of the object with the decode calls below
  // and returns the new object (or null to refuse it).
  static void registerClass(const std::string& className, Factory factory);
  // Every unarchiver from now on makes `className` for objects the archive
  // names `codedName`.
  static void setClassForClassName(const std::string& className, const std::string& codedName);

  // Reading a whole archive whose "$top" holds the keys.
  explicit NSKeyedUnarchiver(const Bytes& data);
  ~NSKeyedUnarchiver();
  NSKeyedUnarchiver(const NSKeyedUnarchiver&) = delete;
  NSKeyedUnarchiver& operator=(const NSKeyedUnarchiver&) = delete;
  bool ok() const;
  const std::string& error() const;
  void setClass(const std::string& className, const std::string& codedName);

  // Decoding from the object being decoded (or "$top"). Missing keys give
  // nil, 0, NO or empty bytes.
  bool containsValueForKey(const std::string& key) const;
  Decoded decodeObjectForKey(const std::string& key);
  // The plain value under the key (null for objects of other classes).
  Value decodeValueForKey(const std::string& key) { return decodeObjectForKey(key).value; }
  int decodeIntForKey(const std::string& key) { return static_cast<int>(decodeInt64ForKey(key)); }
  int32_t decodeInt32ForKey(const std::string& key) { return static_cast<int32_t>(decodeInt64ForKey(key)); }
  int64_t decodeInt64ForKey(const std::string& key);
  bool decodeBoolForKey(const std::string& key);
  double decodeDoubleForKey(const std::string& key);
  float decodeFloatForKey(const std::string& key) { return static_cast<float>(decodeDoubleForKey(key)); }
  Bytes decodeBytesForKey(const std::string& key);
  std::string decodeURLForKey(const std::string& key) { return decodeObjectForKey(key).value.stringValue(); }

  // Marks the archive as bad (a factory that finds what it cannot take).
  void failWithError(const std::string& reason);

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace fnd
