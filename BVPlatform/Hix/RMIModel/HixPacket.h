// The Hix envelope: a remote call or its reply as one RequestPacket behind
// a 4-byte length, its arguments a map of named, typed values (HixAttribute)
// inside the packet's byte block.
#pragma once
#include <memory>
#include <string>

#include "BVPlatform/Hix/Serializable/WyzSdk.h"

namespace hix {

using fnd::Value;
using wyz::Bytes;

// Ten required fields in tag order, written and read by hand.
class RequestPacket : public WyzObject {
 public:
  RequestPacket();
  void pack(WyzOutputStream& out) override;
  void unpack(WyzInputStream& in) override;

  const Value& iVersion() const { return f_[0]; }
  void setIVersion(Value v) { f_[0] = std::move(v); }
  const Value& cPacketType() const { return f_[1]; }
  void setCPacketType(Value v) { f_[1] = std::move(v); }
  const Value& iMessageType() const { return f_[2]; }
  void setIMessageType(Value v) { f_[2] = std::move(v); }
  const Value& iRequestId() const { return f_[3]; }
  void setIRequestId(Value v) { f_[3] = std::move(v); }
  const Value& sServiceName() const { return f_[4]; }
  void setSServiceName(Value v) { f_[4] = std::move(v); }
  const Value& sFuncName() const { return f_[5]; }
  void setSFuncName(Value v) { f_[5] = std::move(v); }
  const Value& sBuffer() const { return f_[6]; }
  void setSBuffer(Value v) { f_[6] = std::move(v); }
  const Value& iTimeout() const { return f_[7]; }
  void setITimeout(Value v) { f_[7] = std::move(v); }
  const Value& context() const { return f_[8]; }
  void setContext(Value v) { f_[8] = std::move(v); }
  const Value& status() const { return f_[9]; }
  void setStatus(Value v) { f_[9] = std::move(v); }

 protected:
  explicit RequestPacket(const WyzClassInfo& info);

 private:
  Value f_[10];
};

// One field: attribute name -> {type name -> encoded value}.
class HixAttribute : public WyzObjectV2 {
 public:
  HixAttribute();
  static const WyzClassInfo& classInfo();

  const Value& wyz_uniAttributes() const { return slot(0); }
  void setWyz_uniAttributes(Value v) { setSlot(0, std::move(v)); }

  Bytes attributeData();
  static std::shared_ptr<HixAttribute> fromAttributeData(const Bytes& data);
  // The bytes under the name (null when absent); with a type name, the one
  // entry must be stored under it ("type mismatch!" otherwise).
  Value attrValueWithName(const std::string& name, const char* type) const;
  void setAttrValue(const Bytes& bytes, const std::string& name, const std::string& type);
};

class HixPacket : public RequestPacket {
 public:
  HixPacket();
  static std::shared_ptr<HixPacket> packet() { return std::make_shared<HixPacket>(); }
  // fromData: of the class; null when the bytes do not decode.
  static std::shared_ptr<HixPacket> packetFromData(const Bytes& data);

  HixAttribute& attributes() { return *attributes_; }
  void pack(WyzOutputStream& out) override;
  void unpack(WyzInputStream& in) override;
  std::string description() const override;

  // putDataAttr:value: / putObjectAttr:value: by the value's kind; a V2
  // structure goes under its wyzType.
  void putObjectAttr(const std::string& name, const Value& value);
  void putObjectAttr(const std::string& name, const std::string& type,
                     const std::shared_ptr<WyzObject>& value);
  // No type check; null when absent.
  template <class T>
  std::shared_ptr<T> getObjectAttr(const std::string& name);

 private:
  std::shared_ptr<HixAttribute> attributes_;
};

// The typed accessors (the uniAttribute category): each value is the bytes
// of a stream holding it at tag 0, stored under its type name.
void setBool(bool v, HixAttribute& a, const std::string& name);
void setChar(int8_t v, HixAttribute& a, const std::string& name);
void setShort(int16_t v, HixAttribute& a, const std::string& name);
void setInt(int32_t v, HixAttribute& a, const std::string& name);
void setLonglong(int64_t v, HixAttribute& a, const std::string& name);
void setFloat(float v, HixAttribute& a, const std::string& name);
void setDouble(double v, HixAttribute& a, const std::string& name);
// A string ("string"), bytes ("list<char>"), a number (its type code) or a
// V2 structure (its wyzType).
void setInAttributes(const Value& v, HixAttribute& a, const std::string& name);
void setObjectInAttributes(const std::shared_ptr<WyzObject>& v, HixAttribute& a, const std::string& name,
                           const std::string& type);
bool boolValueWithName(const std::string& name, const HixAttribute& a);
int8_t charValueWithName(const std::string& name, const HixAttribute& a);
int16_t shortValueWithName(const std::string& name, const HixAttribute& a);
int32_t intValueWithName(const std::string& name, const HixAttribute& a);
int64_t longlongValueWithName(const std::string& name, const HixAttribute& a);
float floatValueWithName(const std::string& name, const HixAttribute& a);
double doubleValueWithName(const std::string& name, const HixAttribute& a);
Value stringWithName(const std::string& name, const HixAttribute& a);
Value dataWithName(const std::string& name, const HixAttribute& a);
Value numberWithName(const std::string& name, const HixAttribute& a);
// A structure of the class under the name; type null: any stored type.
Value objectWithName(const std::string& name, const char* type, const HixAttribute& a,
                     const WyzClassInfo& cls);
template <class T>
std::shared_ptr<T> objectWithName(const std::string& name, const HixAttribute& a) {
  return objectWithName(name, T::classInfo().wyzType.c_str(), a, T::classInfo()).template objectAs<T>();
}

template <class T>
std::shared_ptr<T> HixPacket::getObjectAttr(const std::string& name) {
  return objectWithName(name, nullptr, *attributes_, T::classInfo()).template objectAs<T>();
}

}  // namespace hix
