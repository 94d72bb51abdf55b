// The last platform login on this device, in "/lInfo.dat" under the data
// root: the platform and the key data of its login. Loaded on first use,
// written after every change; sealed like the tickets, since it can hold
// tokens. Nothing logs in from it.
#pragma once
#include <string>

#include "client/Scene/AccessSdks/Belvo/TL/RememberLogin.h"

namespace zelframe {

using RememberLogin::LumoLoginKey;
using RememberLogin::RememberLoginInfo;
using RememberLogin::TavviLoginKey;

class CRememberLoginInfoManager {
 public:
  static const char* const kFileName;  // "/lInfo.dat"

  static CRememberLoginInfoManager* shareRLoginInfoManager();
  virtual ~CRememberLoginInfoManager() = default;

  void saveTAVVILoginInfo(const std::string& openId, const std::string& accessToken,
                          unsigned long long accessTokenEnd, const std::string& refreshToken,
                          unsigned long long refreshTokenEnd);
  void saveLumoLoginInfo(LumoLoginKey key);
  // Both empty the whole record: platform none, no key data.
  void clearTAVVILoginInfo();
  void clearLumoLoginInfo();

  void loadLoginInfo();
  void saveLoginInfo();

  const RememberLoginInfo& info() const { return m_info; }
  // Tests: forgets the record and reads the file again, as a new run would.
  void reloadForTesting();

 private:
  CRememberLoginInfoManager();

  RememberLoginInfo m_info;
};

}  // namespace zelframe
