// The device identifier and the open device id in the device keychain
// (service "orvex.mlumo.analytics"), with the reporting core's key store
// as the fallback when the keychain does not take them. Errors come in
// the domain "VNYKeychainUtilsErrorDomain": -2000 for a missing argument,
// -1999 for an item whose data cannot be read, else the keychain's status.
#pragma once
#include <optional>
#include <string>

#include "compat/foundation/NSError.h"

namespace vny {

extern const char* const kKrellKeychainErrorDomain;  // "VNYKeychainUtilsErrorDomain"
extern const char* const kKrellService;              // "orvex.mlumo.analytics"
extern const char* const kKrellOltanAccount;         // "vny.oltan"
extern const char* const kKrellUuidAccount;          // "vny.uuid"
const int kKrellErrNilArgument = -2000;
const int kKrellErrNoData = -1999;

class AnaKrellUtil {
 public:
  using Text = std::optional<std::string>;
  static Text getPasswordForUsername(const Text& account, const Text& service, fnd::NSError* error);
  static bool storeUsername(const Text& account, const Text& password, const Text& service,
                            bool updateExisting, fnd::NSError* error);
  static bool deleteItemForUsername(const Text& account, const Text& service, fnd::NSError* error);

  static Text getOltan();
  static bool saveOltan(const Text& oltan);
  static Text getOpenUdid();
};

}  // namespace vny
