// What the events need of the device (environment, user record, MAC text,
// Wi-Fi name, device id), the network's state, and the body routines.
#pragma once
#include <mutex>
#include <optional>
#include <string>

#include "compat/foundation/Value.h"
#include "qiv/QIVEvent.h"

namespace qiv {

// The internet connection as the network monitor sees it.
struct Reach {
  bool reachable = false;
  bool wifi = false;
};
Reach internetReach();
// "WIFI", "CellNetwork" or empty when neither.
std::string networkKindText();

class QIVHelper {
 public:
  static QIVHelper* getInstance();

  static void ChiperRC4(fnd::Bytes& data);
  static int GZip(const fnd::Bytes& in, fnd::Bytes* out);
  static int GUnzip(const fnd::Bytes& in, fnd::Bytes* out);
  static std::string getMacAddress();

  const QIVEnv& getEnv() const { return m_env; }
  // Loaded from the store on first use; none when the store has none.
  std::optional<QIVUser> getUser();
  std::string fetchSSIDInfo() const;
  std::string getMid() const;
  void saveMid(const std::string& mid);

  static void resetForTesting();

 private:
  QIVHelper();
  QIVEnv m_env;
  std::mutex m_lock;
  std::optional<QIVUser> m_user;
  bool m_userLoaded = false;
};

// The device id's named pasteboard, named after the bundle's company.
struct QIVPasteboard {
  static void set(const std::string& type, const std::string& value);
  static std::optional<std::string> get(const std::string& type);
  static std::string getCompanyDomain();
};

extern const char* const kDeviceIdPasteboardKey;  // "kpDeviceToken"

}  // namespace qiv
