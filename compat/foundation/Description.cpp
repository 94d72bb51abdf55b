#include "compat/foundation/Description.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "compat/foundation/NumberText.h"

namespace fnd {

namespace {

const char kHex[] = "0123456789abcdef";

std::string pad(int indent) { return std::string(size_t(indent) * 4u, ' '); }

bool bare(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

void appendUnit(std::string& out, uint32_t unit) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\U%04x", unit & 0xffffu);
  out += buf;
}

// Decodes one UTF-8 sequence at s[i]; an invalid byte reads as itself.
uint32_t decodeAt(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
  if (len == 1 || i + size_t(len) > s.size()) {
    ++i;
    return c;
  }
  uint32_t cp = c & (0x3fu >> (len - 1));
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
    if ((cc & 0xc0) != 0x80) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (cc & 0x3fu);
  }
  i += size_t(len);
  return cp;
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
          if (c < 0x20 || c == 0x7f)
            appendUnit(out, c);
          else
            out += char(c);
      }
      continue;
    }
    uint32_t cp = decodeAt(s, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      appendUnit(out, 0xd800u + (cp >> 10));
      appendUnit(out, 0xdc00u + (cp & 0x3ffu));
    } else {
      appendUnit(out, cp);
    }
  }
  out += '"';
  return out;
}

std::string numberText(const Value& v) {
  if (v.isBool()) return v.boolValue() ? "1" : "0";
  if (v.typeCode() == 'f') return shortestText(v.floatValue());
  if (v.typeCode() == 'd') return shortestText(v.doubleValue());
  if (v.isUnsigned()) return std::to_string(v.unsignedLongLongValue());
  return std::to_string(v.longLongValue());
}

std::string inContainer(const Value& v, int indent) {
  if (v.isString()) return bare(v.str()) ? v.str() : quoted(v.str());
  return descriptionOf(v, indent);
}

}  // namespace

std::string dataDescription(const Bytes& b) {
  std::string out = "<";
  for (size_t i = 0; i < b.size(); ++i) {
    if (i && i % 4 == 0) out += ' ';
    out += kHex[b[i] >> 4];
    out += kHex[b[i] & 15];
  }
  out += '>';
  return out;
}

std::string dateDescription(double seconds) {
  time_t t = static_cast<time_t>(std::floor(seconds));
  struct tm u {};
  gmtime_r(&t, &u);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d +0000", u.tm_year + 1900, u.tm_mon + 1,
                u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec);
  return buf;
}

std::string descriptionOf(const Value& v) { return descriptionOf(v, 0); }

std::string descriptionOf(const Value& v, int indent) {
  switch (v.kind()) {
    case Value::Kind::Null: return "<null>";
    case Value::Kind::Object: return v.object()->description();
    case Value::Kind::Bool:
    case Value::Kind::Number: return numberText(v);
    case Value::Kind::String: return v.str();
    case Value::Kind::Data: return dataDescription(v.bytes());
    case Value::Kind::Date: return dateDescription(v.timeIntervalSince1970());
    case Value::Kind::List: {
      std::string out = pad(indent) + "(\n";
      const Array& a = v.arr();
      for (size_t i = 0; i < a.size(); ++i) {
        out += pad(indent + 1) + inContainer(a[i], indent + 1);
        out += i + 1 < a.size() ? ",\n" : "\n";
      }
      return out + pad(indent) + ")";
    }
    case Value::Kind::Map: {
      std::string out = pad(indent) + "{\n";
      for (const auto& e : v.dict())
        out += pad(indent + 1) + inContainer(e.first, indent + 1) + " = " +
               inContainer(e.second, indent + 1) + ";\n";
      return out + pad(indent) + "}";
    }
  }
  return std::string();
}

}  // namespace fnd
