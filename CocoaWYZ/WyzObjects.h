// The structure bases of both variants. A V1 structure packs and unpacks
// itself; a V2 structure declares its fields as properties whose names carry
// tag, required flag, name and container description
// ("wyzv2_p_3_r_vips__x_VOVIP"), parsed by the variant's rules into a field
// table once per class. The declarations are a per-class list (the macros
// below) in place of the phone's run-time property lists.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CocoaWYZ/WyzStreams.h"

namespace wyz {

// One field of a V2 structure (WyzPropertyInfo).
template <class P>
struct PropertyInfo {
  bool flag = false;  // required
  int tag = 0;
  std::string name;  // the getter: "wyz_" and the field's name
  std::string type;  // the type encoding without its "T"
  std::shared_ptr<const Desc<P>> ext;
  int slot = -1;                      // where the value lives on the object; -1: no such key
  const ClassInfo<P>* cls = nullptr;  // "@\"Class\"" of a structure class
  Desc<P> classDesc;                  // the class of an object field
  // Whatever the field's description reads is of the field's class (a
  // text field read as a text): unpacking need not check it.
  bool readsItsClass = false;

  int compareWithTag(const PropertyInfo& o) const { return tag < o.tag ? -1 : tag > o.tag ? 1 : 0; }
  std::string description() const;
};

// A declared property: its full name and type encoding, its initial value,
// and the class its description names (so that it is known by name).
template <class P>
struct PropertyDecl {
  std::string name;
  std::string type;
  Value (*initial)() = nullptr;
  const ClassInfo<P>& (*uses)() = nullptr;
};

template <class P>
struct ClassInfo {
  std::string name;
  std::string wyzType;
  std::function<std::shared_ptr<Object<P>>()> make;
  std::vector<PropertyDecl<P>> properties;  // in declaration order; slot = index
  std::unordered_map<std::string, int> slotOfKey;

  // Registers the class under its name (first definition stands).
  static const ClassInfo* define(const char* className, const char* type,
                                 std::function<std::shared_ptr<Object<P>>()> make,
                                 std::vector<PropertyDecl<P>> properties);
  static const ClassInfo* named(const std::string& className);
  // wyzPropertiesWithEncodedTypes: property name -> type encoding.
  fnd::Dictionary propertiesWithEncodedTypes() const;
  // wyzPropsDescription: tag -> field, built once under the variant's lock.
  const std::map<int, PropertyInfo<P>>& fields() const;
  // The same fields in tag order, for packing and unpacking: once built,
  // read without the lock.
  const std::vector<const PropertyInfo<P>*>& fieldList() const;
  // The initial value of each slot, made once: values copy on write, so
  // the structures share them; an object's slot is null here, as each
  // structure makes its own.
  const std::vector<Value>& initialValues() const;
  // The slots whose initial value each structure makes for itself (an
  // object), in ascending order.
  const std::vector<size_t>& slotsMadeEach() const;

 private:
  struct Initials {
    std::vector<Value> values;
    std::vector<size_t> madeEach;
  };
  const Initials& initials() const;
  mutable const std::map<int, PropertyInfo<P>>* fields_ = nullptr;
  mutable std::atomic<const std::vector<const PropertyInfo<P>*>*> fieldList_{nullptr};
  mutable std::atomic<const Initials*> initials_{nullptr};
};

// The description string's grammar (analyzeExtStr:, pairFromExtStr:).
template <class P>
std::shared_ptr<const Desc<P>> analyzeExtStr(const std::string& text);
template <class P>
std::shared_ptr<const Desc<P>> pairFromExtStr(const std::string& text);
// The property-name rules of the variant: false when the name is no field.
template <class P>
bool parsePropertyName(const std::string& property, PropertyInfo<P>& info);

// WyzObject / KPWyzObject.
template <class P>
class Object : public fnd::ValueObject, public std::enable_shared_from_this<Object<P>> {
 public:
  explicit Object(const ClassInfo<P>& info) : info_(&info) {}
  const char* className() const override { return info_->name.c_str(); }
  std::string description() const override;
  const ClassInfo<P>& classInfo() const { return *info_; }
  const std::string& wyzType() const { return info_->wyzType; }

  // The structure's fields alone, no begin or end head; nothing (and a log
  // line) when a check fails.
  bool toData(Bytes& out);
  // Fills the receiver; false (and a log line) when a check fails.
  bool fromData(const Bytes& data);
  // A new instance of the class from bytes; null for empty bytes or a
  // failure.
  template <class T>
  static std::shared_ptr<T> fromDataAs(const Bytes& data) {
    if (data.empty()) return nullptr;
    auto made = std::make_shared<T>();
    return made->fromData(data) ? made : nullptr;
  }

  virtual void pack(OutputStream<P>& out);
  virtual void unpack(InputStream<P>& in);

  // Key-value access of declared properties (null for an unknown key).
  Value valueForKey(const std::string& key) const;
  void setValueForKey(const Value& value, const std::string& key);

 protected:
  const ClassInfo<P>* info_;
  std::vector<Value> slots_;
};

// WyzObjectV2 / KPWyzObjectV2: packs and unpacks by its field table.
template <class P>
class ObjectV2 : public Object<P> {
 public:
  using Info = ClassInfo<P>;
  using Variant = P;
  explicit ObjectV2(const ClassInfo<P>& info);
  void pack(OutputStream<P>& out) override;
  void unpack(InputStream<P>& in) override;
  const std::map<int, PropertyInfo<P>>& wyzPropsDescription() const { return this->info_->fields(); }

 protected:
  const Value& slot(int i) const { return this->slots_[size_t(i)]; }
  void setSlot(int i, Value v) { this->slots_[size_t(i)] = std::move(v); }
};

// The number a scalar property of type code `code` holds after a store.
Value numberOfType(const Value& number, char code);
Value numberOfType(long long number, char code);

}  // namespace wyz

// ---- declaring V2 structures ----
// WYZ_V2_STRUCT(Base, Class, "Module.Name", FIELDS) with
//   #define FIELDS(X) X(KIND, tag, r|o, name, a, b) ...
// KIND: I8 U8 U16 I32 U32 I64 (numbers, initial 0); STR (a: EMPTY or NIL);
// OBJ (a: class, b: NEW or NIL); LIST / LISTNIL (a: element description,
// b: element class; initial empty or nil); MAP (a: description; initial
// empty). Unused arguments are `_`.
#define WYZ_CT_I8 int8_t
#define WYZ_CT_U8 uint8_t
#define WYZ_CT_U16 uint16_t
#define WYZ_CT_I32 int32_t
#define WYZ_CT_U32 uint32_t
#define WYZ_CT_I64 int64_t
#define WYZ_TE_I8(a) "c"
#define WYZ_TE_U8(a) "C"
#define WYZ_TE_U16(a) "S"
#define WYZ_TE_I32(a) "i"
#define WYZ_TE_U32(a) "I"
#define WYZ_TE_I64(a) "q"
#define WYZ_TE_STR(a) "@\"NSString\""
#define WYZ_TE_OBJ(a) "@\"" #a "\""
#define WYZ_TE_LIST(a) "@\"NSArray\""
#define WYZ_TE_LISTNIL(a) "@\"NSArray\""
#define WYZ_TE_MAP(a) "@\"NSDictionary\""
#define WYZ_EXT_I8(a) ""
#define WYZ_EXT_U8(a) ""
#define WYZ_EXT_U16(a) ""
#define WYZ_EXT_I32(a) ""
#define WYZ_EXT_U32(a) ""
#define WYZ_EXT_I64(a) ""
#define WYZ_EXT_STR(a) ""
#define WYZ_EXT_OBJ(a) ""
#define WYZ_EXT_LIST(a) #a
#define WYZ_EXT_LISTNIL(a) #a
#define WYZ_EXT_MAP(a) #a
#define WYZ_NUMINIT_(code) [] { return ::wyz::numberOfType(::wyz::Value(0), code); }
#define WYZ_INIT_I8(a, b) WYZ_NUMINIT_('c')
#define WYZ_INIT_U8(a, b) WYZ_NUMINIT_('C')
#define WYZ_INIT_U16(a, b) WYZ_NUMINIT_('S')
#define WYZ_INIT_I32(a, b) WYZ_NUMINIT_('i')
#define WYZ_INIT_U32(a, b) WYZ_NUMINIT_('I')
#define WYZ_INIT_I64(a, b) WYZ_NUMINIT_('q')
#define WYZ_INIT_STR(a, b) WYZ_STRINIT_##a
#define WYZ_STRINIT_EMPTY [] { return ::wyz::Value(""); }
#define WYZ_STRINIT_NIL [] { return ::wyz::Value(); }
#define WYZ_INIT_OBJ(a, b) WYZ_OBJINIT_##b(a)
#define WYZ_OBJINIT_NEW(a) \
  [] { return ::wyz::Value(std::shared_ptr<::fnd::ValueObject>(std::make_shared<a>())); }
#define WYZ_OBJINIT_NIL(a) [] { return ::wyz::Value(); }
#define WYZ_INIT_LIST(a, b) [] { return ::wyz::Value::array(); }
#define WYZ_INIT_LISTNIL(a, b) [] { return ::wyz::Value(); }
#define WYZ_INIT_MAP(a, b) [] { return ::wyz::Value::dictionary(); }
#define WYZ_USES_I8(a, b) nullptr
#define WYZ_USES_U8(a, b) nullptr
#define WYZ_USES_U16(a, b) nullptr
#define WYZ_USES_I32(a, b) nullptr
#define WYZ_USES_U32(a, b) nullptr
#define WYZ_USES_I64(a, b) nullptr
#define WYZ_USES_STR(a, b) nullptr
#define WYZ_USES_OBJ(a, b) &a::classInfo
#define WYZ_USES_LIST(a, b) &b::classInfo
#define WYZ_USES_LISTNIL(a, b) &b::classInfo
#define WYZ_USES_MAP(a, b) nullptr

#define WYZ_SLOT_(kind, tag, f, name, a, b) slot_##name,
#define WYZ_DECL_(kind, tag, f, name, a, b)                                                     \
  {Variant::extProperty("wyzv2_p_" #tag "_" #f "_" #name, WYZ_EXT_##kind(a)), WYZ_TE_##kind(a), \
   WYZ_INIT_##kind(a, b), WYZ_USES_##kind(a, b)},
#define WYZ_ACC_(kind, tag, f, name, a, b) WYZ_ACC_##kind(name, a)
#define WYZ_ACC_NUM_(name, ct, code)                                                          \
  ct wyz_##name() const { return static_cast<ct>(slot(slot_##name).longLongValue()); }        \
  void setWyz_##name(ct v) {                                                                  \
    setSlot(slot_##name, ::wyz::numberOfType(::wyz::Value(static_cast<long long>(v)), code)); \
  }
#define WYZ_ACC_I8(name, a) WYZ_ACC_NUM_(name, int8_t, 'c')
#define WYZ_ACC_U8(name, a) WYZ_ACC_NUM_(name, uint8_t, 'C')
#define WYZ_ACC_U16(name, a) WYZ_ACC_NUM_(name, uint16_t, 'S')
#define WYZ_ACC_I32(name, a) WYZ_ACC_NUM_(name, int32_t, 'i')
#define WYZ_ACC_U32(name, a) WYZ_ACC_NUM_(name, uint32_t, 'I')
#define WYZ_ACC_I64(name, a) WYZ_ACC_NUM_(name, int64_t, 'q')
#define WYZ_ACC_VAL_(name)                                             \
  const ::wyz::Value& wyz_##name() const { return slot(slot_##name); } \
  void setWyz_##name(::wyz::Value v) { setSlot(slot_##name, std::move(v)); }
#define WYZ_ACC_STR(name, a) WYZ_ACC_VAL_(name)
#define WYZ_ACC_LIST(name, a) WYZ_ACC_VAL_(name)
#define WYZ_ACC_LISTNIL(name, a) WYZ_ACC_VAL_(name)
#define WYZ_ACC_MAP(name, a) WYZ_ACC_VAL_(name)
#define WYZ_ACC_OBJ(name, a)                                                                       \
  std::shared_ptr<a> wyz_##name() const { return slot(slot_##name).objectAs<a>(); }                \
  void setWyz_##name(std::shared_ptr<a> v) {                                                       \
    setSlot(slot_##name,                                                                           \
            v ? ::wyz::Value(std::shared_ptr<::fnd::ValueObject>(std::move(v))) : ::wyz::Value()); \
  }

#define WYZ_V2_STRUCT(Base, Class, TypeName, FIELDS)                                                     \
  class Class : public Base {                                                                            \
   public:                                                                                               \
    enum Slot : int { FIELDS(WYZ_SLOT_) kSlotCount };                                                    \
    Class() : Base(classInfo()) {}                                                                       \
    static const Info& classInfo() {                                                                     \
      static const Info* info =                                                                          \
          Info::define(#Class, TypeName, [] { return std::make_shared<Class>(); }, {FIELDS(WYZ_DECL_)}); \
      return *info;                                                                                      \
    }                                                                                                    \
    static std::shared_ptr<Class> object() { return std::make_shared<Class>(); }                         \
    static std::shared_ptr<Class> objectFromData(const ::wyz::Bytes& bytes) {                            \
      return fromDataAs<Class>(bytes);                                                                   \
    }                                                                                                    \
    FIELDS(WYZ_ACC_)                                                                                     \
  };
