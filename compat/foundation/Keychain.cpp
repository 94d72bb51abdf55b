#include "compat/foundation/Keychain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/PropertyList.h"

namespace fnd {

namespace {

constexpr int kStoreVersion = 1;
constexpr size_t kMaxStore = size_t(16) << 20;

std::mutex g_lock;

bool matches(const KeychainItem& item, const KeychainQuery& q) {
  return (!q.service || *q.service == item.service) && (!q.account || *q.account == item.account) &&
         (!q.label || *q.label == item.label);
}

Value toValue(const KeychainItem& i) {
  Dictionary d;
  d.setObject(Value(i.service), Value("service"));
  d.setObject(Value(i.account), Value("account"));
  d.setObject(Value(i.label), Value("label"));
  d.setObject(Value(i.accessible), Value("accessible"));
  d.setObject(Value::data(i.data), Value("data"));
  d.setObject(Value::date(i.created), Value("created"));
  d.setObject(Value::date(i.modified), Value("modified"));
  return Value(std::move(d));
}

KeychainItem fromValue(const Value& v) {
  KeychainItem i;
  i.service = v["service"].stringValue();
  i.account = v["account"].stringValue();
  i.label = v["label"].stringValue();
  i.accessible = v["accessible"].stringValue();
  i.data = v["data"].bytes();
  i.created = v["created"].timeIntervalSince1970();
  i.modified = v["modified"].timeIntervalSince1970();
  return i;
}

// One locked reading and, when `change` says so, writing of the store.
template <class Change>
int32_t withStore(const std::string& path, Change change) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!makeDirectories(folderOfPath(path))) return errSecIO;
  chmod(folderOfPath(path).c_str(), 0700);
  FileLock lock(path + ".lock");
  if (!lock.ok()) return errSecIO;
  std::vector<KeychainItem> items;
  if (zelCheckFileExist(path.c_str())) {
    auto bytes = readFile(path, kMaxStore);
    auto list = bytes ? propertyListFromData(*bytes) : std::nullopt;
    // A store that cannot be read is left as it is, not replaced.
    if (!list || !list->isDictionary() || !list->objectForKey(Value("items")).isArray()) return errSecIO;
    for (const Value& v : (*list)["items"].arr()) {
      if (v.isDictionary()) items.push_back(fromValue(v));
    }
  }
  bool write = false;
  int32_t status = change(items, write);
  if (write) {
    Array list;
    for (const KeychainItem& i : items) list.push_back(toValue(i));
    Dictionary root;
    root.setObject(Value(kStoreVersion), Value("version"));
    root.setObject(Value(std::move(list)), Value("items"));
    if (!writePropertyListFile(path, Value(std::move(root)), PropertyListFormat::Binary, 0600))
      return errSecIO;
  }
  return status;
}

}  // namespace

Keychain* Keychain::defaultKeychain() {
  static Keychain keychain;
  return &keychain;
}

std::string Keychain::path() const {
  return zelframe::Settings::get("zel.keychain_file", libraryDirectory() + "/Keychains/keychain.plist");
}

int32_t Keychain::add(const KeychainItem& item) {
  return withStore(path(), [&](std::vector<KeychainItem>& items, bool& write) {
    for (const KeychainItem& i : items) {
      if (i.service == item.service && i.account == item.account) return int32_t(errSecDuplicateItem);
    }
    KeychainItem added = item;
    added.created = added.modified = Clock::now();
    items.push_back(std::move(added));
    write = true;
    return int32_t(errSecSuccess);
  });
}

int32_t Keychain::update(const KeychainQuery& query, const KeychainChanges& changes) {
  return withStore(path(), [&](std::vector<KeychainItem>& items, bool& write) {
    for (KeychainItem& i : items) {
      if (!matches(i, query)) continue;
      if (changes.label) i.label = *changes.label;
      if (changes.accessible) i.accessible = *changes.accessible;
      if (changes.data) i.data = *changes.data;
      i.modified = Clock::now();
      write = true;
    }
    return write ? int32_t(errSecSuccess) : int32_t(errSecItemNotFound);
  });
}

int32_t Keychain::remove(const KeychainQuery& query) {
  return withStore(path(), [&](std::vector<KeychainItem>& items, bool& write) {
    size_t before = items.size();
    std::vector<KeychainItem> kept;
    for (KeychainItem& i : items) {
      if (!matches(i, query)) kept.push_back(std::move(i));
    }
    items = std::move(kept);
    write = items.size() != before;
    return write ? int32_t(errSecSuccess) : int32_t(errSecItemNotFound);
  });
}

int32_t Keychain::copyAllMatching(const KeychainQuery& query, std::vector<KeychainItem>* out) {
  return withStore(path(), [&](std::vector<KeychainItem>& items, bool&) {
    std::vector<KeychainItem> found;
    for (const KeychainItem& i : items) {
      if (matches(i, query)) found.push_back(i);
    }
    if (found.empty()) return int32_t(errSecItemNotFound);
    if (out) *out = std::move(found);
    return int32_t(errSecSuccess);
  });
}

int32_t Keychain::copyMatching(const KeychainQuery& query, KeychainItem* item) {
  std::vector<KeychainItem> all;
  int32_t status = copyAllMatching(query, &all);
  if (status == errSecSuccess && item) *item = all.front();
  return status;
}

}  // namespace fnd
