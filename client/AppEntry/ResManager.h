// Editor packages shared by name between the screens, icons and list items
// that use them: one loaded project per key, counted references.
#pragma once
#include <map>
#include <string>

namespace zelframe {

class CProject;

class ResManager {
 public:
  static ResManager* sharedInstance();

  // loadRes(name, name, false).
  CProject* loadRes(const char* name);
  // The package for key, loaded from path (under the resource path unless
  // absolute) when needed; one reference more. Pair with releaseRes(key).
  CProject* loadRes(const char* key, const char* path, bool absolute);
  void releaseRes(const char* key);
  // Drops the entry and deletes its project whatever the counts.
  void removeRes(const char* key);
  bool isExist(const char* key) const;
  // Outstanding loadRes calls for key (0 without an entry).
  int countOf(const char* key) const;

  ~ResManager();

 private:
  ResManager() = default;
  struct Entry {
    CProject* project = nullptr;  // null once freed by an extra release
    int count = 0;
  };
  static CProject* load(const char* path, bool absolute);

  // Keys are kept whole, whatever their length.
  std::map<std::string, Entry> m_entries;
};

// One reference of a package, held for the holder's life: for what is not a
// screen (a model) and keeps a package.
class HeldPackage {
 public:
  explicit HeldPackage(const char* name) : m_name(name ? name : "") {
    ResManager* res = ResManager::sharedInstance();
    m_project = res && name ? res->loadRes(name) : nullptr;
  }
  ~HeldPackage() {
    if (!m_project) return;
    if (ResManager* res = ResManager::sharedInstance()) res->releaseRes(m_name.c_str());
  }
  HeldPackage(const HeldPackage&) = delete;
  HeldPackage& operator=(const HeldPackage&) = delete;
  CProject* project() const { return m_project; }

 private:
  std::string m_name;
  CProject* m_project = nullptr;
};

}  // namespace zelframe
