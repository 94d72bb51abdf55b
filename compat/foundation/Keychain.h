// The keychain: generic-password items (service, account, label, data and
// an accessibility text), kept in one binary property list of mode 0600 in
// a 0700 folder, "<Library>/Keychains/keychain.plist" (setting
// "zel.keychain_file"). An item is known by its service and account. Every
// call reads the file afresh under a lock shared with other processes, so
// two processes of the same user see each other's items. Results are the
// platform's status codes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"

namespace fnd {

enum : int32_t {
  errSecSuccess = 0,
  errSecIO = -36,
  errSecParam = -50,
  errSecDuplicateItem = -25299,
  errSecItemNotFound = -25300,
};

struct KeychainItem {
  std::string service;
  std::string account;
  std::string label;
  std::string accessible;  // free text, kept as given
  Bytes data;
  double created = 0, modified = 0;  // seconds since 1970
};

// What to match: every attribute given must be equal.
struct KeychainQuery {
  std::optional<std::string> service, account, label;
};

// What an update changes.
struct KeychainChanges {
  std::optional<std::string> label, accessible;
  std::optional<Bytes> data;
};

class Keychain {
 public:
  static Keychain* defaultKeychain();

  // errSecDuplicateItem when an item of that service and account exists.
  int32_t add(const KeychainItem& item);
  // Changes every matching item; errSecItemNotFound when none matches.
  int32_t update(const KeychainQuery& query, const KeychainChanges& changes);
  // Deletes every matching item; errSecItemNotFound when none matches.
  int32_t remove(const KeychainQuery& query);
  // The first matching item, in the order items were added.
  int32_t copyMatching(const KeychainQuery& query, KeychainItem* item);
  int32_t copyAllMatching(const KeychainQuery& query, std::vector<KeychainItem>* items);

  std::string path() const;

 private:
  Keychain() = default;
};

}  // namespace fnd
