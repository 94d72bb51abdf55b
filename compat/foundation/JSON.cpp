#include "compat/foundation/JSON.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "compat/foundation/NumberText.h"
#include "compat/foundation/Text.h"

namespace fnd {

namespace {

bool fromJson(const Json::Value& j, Value& out, std::string& error) {
  switch (j.type()) {
    case Json::nullValue: out = Value(); return true;
    case Json::booleanValue: out = Value(j.asBool()); return true;
    case Json::intValue: out = Value(static_cast<long long>(j.asInt64())); return true;
    case Json::uintValue:
      if (j.isInt64())
        out = Value(static_cast<long long>(j.asInt64()));
      else
        out = Value(static_cast<unsigned long long>(j.asUInt64()));
      return true;
    case Json::realValue: out = Value(j.asDouble()); return true;
    case Json::stringValue: {
      const char* b = nullptr;
      const char* e = nullptr;
      j.getString(&b, &e);
      std::string s(b, e);
      if (!isValidUTF8(s)) {
        error = "a string is not UTF-8";
        return false;
      }
      out = Value(std::move(s));
      return true;
    }
    case Json::arrayValue: {
      Array a;
      a.reserve(j.size());
      for (const Json::Value& e : j) {
        Value v;
        if (!fromJson(e, v, error)) return false;
        a.push_back(std::move(v));
      }
      out = Value(std::move(a));
      return true;
    }
    case Json::objectValue: {
      Dictionary d;
      for (auto it = j.begin(); it != j.end(); ++it) {
        std::string key = it.name();
        if (!isValidUTF8(key)) {
          error = "a key is not UTF-8";
          return false;
        }
        Value v;
        if (!fromJson(*it, v, error)) return false;
        d.setObject(v, Value(std::move(key)));
      }
      out = Value(std::move(d));
      return true;
    }
  }
  error = "unknown value";
  return false;
}

bool valid(const Value& v, int depth) {
  if (depth > NSJSONSerialization::kMaxDepth) return false;
  switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Bool:
    case Value::Kind::String: return true;
    case Value::Kind::Number: return !v.isFloatingPoint() || std::isfinite(v.doubleValue());
    case Value::Kind::List:
      return std::all_of(v.arr().begin(), v.arr().end(), [&](const Value& e) { return valid(e, depth + 1); });
    case Value::Kind::Map:
      for (const auto& e : v.dict())
        if (!e.first.isString() || !valid(e.second, depth + 1)) return false;
      return true;
    default: return false;
  }
}

void writeString(const std::string& s, std::string& out) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '/': out += "\\/"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
}

void write(const Value& v, unsigned options, int level, std::string& out) {
  const bool pretty = options & NSJSONWritingPrettyPrinted;
  auto newline = [&](int l) {
    if (!pretty) return;
    out += '\n';
    out.append(size_t(l) * 2u, ' ');
  };
  switch (v.kind()) {
    case Value::Kind::Null: out += "null"; return;
    case Value::Kind::Bool: out += v.boolValue() ? "true" : "false"; return;
    case Value::Kind::Number: out += v.description(); return;
    case Value::Kind::String: writeString(v.str(), out); return;
    case Value::Kind::List: {
      const Array& a = v.arr();
      out += '[';
      for (size_t i = 0; i < a.size(); ++i) {
        if (i) out += ',';
        newline(level + 1);
        write(a[i], options, level + 1, out);
      }
      if (!a.empty()) newline(level);
      out += ']';
      return;
    }
    case Value::Kind::Map: {
      std::vector<const Dictionary::Entry*> entries;
      for (const auto& e : v.dict()) entries.push_back(&e);
      if (options & NSJSONWritingSortedKeys)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Dictionary::Entry* a, const Dictionary::Entry* b) {
                           return a->first.str() < b->first.str();
                         });
      out += '{';
      for (size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ',';
        newline(level + 1);
        writeString(entries[i]->first.str(), out);
        out += pretty ? " : " : ":";
        write(entries[i]->second, options, level + 1, out);
      }
      if (!entries.empty()) newline(level);
      out += '}';
      return;
    }
    default: return;
  }
}

}  // namespace

Value NSJSONSerialization::JSONObjectWithString(const std::string& text, unsigned options,
                                                std::string* error) {
  std::string err;
  Json::CharReaderBuilder b;
  Json::CharReaderBuilder::strictMode(&b.settings_);
  b.settings_["strictRoot"] = (options & NSJSONReadingAllowFragments) == 0;
  b.settings_["stackLimit"] = kMaxDepth;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  Json::Value root;
  Value out;
  bool ok = false;
  try {
    ok = reader->parse(text.data(), text.data() + text.size(), &root, &err);
  } catch (const std::exception& e) {  // the reader throws past its stack limit
    err = e.what();
  }
  if (ok) {
    if (!(options & NSJSONReadingAllowFragments) && !root.isArray() && !root.isObject()) {
      ok = false;
      err = "the top level is not an object or an array";
    } else {
      ok = fromJson(root, out, err);
    }
  }
  if (!ok) {
    if (error) *error = err.empty() ? "bad JSON" : err;
    return Value();
  }
  if (error) error->clear();
  return out;
}

Value NSJSONSerialization::JSONObjectWithData(const Bytes& data, unsigned options, std::string* error) {
  return JSONObjectWithString(std::string(data.begin(), data.end()), options, error);
}

bool NSJSONSerialization::isValidJSONObject(const Value& v, unsigned options) {
  if (!(options & NSJSONWritingFragmentsAllowed) && !v.isArray() && !v.isDictionary()) return false;
  return valid(v, 0);
}

std::optional<std::string> NSJSONSerialization::stringWithJSONObject(const Value& v, unsigned options) {
  if (!isValidJSONObject(v, options)) return std::nullopt;
  std::string out;
  write(v, options, 0, out);
  return out;
}

std::optional<Bytes> NSJSONSerialization::dataWithJSONObject(const Value& v, unsigned options) {
  std::optional<std::string> s = stringWithJSONObject(v, options);
  if (!s) return std::nullopt;
  return bytesOf(*s);
}

}  // namespace fnd
