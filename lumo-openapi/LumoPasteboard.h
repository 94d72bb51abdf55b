// The named pasteboards shared with the Lumo app: this app's registration
// record, the advertisement items, a whole share message and the large
// data of a share. Every item is one keyed archive under a type equal to
// the pasteboard's name; the names are the Lumo pasteboard prefix
// ("lumo.pasteboard_prefix") and a fixed text. LumoApiDatastore keeps the
// share API's registration state and reads and writes the four boards.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/Value.h"
#include "lumo-openapi/LumoApiObject.h"

namespace fnd {
class UIPasteboard;
}

namespace lumo {

// A list whose elements are kept as keyed archives of their own (a null
// placeholder where an element could not be archived).
class LumoDataArray : public fnd::NSCoding {
 public:
  LumoDataArray() { m_items.reserve(4); }
  static std::shared_ptr<LumoDataArray> arrayWithObjectArray(const std::vector<fnd::ObjectPtr>& objects);

  size_t count() const { return m_items.size(); }
  void addObject(const fnd::ObjectPtr& object);  // null is ignored
  bool replaceObjectAtIndex(size_t index, const fnd::ObjectPtr& object);
  bool removeObjectAtIndex(size_t index);
  void removeAllObjects() { m_items.clear(); }
  // Each element unarchived; one that cannot be is the null placeholder.
  std::vector<fnd::Decoded> objectArray() const;
  // The element archives as stored (none: the placeholder).
  std::vector<std::optional<fnd::Bytes>>& archives() { return m_items; }

  std::string className() const override { return "LumoDataArray"; }
  void encodeWithCoder(fnd::NSKeyedArchiver& coder) const override;
  static std::shared_ptr<LumoDataArray> decode(fnd::NSKeyedUnarchiver& coder);

 private:
  static std::optional<fnd::Bytes> archive(const fnd::ObjectPtr& object);
  std::vector<std::optional<fnd::Bytes>> m_items;
};

// This app's registration record, read by the Lumo app.
class LumoPluginMetadata : public fnd::NSCoding {
 public:
  int ApiVersion = 1;
  std::optional<std::string> scheme, displayName, bundleIdentifier, version;
  fnd::Dictionary iconFiles;  // icon file name -> bytes

  std::string description() const;
  std::string className() const override { return "LumoPluginMetadata"; }
  void encodeWithCoder(fnd::NSKeyedArchiver& coder) const override;
  static std::shared_ptr<LumoPluginMetadata> decode(fnd::NSKeyedUnarchiver& coder);
};

class LumoPasteboard {
 public:
  explicit LumoPasteboard(std::string name);
  virtual ~LumoPasteboard() = default;
  const std::string& name() const { return m_name; }
  // Removes this type's item from the named and the general pasteboard.
  void clear();

 protected:
  // The named pasteboard, made when missing and marked persistent.
  fnd::UIPasteboard* board() const;
  std::optional<fnd::Bytes> read(bool general) const;
  void write(const std::optional<fnd::Bytes>& archive, bool general) const;

 private:
  std::string m_name;
};

class LumoObjectPasteboard : public LumoPasteboard {
 public:
  using LumoPasteboard::LumoPasteboard;
  // Null stores nothing under the type.
  void setObject(const fnd::NSCoding* object);
  void setObject(const fnd::Value& value);
  void setObjectByGeneralPastboard(const fnd::Value& value);
  fnd::Decoded object() const;
  fnd::Decoded objectFromGeneralPastboard() const;
};

class LumoArrayPasteboard : public LumoPasteboard {
 public:
  using LumoPasteboard::LumoPasteboard;
  void addObject(const fnd::ObjectPtr& object);
  bool removeObjectAtIndex(size_t index);
  void replaceObjectAtIndex(size_t index, const fnd::ObjectPtr& object);
  // The elements of the stored list; none when there is no item.
  std::optional<std::vector<fnd::Decoded>> objectArray() const;

 private:
  std::shared_ptr<LumoDataArray> stored() const;
  void store(const LumoDataArray& list);
};

class LumoPasteboardMgr {
 public:
  static LumoPasteboardMgr* instance();
  // Null for an empty name or one already taken by the other kind.
  LumoObjectPasteboard* getObjectPasteboardByName(const std::string& name);
  LumoArrayPasteboard* getArrayPasteboardByName(const std::string& name);
  // Forgets every wrapper (tests).
  void resetForTesting() { m_boards.clear(); }

 private:
  template <class T>
  T* get(const std::string& name);
  std::vector<std::unique_ptr<LumoPasteboard>> m_boards;
};

class LumoApiDatastore {
 public:
  static LumoApiDatastore* instance();

  // The four names behind the prefix.
  static std::string registerPasteboardName();
  static std::string adItemsPasteboardName();
  static std::string apiMessagePasteboardName();
  static std::string apiLargeDataPasteboardName();

  int registerWithMetadata(const std::shared_ptr<LumoPluginMetadata>& metadata);
  std::optional<std::vector<std::shared_ptr<LumoPluginMetadata>>> getRegisteredPlugins();
  int setAdItemArray(const std::optional<std::vector<std::shared_ptr<LumoApiAdItem>>>& items);
  std::optional<std::vector<std::shared_ptr<LumoApiAdItem>>> getAdItemArray();
  int setApiMessage(const LumoApiMessagePtr& message);
  LumoApiMessagePtr getApiMessage();
  void clearApiMessage();
  int setApiLargeData(const std::optional<fnd::Dictionary>& data);
  fnd::Value getApiLargeData();
  fnd::Value getApiLargeDataByGeneralPastboard();
  void clearApiLargeData();
  static bool isLumoSupportApiGeneralPastboard();

  std::optional<std::string> scheme, appId, openId, appName, uin;
};

// Lets unarchivers make the records of the pasteboards (and the share
// objects'); called by every pasteboard wrapper.
void registerPasteboardCoding();

}  // namespace lumo
