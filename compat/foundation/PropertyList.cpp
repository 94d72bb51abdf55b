#include "compat/foundation/PropertyList.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "compat/foundation/Paths.h"
#include "compat/foundation/Text.h"

namespace fnd {

namespace {

struct PlistFree {
  void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using Node = std::unique_ptr<void, PlistFree>;

// libplist takes texts as C strings and re-encodes them as UTF-16: a NUL
// or a byte that is no UTF-8 would silently cut the text short.
bool writableText(const std::string& s) { return s.find('\0') == std::string::npos && isValidUTF8(s); }

plist_t toPlist(const Value& v, int depth) {
  if (depth > kMaxPropertyListDepth) return nullptr;
  switch (v.kind()) {
    case Value::Kind::Null: return nullptr;
    case Value::Kind::Bool: return plist_new_bool(v.boolValue() ? 1 : 0);
    case Value::Kind::Number:
      if (v.isFloatingPoint()) return plist_new_real(v.doubleValue());
      return plist_new_uint(static_cast<uint64_t>(v.isUnsigned() ? v.unsignedLongLongValue()
                                                                 : static_cast<uint64_t>(v.longLongValue())));
    case Value::Kind::String: return writableText(v.str()) ? plist_new_string(v.str().c_str()) : nullptr;
    case Value::Kind::Data:
      return plist_new_data(reinterpret_cast<const char*>(v.bytes().data()), v.bytes().size());
    case Value::Kind::Date: {
      double since2001 = v.timeIntervalSince1970() - kReferenceDate1970;
      double whole = std::floor(since2001);
      if (whole < INT32_MIN || whole > INT32_MAX) return nullptr;
      return plist_new_date(static_cast<int32_t>(whole),
                            static_cast<int32_t>(std::lround((since2001 - whole) * 1e6)));
    }
    case Value::Kind::List: {
      Node a(plist_new_array());
      for (const Value& e : v.arr()) {
        plist_t item = toPlist(e, depth + 1);
        if (!item) return nullptr;
        plist_array_append_item(a.get(), item);
      }
      return a.release();
    }
    case Value::Kind::Map: {
      Node d(plist_new_dict());
      for (const auto& entry : v.dict()) {
        if (!entry.first.isString() || !writableText(entry.first.str())) return nullptr;
        plist_t item = toPlist(entry.second, depth + 1);
        if (!item) return nullptr;
        plist_dict_set_item(d.get(), entry.first.str().c_str(), item);
      }
      return d.release();
    }
  }
  return nullptr;
}

std::optional<Value> fromPlist(plist_t node, int depth) {
  if (!node || depth > kMaxPropertyListDepth) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value(b != 0);
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      return Value(static_cast<long long>(u));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return Value(d);
    }
    case PLIST_STRING: {
      uint64_t n = 0;
      const char* s = plist_get_string_ptr(node, &n);
      return Value(std::string(s ? s : "", s ? n : 0));
    }
    case PLIST_DATA: {
      uint64_t n = 0;
      const char* p = plist_get_data_ptr(node, &n);
      return Value::data(p, p ? n : 0);
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      return Value::date(kReferenceDate1970 + sec + usec / 1e6);
    }
    case PLIST_ARRAY: {
      Array a;
      uint32_t n = plist_array_get_size(node);
      for (uint32_t i = 0; i < n; ++i) {
        auto e = fromPlist(plist_array_get_item(node, i), depth + 1);
        if (!e) return std::nullopt;
        a.push_back(std::move(*e));
      }
      return Value(std::move(a));
    }
    case PLIST_DICT: {
      Dictionary d;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      while (it) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        if (!key) break;
        std::string k(key);
        std::free(key);
        auto e = fromPlist(item, depth + 1);
        if (!e) {
          std::free(it);
          return std::nullopt;
        }
        d.setObject(*e, Value(k));
      }
      std::free(it);
      return Value(std::move(d));
    }
    default:  // keys, UIDs and anything else are not values
      return std::nullopt;
  }
}

}  // namespace

plist_t plistFromValue(const Value& value) { return toPlist(value, 0); }
std::optional<Value> valueFromPlist(plist_t node) { return fromPlist(node, 0); }

std::optional<Bytes> dataFromPlist(plist_t node, PropertyListFormat format) {
  if (!node) return std::nullopt;
  char* out = nullptr;
  uint32_t length = 0;
  if (format == PropertyListFormat::Binary) {
    plist_to_bin(node, &out, &length);
  } else {
    plist_to_xml(node, &out, &length);
  }
  if (!out) return std::nullopt;
  Bytes bytes(reinterpret_cast<uint8_t*>(out), reinterpret_cast<uint8_t*>(out) + length);
  std::free(out);
  return bytes;
}

plist_t plistFromData(const Bytes& data, PropertyListFormat* format) {
  if (data.empty() || data.size() > UINT32_MAX) return nullptr;
  const char* p = reinterpret_cast<const char*>(data.data());
  plist_t root = nullptr;
  bool binary = plist_is_binary(p, static_cast<uint32_t>(data.size())) != 0;
  if (binary) {
    plist_from_bin(p, static_cast<uint32_t>(data.size()), &root);
  } else {
    plist_from_xml(p, static_cast<uint32_t>(data.size()), &root);
  }
  if (root && format) *format = binary ? PropertyListFormat::Binary : PropertyListFormat::Xml;
  return root;
}

std::optional<Bytes> dataFromPropertyList(const Value& value, PropertyListFormat format) {
  Node node(plistFromValue(value));
  return dataFromPlist(node.get(), format);
}

std::optional<Value> propertyListFromData(const Bytes& data, PropertyListFormat* format) {
  Node node(plistFromData(data, format));
  if (!node) return std::nullopt;
  return valueFromPlist(node.get());
}

std::optional<Value> readPropertyListFile(const std::string& path) {
  auto bytes = readFile(path);
  if (!bytes) return std::nullopt;
  return propertyListFromData(*bytes);
}

bool writePropertyListFile(const std::string& path, const Value& value, PropertyListFormat format,
                           mode_t mode) {
  auto bytes = dataFromPropertyList(value, format);
  return bytes && writeFileAtomically(path, *bytes, mode);
}

}  // namespace fnd
