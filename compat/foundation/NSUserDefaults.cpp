#include "compat/foundation/NSUserDefaults.h"

#include "compat/foundation/NSBundle.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/UIDevice.h"

namespace fnd {

namespace {

const char* const kLanguagesKey = "AppleLanguages";

bool safeFileName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    if (c == '/' || c == '\0') return false;
  }
  return true;
}

}  // namespace

NSUserDefaults* NSUserDefaults::standardUserDefaults() {
  static NSUserDefaults defaults;
  return &defaults;
}

void NSUserDefaults::loadLocked() {
  if (m_loaded) return;
  m_loaded = true;
  std::string id = NSBundle::mainBundle()->bundleIdentifier();
  std::string folder = libraryDirectory() + "/Preferences";
  makeDirectories(folder);
  m_path = folder + "/" + (safeFileName(id) ? id : std::string("defaults")) + ".plist";
  auto stored = readPropertyListFile(m_path);
  m_values = stored && stored->isDictionary() ? stored->dict() : Dictionary();
  Array languages;
  for (const std::string& l : device::preferredLanguages()) languages.push_back(Value(l));
  m_registered.setObject(Value(std::move(languages)), Value(kLanguagesKey));
}

bool NSUserDefaults::writeLocked() {
  if (!writePropertyListFile(m_path, Value(m_values), PropertyListFormat::Binary, 0600)) return false;
  m_dirty = false;
  return true;
}

Value NSUserDefaults::objectForKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(m_lock);
  loadLocked();
  if (const Value* v = m_values.find(Value(key))) return *v;
  if (const Value* v = m_registered.find(Value(key))) return *v;
  return Value();
}

void NSUserDefaults::setObject(const Value& value, const std::string& key) {
  if (value.isNull()) {
    removeObjectForKey(key);
    return;
  }
  // Only what a property list can hold is kept: the file must stay readable.
  if (!dataFromPropertyList(value)) return;
  std::lock_guard<std::mutex> lock(m_lock);
  loadLocked();
  m_values.setObject(value, Value(key));
  m_dirty = true;
  writeLocked();
}

void NSUserDefaults::removeObjectForKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(m_lock);
  loadLocked();
  if (!m_values.find(Value(key))) return;
  m_values.removeObjectForKey(Value(key));
  m_dirty = true;
  writeLocked();
}

std::string NSUserDefaults::stringForKey(const std::string& key) {
  Value v = objectForKey(key);
  return v.isString() || v.isNumber() ? v.stringValue() : std::string();
}

long long NSUserDefaults::integerForKey(const std::string& key) { return objectForKey(key).longLongValue(); }
double NSUserDefaults::doubleForKey(const std::string& key) { return objectForKey(key).doubleValue(); }
bool NSUserDefaults::boolForKey(const std::string& key) { return objectForKey(key).boolValue(); }

Bytes NSUserDefaults::dataForKey(const std::string& key) {
  Value v = objectForKey(key);
  return v.isData() ? v.bytes() : Bytes();
}

Value NSUserDefaults::arrayForKey(const std::string& key) {
  Value v = objectForKey(key);
  return v.isArray() ? v : Value();
}

Value NSUserDefaults::dictionaryForKey(const std::string& key) {
  Value v = objectForKey(key);
  return v.isDictionary() ? v : Value();
}

void NSUserDefaults::registerDefaults(const Dictionary& defaults) {
  std::lock_guard<std::mutex> lock(m_lock);
  loadLocked();
  for (const auto& e : defaults) m_registered.setObject(e.second, e.first);
}

Value NSUserDefaults::dictionaryRepresentation() {
  std::lock_guard<std::mutex> lock(m_lock);
  loadLocked();
  return Value(m_values);
}

bool NSUserDefaults::synchronize() {
  std::lock_guard<std::mutex> lock(m_lock);
  loadLocked();
  return !m_dirty || writeLocked();
}

std::string NSUserDefaults::path() {
  std::lock_guard<std::mutex> lock(m_lock);
  loadLocked();
  return m_path;
}

void NSUserDefaults::reload() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_loaded = false;
  m_dirty = false;
  m_values.removeAllObjects();
  m_registered.removeAllObjects();
}

}  // namespace fnd
