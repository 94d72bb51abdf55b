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

// libplist keeps a date as one double of seconds since 2001 and hands it
// out as whole seconds and microseconds, both cut toward zero, so not every
// microsecond survives a write. Dates are read as what a write of them
// would read back, and written with the microseconds that read back as
// meant, so that a date goes round unchanged.
struct DateParts {
  int32_t sec, usec;  // usec carries the sign of the date
};
DateParts readBack(DateParts d) {
  double val = static_cast<double>(d.sec) + static_cast<double>(d.usec) / 1000000;
  auto usec = static_cast<int32_t>(std::fabs((val - static_cast<int64_t>(val)) * 1000000));
  return {static_cast<int32_t>(val), val < 0 ? -usec : usec};
}

// The microseconds to write so that `d` reads back; none when no whole
// microsecond does.
bool writable(DateParts d, DateParts& as) {
  const int32_t step = d.sec < 0 || d.usec < 0 ? -1 : 1;
  for (int32_t usec : {d.usec, d.usec + step}) {
    DateParts back = readBack({d.sec, usec});
    if (back.sec == d.sec && back.usec == d.usec) {
      as = {d.sec, usec};
      return true;
    }
  }
  return false;
}

plist_t newDate(double since2001) {
  double whole = std::trunc(since2001);
  if (!std::isfinite(since2001) || whole < INT32_MIN || whole > INT32_MAX) return nullptr;
  DateParts d{static_cast<int32_t>(whole), static_cast<int32_t>(std::lround((since2001 - whole) * 1e6))};
  if (d.usec >= 1000000 || d.usec <= -1000000) d = {d.sec + (d.usec > 0 ? 1 : -1), 0};
  DateParts as = d;
  writable(d, as);
  return plist_new_date(as.sec, as.usec);
}

// Seconds since 2001 of a date node, as a write of it reads back. Before
// 2001 the microseconds come without their sign; within the last second
// before 2001 the sign is lost altogether, and the date reads as that far
// after it.
std::optional<double> dateOf(plist_t node) {
  int32_t sec = 0, usec = 0;
  plist_get_date_val(node, &sec, &usec);
  // Beyond the seconds a date can hold, libplist's parts are garbage.
  if (usec < 0 || usec >= 1000000) return std::nullopt;
  DateParts d{sec, sec < 0 ? -usec : usec}, as = d;
  if (!writable(d, as)) d = readBack(d);
  return d.sec + d.usec / 1e6;
}

plist_t toPlist(const Value& v, int depth) {
  if (depth > kMaxPropertyListDepth) return nullptr;
  switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Object: return nullptr;
    case Value::Kind::Bool: return plist_new_bool(v.boolValue() ? 1 : 0);
    case Value::Kind::Number:
      if (v.isFloatingPoint()) return plist_new_real(v.doubleValue());
      return plist_new_uint(static_cast<uint64_t>(v.isUnsigned() ? v.unsignedLongLongValue()
                                                                 : static_cast<uint64_t>(v.longLongValue())));
    case Value::Kind::String:
      return isPropertyListText(v.str()) ? plist_new_string(v.str().c_str()) : nullptr;
    case Value::Kind::Data:
      return plist_new_data(reinterpret_cast<const char*>(v.bytes().data()), v.bytes().size());
    case Value::Kind::Date: return newDate(v.timeIntervalSince1970() - kReferenceDate1970);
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
        if (!entry.first.isString() || !isPropertyListText(entry.first.str())) return nullptr;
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
      std::optional<double> since2001 = dateOf(node);
      if (!since2001) return std::nullopt;
      return Value::date(kReferenceDate1970 + *since2001);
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
        // libplist asserts on a key node of another type, which its binary
        // reader lets through: the key is looked at before it is read.
        plist_t item = nullptr;
        plist_dict_next_item(node, it, nullptr, &item);
        if (!item) break;
        plist_t keyNode = plist_dict_item_get_key(item);
        if (!keyNode || plist_get_node_type(keyNode) != PLIST_KEY) {
          std::free(it);
          return std::nullopt;
        }
        char* key = nullptr;
        plist_get_key_val(keyNode, &key);
        std::string k(key ? key : "");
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

bool isPropertyListText(const std::string& s) { return s.find('\0') == std::string::npos && isValidUTF8(s); }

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

namespace {

uint64_t bigEndian(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// Whether a binary list holds a text with a NUL. libplist reads one, then
// asserts when it is read as a dictionary key, so such lists are refused
// before it parses them. Damaged tables are left to libplist's own checks.
bool binaryTextsHoldNul(const Bytes& d) {
  const size_t size = d.size();
  if (size < 8 + 32) return false;
  const uint8_t* trailer = d.data() + size - 32;
  const int offsetSize = trailer[6];
  const uint64_t count = bigEndian(trailer + 8, 8), table = bigEndian(trailer + 24, 8);
  if (offsetSize < 1 || offsetSize > 8 || table >= size || count > (size - table) / offsetSize) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = bigEndian(d.data() + table + i * offsetSize, offsetSize);
    if (at >= size) continue;
    const int type = d[at] >> 4;
    if (type != 5 && type != 6) continue;  // ASCII and UTF-16 texts
    uint64_t length = d[at] & 0x0F, start = at + 1;
    if (length == 0x0F) {
      if (start >= size || (d[start] >> 4) != 1) continue;
      const int n = 1 << (d[start] & 0x0F);
      if (n > 8 || start + 1 + n > size) continue;
      length = bigEndian(d.data() + start + 1, n);
      start += 1 + n;
    }
    const int unit = type == 5 ? 1 : 2;
    if (length > size || start + length * unit > size) continue;
    for (uint64_t k = 0; k < length; ++k) {
      const uint8_t* c = d.data() + start + k * unit;
      if (c[0] == 0 && (unit == 1 || c[1] == 0)) return true;
    }
  }
  return false;
}

}  // namespace

plist_t plistFromData(const Bytes& data, PropertyListFormat* format) {
  if (data.empty() || data.size() > UINT32_MAX) return nullptr;
  const char* p = reinterpret_cast<const char*>(data.data());
  plist_t root = nullptr;
  bool binary = plist_is_binary(p, static_cast<uint32_t>(data.size())) != 0;
  if (binary) {
    if (binaryTextsHoldNul(data)) return nullptr;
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
