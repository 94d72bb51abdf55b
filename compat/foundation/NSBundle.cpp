#include "compat/foundation/NSBundle.h"

#include <optional>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/UIDevice.h"

namespace fnd {

namespace {

const char* const kDefaultTable = "Localizable";
constexpr size_t kMaxTableFile = size_t(4) << 20;

void appendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

class StringsReader {
 public:
  explicit StringsReader(const std::string& t) : s(t) {}

  std::optional<Dictionary> read() {
    Dictionary d;
    while (true) {
      if (!skip()) return std::nullopt;
      if (i == s.size()) return d;
      auto key = quoted();
      if (!key || !skip()) return std::nullopt;
      std::string value = *key;  // `"key";` alone maps the key to itself
      if (i < s.size() && s[i] == '=') {
        ++i;
        if (!skip()) return std::nullopt;
        auto v = quoted();
        if (!v || !skip()) return std::nullopt;
        value = *v;
      }
      if (i >= s.size() || s[i] != ';') return std::nullopt;
      ++i;
      d.setObject(Value(value), Value(*key));
    }
  }

 private:
  // Skips blanks and comments; false on an unclosed comment.
  bool skip() {
    while (i < s.size()) {
      char c = s[i];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++i;
      } else if (s.compare(i, 2, "//") == 0) {
        while (i < s.size() && s[i] != '\n') ++i;
      } else if (s.compare(i, 2, "/*") == 0) {
        size_t end = s.find("*/", i + 2);
        if (end == std::string::npos) return false;
        i = end + 2;
      } else {
        break;
      }
    }
    return true;
  }

  std::optional<std::string> quoted() {
    if (i >= s.size() || s[i] != '"') return std::nullopt;
    ++i;
    std::string out;
    while (i < s.size()) {
      char c = s[i++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i >= s.size()) return std::nullopt;
      char e = s[i++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'U':
        case 'u': {
          if (i + 4 > s.size()) return std::nullopt;
          uint32_t c16 = 0;
          for (int k = 0; k < 4; ++k) {
            char h = s[i++];
            int v = std::isdigit(static_cast<unsigned char>(h)) ? h - '0'
                    : (h >= 'a' && h <= 'f')                    ? h - 'a' + 10
                    : (h >= 'A' && h <= 'F')                    ? h - 'A' + 10
                                                                : -1;
            if (v < 0) return std::nullopt;
            c16 = c16 * 16 + static_cast<uint32_t>(v);
          }
          // A surrogate pair written as two escapes makes one character.
          if (c16 >= 0xD800 && c16 < 0xDC00 && i + 6 <= s.size() && s[i] == '\\' &&
              (s[i + 1] == 'U' || s[i + 1] == 'u')) {
            uint32_t low = static_cast<uint32_t>(std::strtoul(s.substr(i + 2, 4).c_str(), nullptr, 16));
            if (low >= 0xDC00 && low < 0xE000) {
              i += 6;
              c16 = 0x10000 + ((c16 - 0xD800) << 10) + (low - 0xDC00);
            }
          }
          if (c16 >= 0xD800 && c16 < 0xE000) c16 = 0xFFFD;
          appendUtf8(out, c16);
          break;
        }
        default: out += e; break;  // \" \\ and any other escaped character
      }
    }
    return std::nullopt;
  }

  const std::string& s;
  size_t i = 0;
};

bool safeName(const std::string& name) {
  return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
}

}  // namespace

std::optional<Dictionary> parseStringsTable(const std::string& text) {
  // A byte-order mark may open the file.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) return StringsReader(text.substr(3)).read();
  return StringsReader(text).read();
}

NSBundle* NSBundle::mainBundle() {
  static NSBundle bundle;
  return &bundle;
}

Value NSBundle::infoDictionary() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_infoRead) {
    m_infoRead = true;
    std::string path =
        zelframe::Settings::get("zel.bundle.info_plist", std::string(zelGetResRoot()) + "/Info.plist");
    auto v = readPropertyListFile(path);
    m_info = v && v->isDictionary() ? *v : Value::dictionary();
  }
  return m_info;
}

Value NSBundle::objectForInfoDictionaryKey(const std::string& key) { return infoDictionary()[key]; }

std::string NSBundle::bundleIdentifier() {
  Value v = objectForInfoDictionaryKey("CFBundleIdentifier");
  return v.isString() ? v.str() : std::string();
}

std::string NSBundle::bundlePath() const { return zelGetResRoot(); }
std::string NSBundle::resourcePath() const { return zelGetResRoot(); }

std::string NSBundle::pathForResource(const std::string& name, const std::string& type) const {
  if (!safeName(name) || (!type.empty() && !safeName(type))) return std::string();
  std::string path = resourcePath() + "/" + name + (type.empty() ? "" : "." + type);
  return zelCheckFileExist(path.c_str()) && !zelIsDirectory(path.c_str()) ? path : std::string();
}

const Dictionary& NSBundle::table(const std::string& name) {
  auto found = m_tables.find(name);
  if (found != m_tables.end()) return found->second;
  Dictionary result;
  std::vector<std::string> languages = device::preferredLanguages();
  languages.push_back("Base");
  languages.push_back("en");
  for (const std::string& lang : languages) {
    if (!safeName(lang) || !safeName(name)) continue;
    auto bytes = readFile(resourcePath() + "/" + lang + ".lproj/" + name + ".strings", kMaxTableFile);
    if (!bytes) continue;
    std::optional<Dictionary> parsed;
    if (auto list = propertyListFromData(*bytes); list && list->isDictionary()) {
      parsed = list->dict();
    } else {
      parsed = parseStringsTable(std::string(bytes->begin(), bytes->end()));
    }
    if (parsed) {
      result = std::move(*parsed);
      break;
    }
  }
  return m_tables.emplace(name, std::move(result)).first->second;
}

std::string NSBundle::localizedStringForKey(const std::string& key, const std::string& value,
                                            const std::string& tableName) {
  std::lock_guard<std::mutex> lock(m_lock);
  const Value* found = table(tableName.empty() ? kDefaultTable : tableName).find(Value(key));
  if (found && found->isString()) return found->str();
  return value.empty() ? key : value;
}

void NSBundle::reload() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_infoRead = false;
  m_info = Value();
  m_tables.clear();
}

}  // namespace fnd
