// The standard user defaults: a dictionary of property-list values kept in
// "<Library>/Preferences/<bundle identifier>.plist" (binary, mode 0600;
// "defaults.plist" without a bundle identifier). Every change is written to
// the file at once, so nothing set is lost when the process ends; the
// registered defaults answer for keys never set and are not stored.
// "AppleLanguages" is registered with the device's preferred languages.
// Safe to use from any thread.
#pragma once
#include <mutex>
#include <string>

#include "compat/foundation/Value.h"

namespace fnd {

class NSUserDefaults {
 public:
  static NSUserDefaults* standardUserDefaults();

  // Null when neither set nor registered.
  Value objectForKey(const std::string& key);
  // A null value removes the key.
  void setObject(const Value& value, const std::string& key);
  void removeObjectForKey(const std::string& key);

  // Typed readings: a missing key or a value of another kind gives 0, NO,
  // "" or an empty container; numbers and their texts read alike.
  std::string stringForKey(const std::string& key);
  long long integerForKey(const std::string& key);
  double doubleForKey(const std::string& key);
  float floatForKey(const std::string& key) { return static_cast<float>(doubleForKey(key)); }
  bool boolForKey(const std::string& key);
  Bytes dataForKey(const std::string& key);
  Value arrayForKey(const std::string& key);       // null unless an array
  Value dictionaryForKey(const std::string& key);  // null unless a dictionary

  void setInteger(long long value, const std::string& key) { setObject(Value(value), key); }
  void setDouble(double value, const std::string& key) { setObject(Value(value), key); }
  void setFloat(float value, const std::string& key) { setObject(Value(value), key); }
  void setBool(bool value, const std::string& key) { setObject(Value(value), key); }

  void registerDefaults(const Dictionary& defaults);
  // Everything set, as one dictionary.
  Value dictionaryRepresentation();

  // Writes what is not on disk yet; true when the file holds the values.
  bool synchronize();

  // The file, and a fresh reading of it (tests; after another process or a
  // test changed it or the settings).
  std::string path();
  void reload();

 private:
  NSUserDefaults() = default;
  void loadLocked();
  bool writeLocked();

  std::mutex m_lock;
  bool m_loaded = false;
  bool m_dirty = false;
  std::string m_path;
  Dictionary m_values;
  Dictionary m_registered;
};

}  // namespace fnd
