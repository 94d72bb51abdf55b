#include "sources/eventrecord/AnaKrellUtil.h"

#include "compat/foundation/Keychain.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaBundleUtil.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

const char* const kKrellKeychainErrorDomain = "VNYKeychainUtilsErrorDomain";
const char* const kKrellService = "orvex.mlumo.analytics";
const char* const kKrellOltanAccount = "vny.oltan";
const char* const kKrellUuidAccount = "vny.uuid";

namespace {

void setError(fnd::NSError* error, long code) {
  if (error) *error = fnd::NSError(kKrellKeychainErrorDomain, code);
}

bool isError(const fnd::NSError& e) { return !e.domain().empty() && e.code() != 0; }

}  // namespace

AnaKrellUtil::Text AnaKrellUtil::getPasswordForUsername(const Text& account, const Text& service,
                                                        fnd::NSError* error) {
  if (!account || !service) {
    setError(error, kKrellErrNilArgument);
    return std::nullopt;
  }
  if (error) *error = fnd::NSError();
  fnd::KeychainQuery query;
  query.account = account;
  query.service = service;
  fnd::KeychainItem item;
  int32_t status = fnd::Keychain::defaultKeychain()->copyMatching(query, &item);
  if (status == fnd::errSecItemNotFound) return std::nullopt;
  if (status != fnd::errSecSuccess) {
    setError(error, status);
    return std::nullopt;
  }
  if (item.data.empty()) {
    setError(error, kKrellErrNoData);
    return std::nullopt;
  }
  return std::string(item.data.begin(), item.data.end());
}

bool AnaKrellUtil::storeUsername(const Text& account, const Text& password, const Text& service,
                                 bool updateExisting, fnd::NSError* error) {
  if (!account || !password || !service) {
    setError(error, kKrellErrNilArgument);
    return false;
  }
  fnd::NSError readError;
  Text existing = getPasswordForUsername(account, service, &readError);
  if (readError.code() == kKrellErrNoData) {
    // An item without usable data: made anew below.
    deleteItemForUsername(account, service, &readError);
  }
  if (isError(readError)) {
    if (error) *error = readError;
    return false;
  }
  if (error) *error = fnd::NSError();
  fnd::Bytes data(password->begin(), password->end());
  int32_t status;
  if (existing) {
    if (*existing == *password || !updateExisting) return true;
    fnd::KeychainQuery query;
    query.service = service;
    query.label = service;
    query.account = account;
    fnd::KeychainChanges changes;
    changes.data = data;
    status = fnd::Keychain::defaultKeychain()->update(query, changes);
  } else {
    fnd::KeychainItem item;
    item.service = *service;
    item.label = *service;
    item.account = *account;
    item.data = data;
    status = fnd::Keychain::defaultKeychain()->add(item);
  }
  if (status == fnd::errSecSuccess) return true;
  setError(error, status);
  return false;
}

bool AnaKrellUtil::deleteItemForUsername(const Text& account, const Text& service, fnd::NSError* error) {
  if (!account || !service) {
    setError(error, kKrellErrNilArgument);
    return false;
  }
  fnd::KeychainQuery query;
  query.account = account;
  query.service = service;
  int32_t status = fnd::Keychain::defaultKeychain()->remove(query);
  if (status == fnd::errSecSuccess) {
    if (error) *error = fnd::NSError();
    return true;
  }
  setError(error, status);
  return false;
}

AnaKrellUtil::Text AnaKrellUtil::getOltan() {
  Text text = getPasswordForUsername(std::string(kKrellOltanAccount), std::string(kKrellService), nullptr);
  if (text) return text;
  std::string stored = AnaBundleUtil::getAnaOltan();
  if (!stored.empty()) return stored;
  return std::nullopt;
}

bool AnaKrellUtil::saveOltan(const Text& oltan) {
  if (!oltan) return false;
  fnd::NSError error;
  if (storeUsername(std::string(kKrellOltanAccount), oltan, std::string(kKrellService), true, &error))
    return true;
  vnyLog("WARN: error store in keychain , will store in local for oltan %s", oltan->c_str());
  AnaBundleUtil::saveAnaOltan(*oltan);
  // Written at once: the server's identifier is not to be lost with the run.
  AnaModel::getDefualtAnaModel()->persistAllKey();
  return false;
}

AnaKrellUtil::Text AnaKrellUtil::getOpenUdid() {
  Text text = getPasswordForUsername(std::string(kKrellUuidAccount), std::string(kKrellService), nullptr);
  if (text) return text;
  std::string udid = AnaBundleUtil::getAnaOpenUdid();
  if (udid.empty()) udid = AnaBundleUtil::createOpenUdid();
  if (udid.empty()) return std::nullopt;
  fnd::NSError error;
  if (!storeUsername(std::string(kKrellUuidAccount), udid, std::string(kKrellService), true, &error)) {
    vnyLog("WARN: error store in keychain , will store in local for openudid %s", udid.c_str());
    AnaBundleUtil::saveAnaOpenUdid(udid);
    AnaModel::getDefualtAnaModel()->persistAllKey();
  }
  return udid;
}

}  // namespace vny
