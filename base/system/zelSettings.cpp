#include "base/system/zelSettings.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

namespace zelframe {
namespace Settings {
namespace {

std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::string>& values() {
  static std::map<std::string, std::string> v;
  return v;
}

std::string envName(const std::string& key) {
  std::string n = "ZEL_SET_";
  for (char c : key) n += (c == '.' || c == '-') ? '_' : c;
  return n;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string get(const std::string& key, const std::string& def) {
  {
    std::lock_guard<std::mutex> g(lock());
    auto it = values().find(key);
    if (it != values().end()) return it->second;
  }
  if (const char* e = std::getenv(envName(key).c_str())) return e;
  return def;
}

int getInt(const std::string& key, int def) {
  std::string v = get(key);
  if (v.empty()) return def;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  return (end && *end == '\0') ? static_cast<int>(n) : def;
}

bool has(const std::string& key) {
  {
    std::lock_guard<std::mutex> g(lock());
    if (values().count(key)) return true;
  }
  return std::getenv(envName(key).c_str()) != nullptr;
}

void set(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> g(lock());
  values()[key] = value;
}

void unset(const std::string& key) {
  std::lock_guard<std::mutex> g(lock());
  values().erase(key);
}

bool parseAssignment(const std::string& text) {
  size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  std::string k = trim(text.substr(0, eq));
  if (k.empty()) return false;
  set(k, trim(text.substr(eq + 1)));
  return true;
}

bool loadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    parseAssignment(t);
  }
  return true;
}

void clear() {
  std::lock_guard<std::mutex> g(lock());
  values().clear();
}

}  // namespace Settings
}  // namespace zelframe
