#include "lumo-openapi/LumoPasteboard.h"

#include <mutex>

#include "compat/foundation/UIPasteboard.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/LumoServices.h"

namespace lumo {

namespace {

std::optional<fnd::Bytes> archiveOf(const fnd::NSCoding* object) {
  if (!object) return std::nullopt;
  return fnd::NSKeyedArchiver::archivedDataWithRootObject(*object);
}

fnd::Decoded unarchive(const std::optional<fnd::Bytes>& data) {
  if (!data) return fnd::Decoded();
  return fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*data);
}

std::optional<std::string> metadataText(fnd::NSKeyedUnarchiver& coder, const char* key) {
  fnd::Value v = coder.decodeValueForKey(key);
  if (!v.isString()) return std::nullopt;
  return v.str();
}

}  // namespace

void registerPasteboardCoding() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerShareObjectCoding();
    fnd::NSKeyedUnarchiver::registerClass("LumoDataArray", [](fnd::NSKeyedUnarchiver& c) -> fnd::ObjectPtr {
      return LumoDataArray::decode(c);
    });
    fnd::NSKeyedUnarchiver::registerClass(
        "LumoPluginMetadata",
        [](fnd::NSKeyedUnarchiver& c) -> fnd::ObjectPtr { return LumoPluginMetadata::decode(c); });
  });
}

// LumoDataArray

std::optional<fnd::Bytes> LumoDataArray::archive(const fnd::ObjectPtr& object) {
  return archiveOf(object.get());
}

std::shared_ptr<LumoDataArray> LumoDataArray::arrayWithObjectArray(
    const std::vector<fnd::ObjectPtr>& objects) {
  auto list = std::make_shared<LumoDataArray>();
  for (const fnd::ObjectPtr& o : objects) list->m_items.push_back(archive(o));
  return list;
}

void LumoDataArray::addObject(const fnd::ObjectPtr& object) {
  if (object) m_items.push_back(archive(object));
}

bool LumoDataArray::replaceObjectAtIndex(size_t index, const fnd::ObjectPtr& object) {
  if (!object || index >= m_items.size()) return false;
  m_items[index] = archive(object);
  return true;
}

bool LumoDataArray::removeObjectAtIndex(size_t index) {
  if (index >= m_items.size()) return false;
  m_items.erase(m_items.begin() + static_cast<long>(index));
  return true;
}

std::vector<fnd::Decoded> LumoDataArray::objectArray() const {
  std::vector<fnd::Decoded> out;
  for (const auto& item : m_items) out.push_back(unarchive(item));
  return out;
}

void LumoDataArray::encodeWithCoder(fnd::NSKeyedArchiver& coder) const {
  fnd::Array a;
  for (const auto& item : m_items) a.push_back(item ? fnd::Value::data(*item) : fnd::Value());
  coder.encodeObject(fnd::Value(a), "array");
}

std::shared_ptr<LumoDataArray> LumoDataArray::decode(fnd::NSKeyedUnarchiver& coder) {
  auto list = std::make_shared<LumoDataArray>();
  fnd::Value a = coder.decodeValueForKey("array");
  for (const fnd::Value& v : a.arr())
    list->m_items.push_back(v.isData() ? std::optional<fnd::Bytes>(v.bytes()) : std::nullopt);
  return list;
}

// LumoPluginMetadata

std::string LumoPluginMetadata::description() const {
  auto text = [](const std::optional<std::string>& s) { return s ? *s : std::string("(null)"); };
  std::string d = "ApiVersion: " + std::to_string(ApiVersion) + "\n";
  d += "scheme: " + text(scheme) + "\n";
  d += "displayName: " + text(displayName) + "\n";
  d += "bundleIdentifier: " + text(bundleIdentifier) + "\n";
  d += "version: " + text(version) + "\n";
  d += "iconFiles:\n{\n";
  for (const auto& entry : iconFiles)
    d += "iconname: " + entry.first.stringValue() +
         "\niconsize: " + std::to_string(entry.second.bytes().size()) + "\n";
  d += "}";
  return d;
}

void LumoPluginMetadata::encodeWithCoder(fnd::NSKeyedArchiver& coder) const {
  auto opt = [](const std::optional<std::string>& s) { return s ? fnd::Value(*s) : fnd::Value(); };
  coder.encodeInt(ApiVersion, "ApiVersion");
  coder.encodeObject(opt(scheme), "scheme");
  coder.encodeObject(opt(displayName), "displayName");
  coder.encodeObject(opt(bundleIdentifier), "bundleIdentifier");
  coder.encodeObject(opt(version), "version");
  coder.encodeObject(fnd::Value(iconFiles), "iconFiles");
}

std::shared_ptr<LumoPluginMetadata> LumoPluginMetadata::decode(fnd::NSKeyedUnarchiver& coder) {
  auto m = std::make_shared<LumoPluginMetadata>();
  m->ApiVersion = coder.decodeIntForKey("ApiVersion");
  if (m->ApiVersion <= 0) return m;
  m->scheme = metadataText(coder, "scheme");
  m->displayName = metadataText(coder, "displayName");
  m->bundleIdentifier = metadataText(coder, "bundleIdentifier");
  m->version = metadataText(coder, "version");
  fnd::Value icons = coder.decodeValueForKey("iconFiles");
  if (icons.isDictionary()) m->iconFiles = icons.dict();
  return m;
}

// LumoPasteboard

LumoPasteboard::LumoPasteboard(std::string name) : m_name(std::move(name)) {
  registerPasteboardCoding();
  fnd::NSKeyedArchiver::setClassNameForClass("LumoPluginMetadata", "LumoPluginMetadata");
  fnd::NSKeyedUnarchiver::setClassForClassName("LumoPluginMetadata", "LumoPluginMetadata");
}

fnd::UIPasteboard* LumoPasteboard::board() const {
  fnd::UIPasteboard* p = fnd::UIPasteboard::pasteboardWithName(m_name, true);
  if (p && !p->isPersistent()) p->setPersistent(true);
  return p;
}

std::optional<fnd::Bytes> LumoPasteboard::read(bool general) const {
  fnd::UIPasteboard* p = general ? fnd::UIPasteboard::generalPasteboard() : board();
  if (!p) return std::nullopt;
  return p->dataForPasteboardType(m_name);
}

void LumoPasteboard::write(const std::optional<fnd::Bytes>& archive, bool general) const {
  fnd::UIPasteboard* p = general ? fnd::UIPasteboard::generalPasteboard() : board();
  if (!p) return;
  if (!archive) {
    p->removePasteboardType(m_name);
    return;
  }
  // On the general pasteboard only this type is written: what the user
  // copied stays.
  if (general)
    p->setDataForTypeKeepingOthers(*archive, m_name);
  else
    p->setDataForPasteboardType(*archive, m_name);
}

void LumoPasteboard::clear() {
  write(std::nullopt, false);
  write(std::nullopt, true);
}

void LumoObjectPasteboard::setObject(const fnd::NSCoding* object) { write(archiveOf(object), false); }

void LumoObjectPasteboard::setObject(const fnd::Value& value) {
  write(value.isNull() ? std::nullopt : fnd::NSKeyedArchiver::archivedDataWithRootObject(value), false);
}

void LumoObjectPasteboard::setObjectByGeneralPastboard(const fnd::Value& value) {
  write(value.isNull() ? std::nullopt : fnd::NSKeyedArchiver::archivedDataWithRootObject(value), true);
}

fnd::Decoded LumoObjectPasteboard::object() const { return unarchive(read(false)); }
fnd::Decoded LumoObjectPasteboard::objectFromGeneralPastboard() const { return unarchive(read(true)); }

std::shared_ptr<LumoDataArray> LumoArrayPasteboard::stored() const {
  return unarchive(read(false)).as<LumoDataArray>();
}

void LumoArrayPasteboard::store(const LumoDataArray& list) { write(archiveOf(&list), false); }

void LumoArrayPasteboard::addObject(const fnd::ObjectPtr& object) {
  if (!object) return;
  std::shared_ptr<LumoDataArray> list = stored();
  if (!list) list = std::make_shared<LumoDataArray>();
  list->addObject(object);
  store(*list);
}

bool LumoArrayPasteboard::removeObjectAtIndex(size_t index) {
  std::shared_ptr<LumoDataArray> list = stored();
  if (!list || !list->removeObjectAtIndex(index)) return false;
  store(*list);
  return true;
}

void LumoArrayPasteboard::replaceObjectAtIndex(size_t index, const fnd::ObjectPtr& object) {
  if (!object) return;
  std::shared_ptr<LumoDataArray> list = stored();
  if (!list || list->count() == 0 || !list->replaceObjectAtIndex(index, object)) return;
  store(*list);
}

std::optional<std::vector<fnd::Decoded>> LumoArrayPasteboard::objectArray() const {
  std::optional<fnd::Bytes> data = read(false);
  if (!data) return std::nullopt;
  std::shared_ptr<LumoDataArray> list = unarchive(data).as<LumoDataArray>();
  if (!list) return std::vector<fnd::Decoded>();
  return list->objectArray();
}

// LumoPasteboardMgr

LumoPasteboardMgr* LumoPasteboardMgr::instance() {
  static LumoPasteboardMgr mgr;
  return &mgr;
}

template <class T>
T* LumoPasteboardMgr::get(const std::string& name) {
  if (name.empty()) return nullptr;
  for (const auto& b : m_boards)
    if (b->name() == name) return dynamic_cast<T*>(b.get());
  if (m_boards.empty()) m_boards.reserve(2);
  m_boards.push_back(std::make_unique<T>(name));
  return static_cast<T*>(m_boards.back().get());
}

LumoObjectPasteboard* LumoPasteboardMgr::getObjectPasteboardByName(const std::string& name) {
  return get<LumoObjectPasteboard>(name);
}
LumoArrayPasteboard* LumoPasteboardMgr::getArrayPasteboardByName(const std::string& name) {
  return get<LumoArrayPasteboard>(name);
}

// LumoApiDatastore

LumoApiDatastore* LumoApiDatastore::instance() {
  static LumoApiDatastore store;
  return &store;
}

std::string LumoApiDatastore::registerPasteboardName() {
  return pasteboardPrefix() + "mlumo.api.registerAppPlugin";
}
std::string LumoApiDatastore::adItemsPasteboardName() { return pasteboardPrefix() + "mlumo.api.aditems"; }
std::string LumoApiDatastore::apiMessagePasteboardName() {
  return pasteboardPrefix() + "mlumo.api.apiMessage";
}
std::string LumoApiDatastore::apiLargeDataPasteboardName() {
  return pasteboardPrefix() + "mlumo.api.apiLargeData";
}

int LumoApiDatastore::registerWithMetadata(const std::shared_ptr<LumoPluginMetadata>& metadata) {
  LumoArrayPasteboard* p = LumoPasteboardMgr::instance()->getArrayPasteboardByName(registerPasteboardName());
  if (!metadata || !p) return -1;
  if (auto list = p->objectArray()) {
    for (size_t i = 0; i < list->size(); ++i) {
      auto old = (*list)[i].as<LumoPluginMetadata>();
      if (old && old->bundleIdentifier == metadata->bundleIdentifier) {
        p->replaceObjectAtIndex(i, metadata);
        return 0;
      }
    }
  }
  p->addObject(metadata);
  return 0;
}

std::optional<std::vector<std::shared_ptr<LumoPluginMetadata>>> LumoApiDatastore::getRegisteredPlugins() {
  LumoArrayPasteboard* p = LumoPasteboardMgr::instance()->getArrayPasteboardByName(registerPasteboardName());
  if (!p) return std::nullopt;
  auto list = p->objectArray();
  if (!list) return std::nullopt;
  std::vector<std::shared_ptr<LumoPluginMetadata>> out;
  for (const fnd::Decoded& d : *list) out.push_back(d.as<LumoPluginMetadata>());
  return out;
}

int LumoApiDatastore::setAdItemArray(
    const std::optional<std::vector<std::shared_ptr<LumoApiAdItem>>>& items) {
  LumoArrayPasteboard* p = LumoPasteboardMgr::instance()->getArrayPasteboardByName(adItemsPasteboardName());
  if (!p) return -1;
  p->clear();
  if (items)
    for (const auto& item : *items) p->addObject(item);
  return 0;
}

std::optional<std::vector<std::shared_ptr<LumoApiAdItem>>> LumoApiDatastore::getAdItemArray() {
  LumoArrayPasteboard* p = LumoPasteboardMgr::instance()->getArrayPasteboardByName(adItemsPasteboardName());
  if (!p) return std::nullopt;
  auto list = p->objectArray();
  if (!list) return std::nullopt;
  std::vector<std::shared_ptr<LumoApiAdItem>> out;
  for (const fnd::Decoded& d : *list) out.push_back(d.as<LumoApiAdItem>());
  return out;
}

int LumoApiDatastore::setApiMessage(const LumoApiMessagePtr& message) {
  LumoObjectPasteboard* p =
      LumoPasteboardMgr::instance()->getObjectPasteboardByName(apiMessagePasteboardName());
  if (!p) return -1;
  if (message)
    p->setObject(message.get());
  else
    p->clear();
  return 0;
}

LumoApiMessagePtr LumoApiDatastore::getApiMessage() {
  LumoObjectPasteboard* p =
      LumoPasteboardMgr::instance()->getObjectPasteboardByName(apiMessagePasteboardName());
  return p ? p->object().as<LumoApiMessage>() : nullptr;
}

void LumoApiDatastore::clearApiMessage() {
  if (auto* p = LumoPasteboardMgr::instance()->getObjectPasteboardByName(apiMessagePasteboardName()))
    p->clear();
}

int LumoApiDatastore::setApiLargeData(const std::optional<fnd::Dictionary>& data) {
  LumoObjectPasteboard* p =
      LumoPasteboardMgr::instance()->getObjectPasteboardByName(apiLargeDataPasteboardName());
  if (!p) return -1;
  if (!data)
    p->clear();
  else if (isLumoSupportApiGeneralPastboard())
    p->setObjectByGeneralPastboard(fnd::Value(*data));
  else
    p->setObject(fnd::Value(*data));
  return 0;
}

fnd::Value LumoApiDatastore::getApiLargeData() {
  LumoObjectPasteboard* p =
      LumoPasteboardMgr::instance()->getObjectPasteboardByName(apiLargeDataPasteboardName());
  return p ? p->object().value : fnd::Value();
}

fnd::Value LumoApiDatastore::getApiLargeDataByGeneralPastboard() {
  LumoObjectPasteboard* p =
      LumoPasteboardMgr::instance()->getObjectPasteboardByName(apiLargeDataPasteboardName());
  return p ? p->objectFromGeneralPastboard().value : fnd::Value();
}

void LumoApiDatastore::clearApiLargeData() {
  if (auto* p = LumoPasteboardMgr::instance()->getObjectPasteboardByName(apiLargeDataPasteboardName()))
    p->clear();
}

bool LumoApiDatastore::isLumoSupportApiGeneralPastboard() {
  return UIApplication::sharedApplication()->canOpenURL("mlumoopensdkapiV2://");
}

}  // namespace lumo
