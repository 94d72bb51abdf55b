#include "sources/common/utils/AnaEncryptUtil.h"

#include <cstring>
#include <mutex>

#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Keychain.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

namespace {

const char* const kStoreKeyService = "com.orvex.vny";
const char* const kStoreKeyAccount = "ana_store_key";
// Printable characters of the store key.
const char kStoreKeyAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-=[]~?&%";

std::mutex& storeKeyLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

std::string anaDefaultEncKey() { return zelframe::Settings::get("vny.enc_key", "%~=Q&Z+?"); }
std::string anaDefaultEncPubKey() { return zelframe::Settings::get("vny.enc_pub_key", "R[+W-J=]"); }

std::optional<std::string> anaStoreKey() {
  std::lock_guard<std::mutex> guard(storeKeyLock());
  fnd::Keychain* keychain = fnd::Keychain::defaultKeychain();
  fnd::KeychainQuery query;
  query.service = kStoreKeyService;
  query.account = kStoreKeyAccount;
  fnd::KeychainItem item;
  if (keychain->copyMatching(query, &item) == fnd::errSecSuccess && item.data.size() == kAnaDESKeyLength)
    return std::string(item.data.begin(), item.data.end());
  Bytes random = fnd::randomBytes(kAnaDESKeyLength);
  if (random.size() != kAnaDESKeyLength) return std::nullopt;
  std::string key;
  for (uint8_t b : random) key.push_back(kStoreKeyAlphabet[b % (sizeof kStoreKeyAlphabet - 1)]);
  item = fnd::KeychainItem();
  item.service = kStoreKeyService;
  item.account = kStoreKeyAccount;
  item.label = "VNY record store";
  item.data.assign(key.begin(), key.end());
  int32_t status = keychain->add(item);
  if (status == fnd::errSecDuplicateItem) {
    fnd::KeychainChanges changes;
    changes.data = item.data;
    status = keychain->update(query, changes);
  }
  if (status != fnd::errSecSuccess) return std::nullopt;
  return key;
}

std::optional<Bytes> DESAnaEncryptUtil::encrypt(const Bytes& data, const std::string& key) {
  return AnaEncryptUtil::enCryptDES(data, key);
}

std::optional<Bytes> DESAnaEncryptUtil::decrypt(const Bytes& data, const std::string& key) {
  return AnaEncryptUtil::deCryptDES(data, key);
}

AnaEncrypt* AnaEncryptUtil::getEncrypt(int type) {
  static DESAnaEncryptUtil des;
  if (type == kAnaEncAlgDES) return &des;
  vnyLog("ERROR: unsupported enc type");
  return nullptr;
}

std::optional<Bytes> AnaEncryptUtil::enCryptDES(const Bytes& data, const std::string& key) {
  std::optional<Bytes> out;
  if (key.size() >= kAnaDESKeyLength) out = fnd::desEncrypt(data, key);
  if (!out) zelframe::log("VNY", "error encrypt");
  return out;
}

std::optional<Bytes> AnaEncryptUtil::deCryptDES(const Bytes& data, const std::string& key) {
  std::optional<Bytes> out;
  if (key.size() >= kAnaDESKeyLength) out = fnd::desDecrypt(data, key);
  if (!out) zelframe::log("VNY", "error decrpt");
  return out;
}

std::string AnaEncryptUtil::MD5(const std::string& text) {
  return fnd::md5Hex(text.c_str(), std::strlen(text.c_str()), true);
}

std::optional<Bytes> GZipAnaZipUtil::zip(const Bytes& data) {
  if (data.empty()) return data;
  return fnd::gzip(data);
}

std::optional<Bytes> GZipAnaZipUtil::unzip(const Bytes& data) {
  if (data.empty()) return data;
  int mb = zelframe::Settings::getInt("zel.inflate_limit_mb", 64);
  size_t limit = size_t(mb > 0 ? mb : 64) << 20;
  fnd::Inflated inflated = fnd::gunzip(data, limit);
  if (inflated.error) return std::nullopt;
  return std::move(inflated.bytes);
}

AnaZip* AnaZipUtil::getAnaZipUtil(int type) {
  static GZipAnaZipUtil gzip;
  if (type == kAnaZipAlgGZip) return &gzip;
  vnyLog("ERROR: unsupported zip type");
  return nullptr;
}

}  // namespace vny
