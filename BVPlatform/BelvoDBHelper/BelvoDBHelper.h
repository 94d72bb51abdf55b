// The SDK's three tables: the Lumo and Tavvi login tables (one row per
// account, keyed by "openId") and the permission table (one row the SDK
// server rewrites). Token values and the pf key never lie in the clear:
// every write enciphers them (AES-256-GCM) under a key made once per
// installation and kept in the keychain, and every read deciphers them; a
// value that does not decipher reads as empty.
#pragma once
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

namespace belvo {

class DBHelper;

// The tables' cipher, also for the user default "BV_PfKey".
std::optional<std::string> sealSecret(const std::string& plain);
// Empty for a text that is not ours or does not open under the key.
std::string unsealSecret(const std::string& sealed);

class BelvoDBHelper {
 public:
  virtual ~BelvoDBHelper();

  fnd::Array query(const std::string& sql);
  fnd::Array query(const fnd::Dictionary* target, const fnd::Dictionary* condiction,
                   const fnd::Dictionary* order);
  bool insert(const fnd::Dictionary& data);
  bool update(const fnd::Dictionary& data, const fnd::Dictionary* condiction);
  bool deleteCondiction(const fnd::Dictionary* condiction);
  // Updates the newest row (all rows sharing its "updateTime"); false for
  // an empty table.
  bool updateWith(const fnd::Dictionary& data);

  const std::string& tableName() const { return m_tableName; }
  const fnd::Dictionary& schema() const { return m_schema; }

  // Tests: forget the three tables (DBHelper::resetForTesting calls it).
  static void resetTablesForTesting();

 protected:
  BelvoDBHelper(const char* tableName, fnd::Dictionary structure, bool keyedByOpenId);

 private:
  // The row with its protected columns enciphered; none when the cipher
  // is unavailable (nothing is written then).
  std::optional<fnd::Dictionary> sealed(const fnd::Dictionary& data) const;
  fnd::Array opened(fnd::Array rows) const;

  DBHelper* m_dbHelper;
  std::string m_tableName;
  fnd::Dictionary m_structure;
  fnd::Dictionary m_schema;
};

class LumoDBHelper : public BelvoDBHelper {
 public:
  static constexpr const char* kTableName = "LUMOLOGININFO";
  static LumoDBHelper* shareInstance();

 private:
  LumoDBHelper();
};

class TAVVIDBHelper : public BelvoDBHelper {
 public:
  static constexpr const char* kTableName = "TAVVILOGININFO";
  static TAVVIDBHelper* shareInstance();

 private:
  TAVVIDBHelper();
};

class PermissionDBHeper : public BelvoDBHelper {
 public:
  static constexpr const char* kTableName = "BelvoPERMISSIONINFO";
  // The user default set once the all-zero row is written.
  static constexpr const char* kInitedKey = "BelvoPermissionInited";
  static PermissionDBHeper* shareInstance();

 private:
  PermissionDBHeper();
};

}  // namespace belvo
