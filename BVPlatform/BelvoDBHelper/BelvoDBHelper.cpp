#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "BVPlatform/BelvoDBHelper/DBHelper.h"
#include "BVPlatform/common/BVCommonMethods.h"
#include "base/util/zelLog.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/Keychain.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Text.h"

namespace belvo {

namespace {

// The keychain item holding the installation's table key.
const char* const kKeyService = "BelvoSDK";
const char* const kKeyAccount = "BelvoINFO.tableKey";
// Enciphered texts start with this, then Base64 of nonce, cipher text, tag.
const char* const kSealedPrefix = "bv1:";

const char* const kProtectedColumns[] = {"accessTokenValue", "payTokenValue", "refreshTokenValue", "pfKey"};

bool isProtected(const fnd::Value& column) {
  if (!column.isString()) return false;
  for (const char* c : kProtectedColumns) {
    if (column.str() == c) return true;
  }
  return false;
}

std::mutex g_keyLock;
std::map<std::string, fnd::Bytes> g_keys;  // keychain file -> key

// The installation's key: read from the keychain, or made and stored there
// on first use. None when the keychain cannot hold it.
std::optional<fnd::Bytes> tableKey() {
  fnd::Keychain* kc = fnd::Keychain::defaultKeychain();
  std::lock_guard<std::mutex> guard(g_keyLock);
  std::string where = kc->path();
  auto cached = g_keys.find(where);
  if (cached != g_keys.end()) return cached->second;
  fnd::KeychainQuery q;
  q.service = kKeyService;
  q.account = kKeyAccount;
  fnd::KeychainItem item;
  if (kc->copyMatching(q, &item) == fnd::errSecSuccess && item.data.size() == fnd::kSealKeySize) {
    g_keys[where] = item.data;
    return item.data;
  }
  fnd::Bytes key = fnd::randomBytes(fnd::kSealKeySize);
  if (key.size() != fnd::kSealKeySize) return std::nullopt;
  item = fnd::KeychainItem();
  item.service = kKeyService;
  item.account = kKeyAccount;
  item.label = "Belvo table key";
  item.data = key;
  int32_t status = kc->add(item);
  if (status == fnd::errSecDuplicateItem) {
    fnd::KeychainChanges change;
    change.data = key;
    status = kc->update(q, change);
  }
  if (status != fnd::errSecSuccess) {
    zelframe::log("Belvo", "the table key could not be kept in the keychain (%d)", int(status));
    return std::nullopt;
  }
  g_keys[where] = key;
  return key;
}

std::mutex g_tablesLock;
std::unique_ptr<LumoDBHelper> g_lumo;
std::unique_ptr<TAVVIDBHelper> g_tavvi;
std::unique_ptr<PermissionDBHeper> g_permission;

fnd::Dictionary structureOf(std::initializer_list<std::pair<const char*, const char*>> columns) {
  fnd::Dictionary d;
  for (const auto& c : columns) d.setObject(fnd::Value(c.second), fnd::Value(c.first));
  return d;
}

// The table of a slot, made on first use.
template <typename Table, typename Make>
Table* tableOf(std::unique_ptr<Table>& slot, Make make) {
  std::lock_guard<std::mutex> guard(g_tablesLock);
  if (!slot) slot.reset(make());
  return slot.get();
}

const char* const kPermissionColumns[] = {"BVLoginLumo",   "BVLoginTAVVI",           "BVSendToLumo",
                                          "BVSendToTavvi", "BVSendToTavviWithPhoto", "BVRefreshTAVVIToken"};

}  // namespace

namespace {

std::optional<std::string> sealUnder(const std::string& plain, const fnd::Bytes& key) {
  auto sealed = fnd::seal(fnd::bytesOf(plain), key);
  if (!sealed) return std::nullopt;
  return std::string(kSealedPrefix) + fnd::base64Encode(*sealed);
}

std::string openUnder(const std::string& sealed, const fnd::Bytes& key) {
  const size_t prefix = std::strlen(kSealedPrefix);
  if (sealed.compare(0, prefix, kSealedPrefix) != 0) return std::string();
  auto bytes = fnd::base64Decode(sealed.substr(prefix));
  if (!bytes) return std::string();
  auto plain = fnd::unseal(*bytes, key);
  return plain ? fnd::stringOf(*plain) : std::string();
}

// The table key, looked up at the first column that needs it and kept for
// the rest of the rows: finding the keychain's file touches the disk.
class RowKey {
 public:
  const fnd::Bytes* get() {
    if (!m_looked) {
      m_key = tableKey();
      m_looked = true;
    }
    return m_key ? &*m_key : nullptr;
  }

 private:
  std::optional<fnd::Bytes> m_key;
  bool m_looked = false;
};

}  // namespace

std::optional<std::string> sealSecret(const std::string& plain) {
  auto key = tableKey();
  if (!key) return std::nullopt;
  return sealUnder(plain, *key);
}

std::string unsealSecret(const std::string& sealed) {
  if (sealed.compare(0, std::strlen(kSealedPrefix), kSealedPrefix) != 0) return std::string();
  auto key = tableKey();
  return key ? openUnder(sealed, *key) : std::string();
}

BelvoDBHelper::BelvoDBHelper(const char* tableName, fnd::Dictionary structure, bool keyedByOpenId)
    : m_dbHelper(DBHelper::shareInstance()), m_tableName(tableName), m_structure(std::move(structure)) {
  m_schema.setObject(fnd::Value(m_tableName), fnd::Value("tableName"));
  m_schema.setObject(fnd::Value(m_structure), fnd::Value("structure"));
  if (keyedByOpenId)
    m_schema.setObject(fnd::Value(fnd::Array{fnd::Value("openId")}), fnd::Value("primaryKey"));
  m_dbHelper->createTable(m_schema);
}

BelvoDBHelper::~BelvoDBHelper() = default;

std::optional<fnd::Dictionary> BelvoDBHelper::sealed(const fnd::Dictionary& data) const {
  fnd::Dictionary out;
  RowKey key;
  for (const auto& e : data) {
    if (isProtected(e.first) && !e.second.isNull()) {
      const fnd::Bytes* k = key.get();
      if (!k) return std::nullopt;
      auto text = sealUnder(e.second.isString() ? e.second.str() : e.second.stringValue(), *k);
      if (!text) return std::nullopt;
      out.setObject(fnd::Value(*text), e.first);
    } else {
      out.setObject(e.second, e.first);
    }
  }
  return out;
}

fnd::Array BelvoDBHelper::opened(fnd::Array rows) const {
  RowKey key;
  for (auto& row : rows) {
    if (!row.isDictionary()) continue;
    fnd::Dictionary& d = row.mutableDict();
    for (const char* c : kProtectedColumns) {
      fnd::Value* v = d.find(fnd::Value(c));
      if (!v || v->isNull()) continue;
      const fnd::Bytes* k = v->isString() ? key.get() : nullptr;
      *v = fnd::Value(k ? openUnder(v->str(), *k) : std::string());
    }
  }
  return rows;
}

fnd::Array BelvoDBHelper::query(const std::string& sql) { return opened(m_dbHelper->query(sql)); }

fnd::Array BelvoDBHelper::query(const fnd::Dictionary* target, const fnd::Dictionary* condiction,
                                const fnd::Dictionary* order) {
  return opened(m_dbHelper->query(m_tableName, target, condiction, order));
}

bool BelvoDBHelper::insert(const fnd::Dictionary& data) {
  auto row = sealed(data);
  return row && m_dbHelper->insert(m_schema, *row);
}

bool BelvoDBHelper::update(const fnd::Dictionary& data, const fnd::Dictionary* condiction) {
  auto row = sealed(data);
  return row && m_dbHelper->update(m_schema, *row, condiction);
}

bool BelvoDBHelper::deleteCondiction(const fnd::Dictionary* condiction) {
  return m_dbHelper->deleteCondiction(m_tableName, condiction);
}

bool BelvoDBHelper::updateWith(const fnd::Dictionary& data) {
  fnd::Dictionary order{{fnd::Value("by"), fnd::Value("updateTime")},
                        {fnd::Value("type"), fnd::Value("desc")}};
  fnd::Array rows = m_dbHelper->query(m_tableName, nullptr, nullptr, &order);
  if (rows.empty() || !rows[0].isDictionary()) return false;
  long long newest = kf::longLongValueForKey(rows[0].dict(), "updateTime", 0);
  fnd::Dictionary condiction{{fnd::Value("updateTime"), fnd::Value(newest)}};
  return update(data, &condiction);
}

void BelvoDBHelper::resetTablesForTesting() {
  std::lock_guard<std::mutex> guard(g_tablesLock);
  g_lumo.reset();
  g_tavvi.reset();
  g_permission.reset();
  std::lock_guard<std::mutex> keys(g_keyLock);
  g_keys.clear();
}

LumoDBHelper::LumoDBHelper()
    : BelvoDBHelper(kTableName,
                    structureOf({{"openId", "text"},
                                 {"platform", "integer"},
                                 {"user_id", "text"},
                                 {"pf", "text"},
                                 {"pfKey", "text"},
                                 {"flag", "integer"},
                                 {"accessTokenType", "integer"},
                                 {"accessTokenValue", "text"},
                                 {"accessTokenExpiration", "integer"},
                                 {"payTokenType", "integer"},
                                 {"payTokenValue", "text"},
                                 {"payTokenExpiration", "integer"},
                                 {"updateTime", "integer"}}),
                    true) {}

LumoDBHelper* LumoDBHelper::shareInstance() {
  return tableOf(g_lumo, [] { return new LumoDBHelper(); });
}

TAVVIDBHelper::TAVVIDBHelper()
    : BelvoDBHelper(kTableName,
                    structureOf({{"openId", "text"},
                                 {"platform", "integer"},
                                 {"pf", "text"},
                                 {"pfKey", "text"},
                                 {"flag", "integer"},
                                 {"accessTokenType", "integer"},
                                 {"accessTokenValue", "text"},
                                 {"accessTokenExpiration", "integer"},
                                 {"refreshTokenType", "integer"},
                                 {"refreshTokenValue", "text"},
                                 {"refreshTokenExpiration", "integer"},
                                 {"updateTime", "integer"}}),
                    true) {}

TAVVIDBHelper* TAVVIDBHelper::shareInstance() {
  return tableOf(g_tavvi, [] { return new TAVVIDBHelper(); });
}

PermissionDBHeper::PermissionDBHeper()
    : BelvoDBHelper(kTableName,
                    structureOf({{"BVLoginLumo", "integer"},
                                 {"BVLoginTAVVI", "integer"},
                                 {"BVSendToLumo", "integer"},
                                 {"BVSendToTavvi", "integer"},
                                 {"BVSendToTavviWithPhoto", "integer"},
                                 {"BVRefreshTAVVIToken", "integer"},
                                 {"updateTime", "integer"}}),
                    false) {
  fnd::NSUserDefaults* defaults = fnd::NSUserDefaults::standardUserDefaults();
  if (defaults->boolForKey(kInitedKey)) return;
  fnd::Dictionary row;
  for (const char* c : kPermissionColumns) row.setObject(fnd::Value(0), fnd::Value(c));
  row.setObject(fnd::Value(nowSeconds()), fnd::Value("updateTime"));
  if (insert(row)) {
    defaults->setBool(true, kInitedKey);
    defaults->synchronize();
  }
}

PermissionDBHeper* PermissionDBHeper::shareInstance() {
  return tableOf(g_permission, [] { return new PermissionDBHeper(); });
}

}  // namespace belvo
