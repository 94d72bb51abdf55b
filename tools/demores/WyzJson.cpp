#include "tools/demores/WyzJson.h"

#include <json/json.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/WyzStream.h"
#include "tools/demores/Description.h"

namespace demores {

namespace {

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// "map<K,V>" -> K, V (the outer comma only).
bool splitPair(const std::string& inner, std::string& k, std::string& v) {
  int depth = 0;
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '<') ++depth;
    if (inner[i] == '>') --depth;
    if (inner[i] == ',' && depth == 0) {
      k = inner.substr(0, i);
      v = inner.substr(i + 1);
      return true;
    }
  }
  return false;
}

bool isInt(const std::string& t) {
  return t == "int8" || t == "bool" || t == "int16" || t == "int32" || t == "int64" || t == "uint32";
}

class Encoder {
 public:
  Encoder(const WyzCatalogue& cat, oyb::WyzWriter& os) : cat_(cat), os_(os) {}

  void body(const std::string& qualified, const Json::Value& v, const std::string& path) {
    const std::vector<WyzField>* fields = cat_.find(qualified);
    if (!fields) throw Error{path + ": unknown structure " + qualified};
    if (!v.isNull() && !v.isObject()) throw Error{path + ": an object is expected for " + qualified};
    for (const std::string& key : v.getMemberNames()) {
      auto it =
          std::find_if(fields->begin(), fields->end(), [&](const WyzField& f) { return f.name == key; });
      if (it == fields->end()) throw Error{path + ": " + qualified + " has no field " + key};
    }
    std::string ns = qualified.substr(0, qualified.find("::"));
    for (const WyzField& f : *fields) {
      bool given = v.isObject() && v.isMember(f.name);
      if (!given && !f.required) continue;
      field(qualify(ns, f.type), given ? v[f.name] : Json::Value(), f.tag, path + "." + f.name);
    }
  }

 private:
  // Structure names without a namespace are the describing namespace's.
  std::string qualify(const std::string& ns, const std::string& t) const {
    if (isInt(t) || t == "float" || t == "string" || t == "bytes") return t;
    if (t.rfind("vector<", 0) == 0) return "vector<" + qualify(ns, t.substr(7, t.size() - 8)) + ">";
    if (t.rfind("map<", 0) == 0) {
      std::string k, val;
      splitPair(t.substr(4, t.size() - 5), k, val);
      return "map<" + qualify(ns, k) + "," + qualify(ns, val) + ">";
    }
    return t.find("::") == std::string::npos ? ns + "::" + t : t;
  }

  long long integer(const Json::Value& v, const std::string& path) {
    if (v.isNull()) return 0;
    if (v.isBool()) return v.asBool() ? 1 : 0;
    if (v.isString()) {
      std::istringstream in(v.asString());
      long long n = 0;
      if (in >> n && in.eof()) return n;
    }
    if (!v.isIntegral()) throw Error{path + ": a whole number is expected"};
    return v.asInt64();
  }

  void field(const std::string& t, const Json::Value& v, int tag, const std::string& path) {
    uint8_t tg = static_cast<uint8_t>(tag);
    if (t == "int8") {
      os_.write(static_cast<char>(integer(v, path)), tg);
    } else if (t == "bool") {
      os_.write(integer(v, path) != 0, tg);
    } else if (t == "int16") {
      os_.write(static_cast<short>(integer(v, path)), tg);
    } else if (t == "int32") {
      os_.write(static_cast<int>(integer(v, path)), tg);
    } else if (t == "int64") {
      os_.write(integer(v, path), tg);
    } else if (t == "uint32") {
      os_.write(static_cast<unsigned int>(integer(v, path)), tg);
    } else if (t == "float") {
      if (!v.isNull() && !v.isNumeric()) throw Error{path + ": a number is expected"};
      os_.write(v.isNull() ? 0.0f : v.asFloat(), tg);
    } else if (t == "string" || t == "bytes") {
      if (!v.isNull() && !v.isString()) throw Error{path + ": a text is expected"};
      std::string s = v.isNull() ? std::string() : v.asString();
      if (t == "string") {
        os_.write(ZAduzev::G_CodeConverter::toGbk(s), tg);
      } else {
        os_.write(std::vector<char>(s.begin(), s.end()), tg);
      }
    } else if (t.rfind("vector<", 0) == 0) {
      std::string e = t.substr(7, t.size() - 8);
      if (!v.isNull() && !v.isArray()) throw Error{path + ": a list is expected"};
      os_.writeHead(oyb::kWyzList, tg);
      os_.write(static_cast<int>(v.size()), 0);
      for (Json::ArrayIndex i = 0; i < v.size(); ++i) field(e, v[i], 0, path + "[" + std::to_string(i) + "]");
    } else if (t.rfind("map<", 0) == 0) {
      std::string k, val;
      splitPair(t.substr(4, t.size() - 5), k, val);
      if (!v.isNull() && !v.isObject()) throw Error{path + ": an object is expected"};
      // Keys in the map's own order, as the generated writer sorts them.
      std::vector<std::pair<long long, std::string>> keys;
      for (const std::string& name : v.getMemberNames())
        keys.push_back({integer(Json::Value(name), path), name});
      std::sort(keys.begin(), keys.end());
      os_.writeHead(oyb::kWyzMap, tg);
      os_.write(static_cast<int>(keys.size()), 0);
      for (const auto& kv : keys) {
        field(k, Json::Value(Json::Int64(kv.first)), 0, path + "{" + kv.second + "}");
        field(val, v[kv.second], 1, path + "{" + kv.second + "}");
      }
    } else {
      os_.writeHead(oyb::kWyzStructBegin, tg);
      body(t, v, path);
      os_.appendByte(oyb::kWyzStructEnd);
    }
  }

  const WyzCatalogue& cat_;
  oyb::WyzWriter& os_;
};

}  // namespace

void WyzCatalogue::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Error{path + ": cannot read"};
  std::string line, ns;
  std::vector<WyzField>* current = nullptr;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line = line.substr(0, hash);
    if (trim(line).empty()) continue;
    bool indented = line[0] == ' ' || line[0] == '\t';
    std::istringstream words(trim(line));
    if (!indented) {
      std::string kind, name;
      words >> kind >> name;
      current = nullptr;
      if (kind == "namespace") ns = name;
      if (kind == "struct") current = &structs_[ns + "::" + name];
      continue;
    }
    if (!current) throw Error{path + ":" + std::to_string(lineNo) + ": a field outside a structure"};
    WyzField f;
    std::string presence;
    if (!(words >> f.tag >> f.name >> f.type >> presence) ||
        (presence != "required" && presence != "optional"))
      throw Error{path + ":" + std::to_string(lineNo) + ": bad field"};
    f.required = presence == "required";
    current->push_back(f);
  }
}

const std::vector<WyzField>* WyzCatalogue::find(const std::string& qualified) const {
  auto it = structs_.find(qualified);
  return it == structs_.end() ? nullptr : &it->second;
}

std::vector<unsigned char> WyzCatalogue::encode(const std::string& qualified,
                                                const Json::Value& value) const {
  oyb::WyzWriter os;
  Encoder(*this, os).body(qualified, value, qualified);
  return os.bytes();
}

}  // namespace demores
