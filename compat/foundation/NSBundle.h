// The application bundle: its facts (the information property list beside
// the resources), its resources and its localised strings.
//
//   "zel.bundle.info_plist"  the information property list
//                            [<resource root>/Info.plist]
// Localised strings come from "<resource root>/<language>.lproj/<table>.strings"
// (the text form `"key" = "value";` with C comments, or a property list),
// for the first preferred language that has the table, then "Base", then
// "en".
#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

namespace fnd {

class NSBundle {
 public:
  static NSBundle* mainBundle();

  // The information dictionary (empty when the file is missing or bad).
  Value infoDictionary();
  Value objectForInfoDictionaryKey(const std::string& key);
  // Text entries of the dictionary ("" when missing or not text).
  std::string bundleIdentifier();  // "CFBundleIdentifier"

  std::string bundlePath() const;    // the resource root
  std::string resourcePath() const;  // the same
  // "<resource root>/<name>.<type>" when such a file exists, else "".
  // A name with ".." or an absolute one is refused.
  std::string pathForResource(const std::string& name, const std::string& type) const;

  // The string for `key` in `table` ("Localizable" when empty); `value`
  // when missing, or the key itself when `value` is empty too.
  std::string localizedStringForKey(const std::string& key, const std::string& value,
                                    const std::string& table = std::string());

  // Forgets what was read (tests, after changing the files or settings).
  void reload();

 private:
  NSBundle() = default;
  const Dictionary& table(const std::string& name);

  std::mutex m_lock;
  bool m_infoRead = false;
  Value m_info;
  std::map<std::string, Dictionary> m_tables;
};

// The text form of a strings table: `"key" = "value";` pairs, with `/* */`
// and `//` comments and the escapes \" \\ \n \t \r and \Uxxxx. Nothing when
// the text is not of that form.
std::optional<Dictionary> parseStringsTable(const std::string& text);

}  // namespace fnd
