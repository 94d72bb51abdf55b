// The one object through which the game uses the platform SDK: it starts
// VNY reporting and QIV analytics, holds the game's observer, starts a
// Lumo or Tavvi login, logs out, answers the stored login record and the
// platform fields, and forwards shares and feedback to the adapters.
// Everything runs on the main thread.
#pragma once
#include <cstdint>
#include <string>

#include "BVPlatform/BVPlatform/BVPlatformDefine.h"

namespace belvo {

class BVPlatform {
 public:
  static constexpr const char* kSdkVersion = "1.3.0.7i";
  static constexpr const char* kDefaultChannelId = "9528";
  static constexpr const char* kUnknownRegisterChannelId = "-1";
  static constexpr const char* kQivSdkVersion = "1.2.6";
  static constexpr const char* kOldAuthFile = "BVGameSDKAuth.dat";

  // The user defaults the SDK keeps.
  static constexpr const char* kCurrentPlatformType = "currentPlatformType";
  static constexpr const char* kCurrentOpenId = "current_openid";
  static constexpr const char* kCurrentReportOpenId = "currentReportOpenId";
  static constexpr const char* kPf = "BV_PF";
  static constexpr const char* kPfKey = "BV_PfKey";
  static constexpr const char* kPlatformId = "BV_PlatformId";
  static constexpr const char* kShareCode = "ShareCode";

  static BVPlatform* GetInstance();
  // Tests: ends the singleton, so that the next GetInstance starts afresh
  // as a new run of the app would.
  static void resetForTesting();

  virtual ~BVPlatform();

  BVPlatformObserver* GetObserver() const { return observer; }
  void BVSetObserver(BVPlatformObserver* pObserver);
  // The platform of the stored login (0: none); expired tokens mark the
  // record's flag.
  int BVGetLoginRecord(loginRet_& record);
  void BVLogin(_ePlatform platform);
  // Forgets the login: the current platform, the reported account, the
  // stored tokens and the platform fields.
  bool BVLogout();
  void BVSetPermission(int bits) { permission = bits; }

  void BVSendToTavvi(int& scene, const char* title, const char* desc, const char* url,
                     const char* mediaTagName, const uint8_t* imgData, int& imgDataLen);
  void BVSendToTavviWithPhoto(int& scene, const char* mediaTagName, const uint8_t* imgData, int& imgDataLen);
  void BVSendToLumo(int& scene, const char* title, const char* desc, const char* url, const uint8_t* imgData,
                    int& imgDataLen);
  void BVSendToLumoWithPhoto(int& scene, const uint8_t* imgData, int& imgDataLen);
  int BVFeedback(const char* gameId, const char* text);
  void BVReportEvent(const char* name, const char* body, bool isRealTime);

  std::string BVGetVersion() const { return kSdkVersion; }
  std::string BVGetChannelId();
  std::string BVGetRegisterChannelId() const;
  void BVRefreshTAVVIToken();
  bool BVIsPlatformInstalled(_ePlatform platform);
  bool BVIsPlatformSupportApi(_ePlatform platform);
  int BVGetIphoneLumoVersion();
  std::string BVGetPf();
  std::string BVGetPfKey();
  void BVOpenBelvoLog(bool on);
  void BVLogPlatformSDKVersion();
  void BVEnableCrashReport(bool crashReport, bool qivExceptionCaught);

  int32_t permission = 0;
  BVPlatformObserver* observer = nullptr;
  int32_t currentPlatform = ePlatform_None;
  std::string registerChannelId;

 private:
  BVPlatform();
  static BVPlatform* m_pInst;
};

}  // namespace belvo
