#include "compat/foundation/UIPasteboard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <mutex>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/PropertyList.h"

namespace fnd {

namespace {

const char* const kGeneralName = "zel.pasteboard.general";
const char* const kUniquePrefix = "zel.pasteboard.unique.";
constexpr size_t kMaxPasteboard = size_t(64) << 20;

std::mutex g_lock;  // the registry, and one process's own file access

std::map<std::string, std::unique_ptr<UIPasteboard>>& registry() {
  static std::map<std::string, std::unique_ptr<UIPasteboard>> m;
  return m;
}

std::string folder() {
  std::string dir = zelframe::Settings::get("zel.pasteboard_dir", userShareDirectory() + "/pasteboards");
  makeDirectories(dir);
  chmod(dir.c_str(), 0700);
  return dir;
}

// Any name becomes a plain file name: bytes other than letters, digits,
// '-' and '_' (and a leading '.') are written as %XX.
std::string fileNameOf(const std::string& name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (std::isalnum(c) || c == '-' || c == '_' || (c == '.' && i > 0)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out + ".pasteboard";
}

std::string pathOf(const std::string& name) { return folder() + "/" + fileNameOf(name); }

UIPasteboard* registered(const std::string& name) {
  auto& r = registry();
  auto found = r.find(name);
  if (found != r.end()) return found->second.get();
  return r.emplace(name, std::make_unique<UIPasteboard>(name)).first->second.get();
}

}  // namespace

UIPasteboard* UIPasteboard::generalPasteboard() {
  std::lock_guard<std::mutex> lock(g_lock);
  return registered(kGeneralName);
}

UIPasteboard* UIPasteboard::pasteboardWithName(const std::string& name, bool create) {
  if (name.empty()) return nullptr;
  std::string path = pathOf(name);
  {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!create && !zelCheckFileExist(path.c_str())) return nullptr;
  }
  UIPasteboard* p;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    p = registered(name);
  }
  if (create && !zelCheckFileExist(path.c_str())) p->change([](Content&) {});
  return p;
}

UIPasteboard* UIPasteboard::pasteboardWithUniqueName() {
  return pasteboardWithName(kUniquePrefix + uuidString(), true);
}

void UIPasteboard::removePasteboardWithName(const std::string& name) {
  if (name.empty()) return;
  std::string path = pathOf(name);
  std::lock_guard<std::mutex> lock(g_lock);
  FileLock file(path + ".lock");
  ::unlink(path.c_str());
}

std::string UIPasteboard::path() const { return pathOf(m_name); }

std::optional<UIPasteboard::Content> UIPasteboard::read() {
  Content c;
  std::string p = path();
  auto bytes = readFile(p, kMaxPasteboard);
  if (!bytes) return c;  // not there yet: empty
  auto v = propertyListFromData(*bytes);
  if (!v || !v->isDictionary()) return std::nullopt;
  c.changeCount = static_cast<long>((*v)["changeCount"].longLongValue());
  c.persistent = (*v)["persistent"].boolValue();
  for (const Value& item : (*v)["items"].arr()) {
    Item one;
    for (const auto& e : item.dict()) {
      if (e.first.isString() && e.second.isData()) one[e.first.str()] = e.second.bytes();
    }
    c.items.push_back(std::move(one));
  }
  return c;
}

bool UIPasteboard::change(const std::function<void(Content&)>& edit) {
  std::string p = path();
  std::lock_guard<std::mutex> lock(g_lock);
  FileLock file(p + ".lock");
  if (!file.ok()) return false;
  // A file that cannot be read is replaced: a pasteboard holds nothing
  // that outlives its next writer.
  Content c = read().value_or(Content());
  edit(c);
  ++c.changeCount;
  Array items;
  for (const Item& item : c.items) {
    Dictionary d;
    for (const auto& e : item) d.setObject(Value::data(e.second), Value(e.first));
    items.push_back(Value(std::move(d)));
  }
  Dictionary root;
  root.setObject(Value(static_cast<long long>(c.changeCount)), Value("changeCount"));
  root.setObject(Value(c.persistent), Value("persistent"));
  root.setObject(Value(std::move(items)), Value("items"));
  return writePropertyListFile(p, Value(std::move(root)), PropertyListFormat::Binary, 0600);
}

bool UIPasteboard::isPersistent() {
  std::lock_guard<std::mutex> lock(g_lock);
  FileLock file(path() + ".lock");
  auto c = read();
  return c && c->persistent;
}

void UIPasteboard::setPersistent(bool persistent) {
  change([&](Content& c) { c.persistent = persistent; });
}

long UIPasteboard::changeCount() {
  std::lock_guard<std::mutex> lock(g_lock);
  FileLock file(path() + ".lock");
  auto c = read();
  return c ? c->changeCount : 0;
}

std::vector<UIPasteboard::Item> UIPasteboard::items() {
  std::lock_guard<std::mutex> lock(g_lock);
  FileLock file(path() + ".lock");
  auto c = read();
  return c ? c->items : std::vector<Item>();
}

std::optional<Bytes> UIPasteboard::dataForPasteboardType(const std::string& type) {
  for (const Item& item : items()) {
    auto found = item.find(type);
    if (found != item.end()) return found->second;
  }
  return std::nullopt;
}

bool UIPasteboard::containsPasteboardType(const std::string& type) {
  return dataForPasteboardType(type).has_value();
}

std::vector<std::string> UIPasteboard::pasteboardTypes() {
  std::vector<std::string> types;
  for (const Item& item : items()) {
    for (const auto& e : item) types.push_back(e.first);
  }
  return types;
}

bool UIPasteboard::setDataForPasteboardType(const Bytes& data, const std::string& type) {
  return change([&](Content& c) { c.items = {Item{{type, data}}}; });
}

bool UIPasteboard::setDataForTypeKeepingOthers(const Bytes& data, const std::string& type) {
  return change([&](Content& c) {
    if (c.items.empty()) c.items.emplace_back();
    c.items.front()[type] = data;
  });
}

bool UIPasteboard::removePasteboardType(const std::string& type) {
  return change([&](Content& c) {
    std::vector<Item> kept;
    for (Item& item : c.items) {
      item.erase(type);
      if (!item.empty()) kept.push_back(std::move(item));
    }
    c.items = std::move(kept);
  });
}

bool UIPasteboard::setItems(const std::vector<Item>& items) {
  return change([&](Content& c) { c.items = items; });
}

}  // namespace fnd
