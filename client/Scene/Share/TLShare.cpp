#include "client/Scene/Share/TLShare.h"

#include <cstdint>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/BVPlatformDefine.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"

namespace zelframe {

namespace {

const char* const kDetailUrlKey = "share.detail_url";
const char* const kDefaultDetailUrl = "https://game.varnok.invalid/detail.html";
const char* const kInvitationPicture = "Picture/gameInvit.png";
// Versions of the Lumo app up to this one cannot post to Sarn.
const int kLastVersionWithoutSarn = 2;

}  // namespace

// The SDK sends UTF-8; the texts are written in UTF-8 here, so they go as
// they stand, whatever their length.
const char* TLShare::invitationTitle() { return "分享一个好游戏：Varnok"; }

const char* TLShare::invitationText() {
  return "Varnok工作室出品的手机策略卡牌游戏，与赵云、吕布一同征战天下！";
}

bool TLShare::canShareToLumo() {
  return belvo::BVPlatform::GetInstance()->BVIsPlatformInstalled(belvo::ePlatform_Lumo);
}

bool TLShare::canShareToSarn() {
  belvo::BVPlatform* sdk = belvo::BVPlatform::GetInstance();
  return sdk->BVIsPlatformInstalled(belvo::ePlatform_Lumo) &&
         sdk->BVGetIphoneLumoVersion() > kLastVersionWithoutSarn;
}

std::string TLShare::detailURL() { return Settings::get(kDetailUrlKey, kDefaultDetailUrl); }

std::string TLShare::invitationPicturePath() {
  SystemManager* sys = SystemManager::getSystemInstance();
  return zelGetResRoot() + (sys ? sys->getResPath() : std::string()) + kInvitationPicture;
}

bool TLShare::shareLumo() {
  std::vector<char> picture;
  const std::string path = invitationPicturePath();
  if (!FileUtil::getContentsOfFile(path.c_str(), picture) || picture.empty()) {
    log("share", "no invitation picture at %s: nothing shared", path.c_str());
    return false;
  }
  const std::string link = detailURL();
  int scene = kSceneChat;
  int length = static_cast<int>(picture.size());
  belvo::BVPlatform::GetInstance()->BVSendToLumo(scene, invitationTitle(), invitationText(), link.c_str(),
                                                 reinterpret_cast<const uint8_t*>(picture.data()), length);
  return true;
}

bool TLShare::shareSarn(std::vector<char>& jpeg) {
  if (jpeg.empty()) {
    log("share", "no picture to share");
    return false;
  }
  int scene = kSceneSarn;
  int length = static_cast<int>(jpeg.size());
  belvo::BVPlatform::GetInstance()->BVSendToLumoWithPhoto(
      scene, reinterpret_cast<const uint8_t*>(jpeg.data()), length);
  return true;
}

}  // namespace zelframe
