// The records the platform SDK hands to the game and the game's observer.
// Records are plain values built on the stack of the call that delivers
// them; the observer copies what it keeps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace belvo {

enum _ePlatform {
  ePlatform_None = 0,
  ePlatform_Tavvi = 1,
  ePlatform_Lumo = 2,
};

// Token kinds of TokenRet::type.
enum eTokenType {
  eToken_Lumo_Access = 1,
  eToken_Lumo_Pay = 2,
  eToken_Tavvi_Access = 3,
  eToken_Tavvi_Code = 4,
  eToken_Tavvi_Refresh = 5,
};

// Result codes of loginRet_::flag and ShareRet::flag: 1000-1999 Lumo,
// 2000-2999 Tavvi.
enum eFlag {
  eFlag_Succ = 0,
  eFlag_Lumo_NoAccessToken = 1000,
  eFlag_Lumo_UserCancel = 1001,
  eFlag_Lumo_LoginFail = 1002,
  eFlag_Lumo_NetworkErr = 1003,
  eFlag_Lumo_NotInstall = 1004,
  eFlag_Lumo_NotSupportApi = 1005,
  eFlag_Lumo_AccessTokenExpired = 1006,
  eFlag_Lumo_PayTokenExpired = 1007,
  eFlag_Tavvi_NotInstall = 2000,
  eFlag_Tavvi_NotSupportApi = 2001,
  eFlag_Tavvi_UserCancel = 2002,
  eFlag_Tavvi_UserDeny = 2003,
  eFlag_Tavvi_LoginFail = 2004,
  eFlag_Tavvi_RefreshSucc = 2005,
  eFlag_Tavvi_RefreshFail = 2006,
  eFlag_Tavvi_AccessTokenExpired = 2007,
  eFlag_Tavvi_RefreshTokenExpired = 2008,
};

struct TokenRet {
  int32_t type = 0;
  std::string value;
  int64_t expiration = 0;  // seconds since 1970 (UTC)
};

struct loginRet_ {
  int32_t flag = -1;
  std::string desc;
  int32_t platform = ePlatform_None;
  std::string open_id;
  std::vector<TokenRet> token;
  std::string user_id;
  std::string pf;
  std::string pf_key;
};

struct WakeupRet {
  int32_t flag = 0;
  int32_t platform = ePlatform_None;
  std::string message_ext;
  std::string open_id;
  std::string reserved_1, reserved_2, reserved_3, reserved_4;
};

struct ShareRet {
  int32_t flag = 0;
  int32_t platform = ePlatform_None;
  std::string desc;
};

class BVPlatformObserver {
 public:
  virtual void OnLoginNotify(loginRet_& loginRet) = 0;
  virtual void OnShareNotify(ShareRet& shareRet) = 0;
  virtual void OnWakeupNotify(WakeupRet& wakeupRet) = 0;
  virtual ~BVPlatformObserver() = default;
};

}  // namespace belvo
