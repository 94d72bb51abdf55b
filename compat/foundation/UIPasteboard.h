// Pasteboards: named ones made on demand, ones of a unique name and the
// general one. Each is a file in the pasteboard folder ("zel.pasteboard_dir",
// default $HOME/.local/share/pasteboards; 0700, files 0600) holding its
// items, every item a set of (type, data) representations. Every call reads
// or replaces the file under a lock that other processes take too, so what
// one process writes another reads by name and type.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"

namespace fnd {

class UIPasteboard {
 public:
  using Item = std::map<std::string, Bytes>;  // type -> data

  static UIPasteboard* generalPasteboard();
  // The pasteboard of that name; when it does not exist yet, a new empty
  // one if `create`, else null. Null for an empty name.
  static UIPasteboard* pasteboardWithName(const std::string& name, bool create);
  static UIPasteboard* pasteboardWithUniqueName();
  static void removePasteboardWithName(const std::string& name);

  const std::string& name() const { return m_name; }
  // Kept with the pasteboard; the files outlive the process either way.
  bool isPersistent();
  void setPersistent(bool persistent);
  // Grows by one with every change, whichever process made it.
  long changeCount();

  // The data of the first item that has the type; nothing when none has.
  std::optional<Bytes> dataForPasteboardType(const std::string& type);
  bool containsPasteboardType(const std::string& type);
  std::vector<std::string> pasteboardTypes();
  // Replaces every item by one holding the data under the type.
  bool setDataForPasteboardType(const Bytes& data, const std::string& type);
  // Puts the data under the type into the first item (a new one when the
  // pasteboard is empty); every other type and item stays.
  bool setDataForTypeKeepingOthers(const Bytes& data, const std::string& type);
  // Removes the type from every item (items left empty go); the rest stays.
  bool removePasteboardType(const std::string& type);
  std::vector<Item> items();
  // Replaces every item (an empty list clears the pasteboard).
  bool setItems(const std::vector<Item>& items);

  // The file (tests).
  std::string path() const;

  explicit UIPasteboard(std::string name) : m_name(std::move(name)) {}

 private:
  struct Content {
    long changeCount = 0;
    bool persistent = false;
    std::vector<Item> items;
  };
  std::optional<Content> read();
  bool change(const std::function<void(Content&)>& edit);

  std::string m_name;
};

}  // namespace fnd
