#include "ZRExtention/OpenApi/AppCommunicate/AppCommunicate.h"

#include "ZRExtention/OpenApi/AppCommunicate/TavviApiUtil.h"
#include "compat/foundation/UIPasteboard.h"

namespace tavvi {

const char* const kTavviPasteboardType = "content";

namespace {

fnd::UIPasteboard* persistentBoard(const std::string& name) {
  fnd::UIPasteboard* p = fnd::UIPasteboard::pasteboardWithName(name, true);
  if (p && !p->isPersistent()) p->setPersistent(true);
  return p;
}

// Writes the link's own type; on the general pasteboard nothing else changes.
bool writeContent(fnd::UIPasteboard* p, const fnd::Bytes& data, bool general) {
  if (!p) return false;
  return general ? p->setDataForTypeKeepingOthers(data, kTavviPasteboardType)
                 : p->setDataForPasteboardType(data, kTavviPasteboardType);
}

// The whole dictionary of records, emptied as it is read.
std::optional<fnd::Dictionary> takeAll(fnd::UIPasteboard* p, bool general) {
  if (!p) return std::nullopt;
  auto list = TavviApiUtil::propertyListFromData(p->dataForPasteboardType(kTavviPasteboardType));
  if (!list) return std::nullopt;
  writeContent(p, fnd::Bytes(), general);
  if (!list->isDictionary()) return std::nullopt;
  return list->dict();
}

std::optional<fnd::Dictionary> entryOf(const std::optional<fnd::Dictionary>& all, const std::string& appId) {
  if (!all) return std::nullopt;
  const fnd::Value* v = all->find(fnd::Value(appId));
  if (!v || !v->isDictionary()) return std::nullopt;
  return v->dict();
}

}  // namespace

fnd::UIPasteboard* AppCommunicate::getDataPasteboard() { return persistentBoard(getDataPasteboardName()); }
fnd::UIPasteboard* AppCommunicate::getFilePasteboard() { return persistentBoard(getFilePasteboardName()); }
fnd::UIPasteboard* AppCommunicate::getDataPasteboardForiOS7Plus() {
  return fnd::UIPasteboard::generalPasteboard();
}

std::optional<fnd::Dictionary> AppCommunicate::propertyListForAllApp() {
  return takeAll(getDataPasteboard(), false);
}
std::optional<fnd::Dictionary> AppCommunicate::propertyListForAllAppForiOS7Plus() {
  return takeAll(getDataPasteboardForiOS7Plus(), true);
}
std::optional<fnd::Dictionary> AppCommunicate::propertyListForAppID(const std::string& appId) {
  return entryOf(propertyListForAllApp(), appId);
}
std::optional<fnd::Dictionary> AppCommunicate::propertyListForAppIDForiOS7Plus(const std::string& appId) {
  return entryOf(propertyListForAllAppForiOS7Plus(), appId);
}

bool AppCommunicate::setPropertyList(const fnd::Dictionary& list, const std::string& appId) {
  if (appId.empty()) return false;
  fnd::Dictionary all = propertyListForAllApp().value_or(fnd::Dictionary());
  all.setObject(fnd::Value(list), fnd::Value(appId));
  auto data = TavviApiUtil::dataFromPropertyList(fnd::Value(all));
  return data && writeContent(getDataPasteboard(), *data, false);
}

bool AppCommunicate::setPropertyListForiOS7Plus(const fnd::Dictionary& list, const std::string& appId) {
  if (appId.empty()) return false;
  fnd::Dictionary one;
  one.setObject(fnd::Value(list), fnd::Value(appId));
  auto data = TavviApiUtil::dataFromPropertyList(fnd::Value(one));
  return data && writeContent(getDataPasteboardForiOS7Plus(), *data, true);
}

bool AppCommunicate::setFileData(const std::optional<fnd::Bytes>& data, const std::string& appId) {
  if (appId.empty()) return false;
  return writeContent(getFilePasteboard(), data.value_or(fnd::Bytes()), false);
}

fnd::Bytes AppCommunicate::fileDataForAppID(const std::string&) {
  fnd::UIPasteboard* p = getFilePasteboard();
  if (!p) return fnd::Bytes();
  fnd::Bytes data = p->dataForPasteboardType(kTavviPasteboardType).value_or(fnd::Bytes());
  writeContent(p, fnd::Bytes(), false);
  return data;
}

bool AppCommunicate::setAppCommunicateData(const AppCommunicateData* record, const std::string& appId) {
  if (!record || !record->propertList || appId.empty()) return false;
  if (TavviApiUtil::isiOS7plus()) return setPropertyListForiOS7Plus(*record->propertList, appId);
  if (!setPropertyList(*record->propertList, appId)) return false;
  if (record->fileData && !record->fileData->empty()) return setFileData(record->fileData, appId);
  setFileData(fnd::Bytes(), appId);
  return true;
}

std::unique_ptr<AppCommunicateData> AppCommunicate::appCommunicateDataForAppID(const std::string& appId) {
  if (appId.empty()) return nullptr;
  bool inside = TavviApiUtil::isiOS7plus();
  auto entry = inside ? propertyListForAppIDForiOS7Plus(appId) : propertyListForAppID(appId);
  if (!entry) return nullptr;
  auto record = std::make_unique<AppCommunicateData>(*entry);
  if (inside) {
    const fnd::Value* d = entry->find(fnd::Value("fileData"));
    if (d && d->isData()) record->fileData = d->bytes();
  } else {
    fnd::Bytes d = fileDataForAppID(appId);
    if (!d.empty()) record->fileData = d;
  }
  return record;
}

}  // namespace tavvi
