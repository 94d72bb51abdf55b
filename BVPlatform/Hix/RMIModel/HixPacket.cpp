#include "BVPlatform/Hix/RMIModel/HixPacket.h"

#include <cmath>

#include "compat/foundation/Date.h"

namespace hix {

namespace {

const WyzClassInfo& requestPacketInfo() {
  static const WyzClassInfo* info =
      WyzClassInfo::define("RequestPacket", "", [] { return std::make_shared<RequestPacket>(); }, {});
  return *info;
}

const WyzClassInfo& hixPacketInfo() {
  static const WyzClassInfo* info =
      WyzClassInfo::define("HixPacket", "", [] { return std::make_shared<HixPacket>(); }, {});
  return *info;
}

const WyzDesc& stringPair() {
  static const WyzDesc pair = WyzDesc::pair(std::make_shared<WyzDesc>(WyzDesc::of(WyzDesc::String)),
                                            std::make_shared<WyzDesc>(WyzDesc::of(WyzDesc::String)));
  return pair;
}

}  // namespace

RequestPacket::RequestPacket() : RequestPacket(requestPacketInfo()) {}

RequestPacket::RequestPacket(const WyzClassInfo& info) : WyzObject(info) {
  f_[0] = Value::numberWithShort(2);
  f_[1] = Value::numberWithShort(0);
  f_[2] = Value(0);
  // Whole seconds since 2001, truncated to 32 bits.
  double since2001 = fnd::NSDate::timeIntervalSinceReferenceDateNow();
  f_[3] = Value(static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(std::trunc(since2001)))));
  f_[4] = Value("");
  f_[5] = Value("");
  f_[6] = Value::data(Bytes());
  f_[7] = Value(0);
  f_[8] = Value::dictionary();
  f_[9] = Value::dictionary();
}

void RequestPacket::pack(WyzOutputStream& out) {
  out.writeNumber(f_[0], 1, true);
  out.writeNumber(f_[1], 2, true);
  out.writeNumber(f_[2], 3, true);
  out.writeNumber(f_[3], 4, true);
  out.writeString(f_[4], 5, true);
  out.writeString(f_[5], 6, true);
  out.writeData(f_[6], 7, true);
  out.writeNumber(f_[7], 8, true);
  out.writeDictionary(f_[8], 9, true);
  out.writeDictionary(f_[9], 10, true);
}

void RequestPacket::unpack(WyzInputStream& in) {
  f_[0] = in.readNumber(1, true);
  f_[1] = in.readNumber(2, true);
  f_[2] = in.readNumber(3, true);
  f_[3] = in.readNumber(4, true);
  f_[4] = in.readString(5, true);
  f_[5] = in.readString(6, true);
  f_[6] = in.readData(7, true);
  f_[7] = in.readNumber(8, true);
  f_[8] = in.readDictionary(9, true, stringPair());
  f_[9] = in.readDictionary(10, true, stringPair());
}

// ---- attributes ----

const WyzClassInfo& HixAttribute::classInfo() {
  static const WyzClassInfo* info =
      WyzClassInfo::define("HixAttribute", "", [] { return std::make_shared<HixAttribute>(); },
                           {{"wyzv2_p_0_r_uniAttributes__x_M09ONSStringM09ONSStringONSData",
                             "@\"NSMutableDictionary\"", [] { return Value::dictionary(); }, nullptr}});
  return *info;
}

HixAttribute::HixAttribute() : WyzObjectV2(classInfo()) {}

Bytes HixAttribute::attributeData() {
  WyzOutputStream out;
  out.writeDictionary(slot(0), 0, true);
  return out.data();
}

std::shared_ptr<HixAttribute> HixAttribute::fromAttributeData(const Bytes& data) {
  auto made = std::make_shared<HixAttribute>();
  WyzInputStream in(data.data(), int(data.size()));
  const auto& field = classInfo().fields().at(0);
  made->setWyz_uniAttributes(in.readDictionary(0, true, *field.ext));
  return made;
}

Value HixAttribute::attrValueWithName(const std::string& name, const char* type) const {
  const Value* inner = slot(0).dict().find(Value(name));
  if (!inner) return Value();
  if (inner->count() != 1) throw wyz::AssertionFailure("");
  const auto& entry = inner->dict().entries().front();
  if (type && entry.first.str() != type) throw wyz::AssertionFailure("type mismatch!");
  return entry.second;
}

void HixAttribute::setAttrValue(const Bytes& bytes, const std::string& name, const std::string& type) {
  if (name.empty() || type.empty()) throw wyz::AssertionFailure("");
  fnd::Dictionary inner;
  inner.setObject(Value::data(bytes), Value(type));
  Value map = slot(0);
  map.mutableDict().setObject(Value(inner), Value(name));
  setSlot(0, std::move(map));
}

namespace {

template <typename F>
void setEncoded(HixAttribute& a, const std::string& name, const std::string& type, int capacity, F write) {
  auto out = WyzOutputStream::streamWithCapability(capacity);
  write(*out);
  a.setAttrValue(out->data(), name, type);
}

// The bytes under the name, or nothing (the getter's "absent").
bool encoded(const HixAttribute& a, const std::string& name, const char* type, Bytes& out) {
  Value v = a.attrValueWithName(name, type);
  if (v.isNull()) return false;
  out = v.bytes();
  return true;
}

template <typename T>
T intAt(const HixAttribute& a, const std::string& name, const char* type) {
  Bytes b;
  if (!encoded(a, name, type, b)) return T(0);
  WyzInputStream in(b.data(), int(b.size()));
  return static_cast<T>(in.readInt(0));
}

}  // namespace

void setBool(bool v, HixAttribute& a, const std::string& name) {
  setEncoded(a, name, "bool", 16, [&](WyzOutputStream& o) { o.writeInt(v ? 1 : 0, 0); });
}
void setChar(int8_t v, HixAttribute& a, const std::string& name) {
  setEncoded(a, name, "char", 16, [&](WyzOutputStream& o) { o.writeInt(v, 0); });
}
void setShort(int16_t v, HixAttribute& a, const std::string& name) {
  setEncoded(a, name, "short", 16, [&](WyzOutputStream& o) { o.writeInt(v, 0); });
}
void setInt(int32_t v, HixAttribute& a, const std::string& name) {
  setEncoded(a, name, "int32", 16, [&](WyzOutputStream& o) { o.writeInt(v, 0); });
}
void setLonglong(int64_t v, HixAttribute& a, const std::string& name) {
  setEncoded(a, name, "int64", 16, [&](WyzOutputStream& o) { o.writeInt(v, 0); });
}
void setFloat(float v, HixAttribute& a, const std::string& name) {
  setEncoded(a, name, "float", 16, [&](WyzOutputStream& o) { o.writeFloat(v, 0); });
}
void setDouble(double v, HixAttribute& a, const std::string& name) {
  setEncoded(a, name, "double", 16, [&](WyzOutputStream& o) { o.writeDouble(v, 0); });
}

void setInAttributes(const Value& v, HixAttribute& a, const std::string& name) {
  if (v.isString()) {
    setEncoded(a, name, "string", int(v.str().size()),
               [&](WyzOutputStream& o) { o.writeString(v, 0, true); });
  } else if (v.isData()) {
    setEncoded(a, name, "list<char>", int(v.bytes().size()),
               [&](WyzOutputStream& o) { o.writeData(v, 0, true); });
  } else if (v.isNumber()) {
    setEncoded(a, name, std::string(1, v.typeCode()), 16,
               [&](WyzOutputStream& o) { o.writeNumber(v, 0, true); });
  } else if (auto s = v.objectAs<WyzObject>()) {
    setObjectInAttributes(s, a, name, s->wyzType());
  } else {
    throw wyz::AssertionFailure("0");
  }
}

void setObjectInAttributes(const std::shared_ptr<WyzObject>& v, HixAttribute& a, const std::string& name,
                           const std::string& type) {
  setEncoded(a, name, type, WyzOutputStream::kDefaultCapacity - 64, [&](WyzOutputStream& o) {
    o.writeObject(Value(std::shared_ptr<fnd::ValueObject>(v)), 0, true);
  });
}

bool boolValueWithName(const std::string& name, const HixAttribute& a) {
  return intAt<int64_t>(a, name, "bool") != 0;
}
int8_t charValueWithName(const std::string& name, const HixAttribute& a) {
  return intAt<int8_t>(a, name, "char");
}
int16_t shortValueWithName(const std::string& name, const HixAttribute& a) {
  return intAt<int16_t>(a, name, "short");
}
int32_t intValueWithName(const std::string& name, const HixAttribute& a) {
  return intAt<int32_t>(a, name, "int32");
}
int64_t longlongValueWithName(const std::string& name, const HixAttribute& a) {
  return intAt<int64_t>(a, name, "int64");
}
float floatValueWithName(const std::string& name, const HixAttribute& a) {
  Bytes b;
  if (!encoded(a, name, "float", b)) return 0.0f;
  WyzInputStream in(b.data(), int(b.size()));
  return in.readFloat(0);
}
double doubleValueWithName(const std::string& name, const HixAttribute& a) {
  Bytes b;
  if (!encoded(a, name, "double", b)) return 0.0;
  WyzInputStream in(b.data(), int(b.size()));
  return in.readDouble(0);
}

// Absent names reach the required read on no bytes, as the reader's
// missing-field failure.
Value stringWithName(const std::string& name, const HixAttribute& a) {
  Bytes b;
  encoded(a, name, "string", b);
  WyzInputStream in(b.data(), int(b.size()));
  return in.readString(0, true);
}
Value dataWithName(const std::string& name, const HixAttribute& a) {
  Bytes b;
  encoded(a, name, "list<char>", b);
  WyzInputStream in(b.data(), int(b.size()));
  return in.readData(0, true);
}
Value numberWithName(const std::string& name, const HixAttribute& a) {
  Bytes b;
  encoded(a, name, nullptr, b);
  WyzInputStream in(b.data(), int(b.size()));
  return in.readNumber(0, true);
}
Value objectWithName(const std::string& name, const char* type, const HixAttribute& a,
                     const WyzClassInfo& cls) {
  Bytes b;
  encoded(a, name, type, b);
  WyzInputStream in(b.data(), int(b.size()));
  return in.readObject(0, true, WyzDesc::of(WyzDesc::Struct, &cls));
}

// ---- the packet ----

HixPacket::HixPacket() : RequestPacket(hixPacketInfo()), attributes_(std::make_shared<HixAttribute>()) {}

std::shared_ptr<HixPacket> HixPacket::packetFromData(const Bytes& data) {
  if (data.empty()) return nullptr;
  auto made = std::make_shared<HixPacket>();
  return made->fromData(data) ? made : nullptr;
}

void HixPacket::pack(WyzOutputStream& out) {
  setSBuffer(Value::data(attributes_->attributeData()));
  out.writeInt4(0);
  RequestPacket::pack(out);
  uint32_t size = uint32_t(out.cursor());
  uint8_t* p = out.streamBuffer();
  p[0] = uint8_t(size >> 24);
  p[1] = uint8_t(size >> 16);
  p[2] = uint8_t(size >> 8);
  p[3] = uint8_t(size);
}

void HixPacket::unpack(WyzInputStream& in) {
  in.setHeadType(oyb::kWyzInt32);
  uint32_t size = uint32_t(in.readInt4());
  if (uint32_t(in.streamSize()) != size)
    throw wyz::NamedException("HixSerializableException",
                              wyz::pushReason("-[HixPacket __unpack:]", 108, "stream.streamSize == size"));
  RequestPacket::unpack(in);
  attributes_ = HixAttribute::fromAttributeData(sBuffer().bytes());
}

void HixPacket::putObjectAttr(const std::string& name, const Value& value) {
  setInAttributes(value, *attributes_, name);
}

void HixPacket::putObjectAttr(const std::string& name, const std::string& type,
                              const std::shared_ptr<WyzObject>& value) {
  setObjectInAttributes(value, *attributes_, name, type);
}

std::string HixPacket::description() const {
  auto line = [](const char* label, const Value& v) {
    std::string l = label;
    l.resize(12, ' ');
    return l + ": " + v.description() + "\n";
  };
  return "--------------- HixPacket ---------------\n" + line("version", iVersion()) +
         line("packet-type", cPacketType()) + line("message-type", iMessageType()) +
         line("request-id", iRequestId()) + line("service-name", sServiceName()) +
         line("func-name", sFuncName()) + line("buffer", sBuffer()) + line("timeout", iTimeout()) +
         line("context", context()) + line("status", status()) +
         "----------------- Attributes --------------\n" + attributes_->wyz_uniAttributes().description();
}

}  // namespace hix
