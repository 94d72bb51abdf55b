#include "BVPlatform/BVPlatform/TAVVIInterface.h"

#include "BVPlatform/BVPlatform/BVAuthRecord.h"
#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/OpenApiHttp.h"
#include "BVPlatform/common/BVCommonMethods.h"
#include "base/util/zelLog.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/Text.h"
#include "compat/uikit/UIImage.h"

namespace belvo {

namespace {

BVPlatformObserver* tavviObserver() { return BVPlatform::GetInstance()->GetObserver(); }

tavvi::Text tavviText(const char* s) { return s ? tavvi::Text(s) : std::nullopt; }

void reportTavviLogin(int flag) {
  loginRet_ login;
  login.flag = flag;
  login.platform = ePlatform_Tavvi;
  if (BVPlatformObserver* o = tavviObserver()) o->OnLoginNotify(login);
}

void reportTavviShare(int flag) {
  ShareRet share;
  share.flag = flag;
  share.platform = ePlatform_Tavvi;
  if (BVPlatformObserver* o = tavviObserver()) o->OnShareNotify(share);
}

void reportTavviWakeup(const std::string& ext, const tavvi::Text& openId) {
  WakeupRet w;
  w.flag = 0;
  w.platform = ePlatform_Tavvi;
  w.message_ext = ext;
  if (openId && !openId->empty()) w.open_id = *openId;
  if (BVPlatformObserver* o = tavviObserver()) o->OnWakeupNotify(w);
}

}  // namespace

TAVVIInterface::TAVVIInterface() {
  appID = infoPlistText("TAVVIAppID").value_or("");
  doInit();
}

TAVVIInterface::~TAVVIInterface() { appID.clear(); }

void TAVVIInterface::doInit() {
  zelframe::log("Belvo", "%s(%d): TAVVIappID: %s", "doInit", __LINE__, appID.c_str());
  tavvi::TAVVIApi::registerApp(appID);
}

bool TAVVIInterface::reportMissingApp(bool login) {
  int flag = 0;
  if (!tavvi::TAVVIApi::isTAVVIAppInstalled())
    flag = eFlag_Tavvi_NotInstall;
  else if (!tavvi::TAVVIApi::isTAVVIAppSupportApi())
    flag = eFlag_Tavvi_NotSupportApi;
  if (!flag) return false;
  if (login)
    reportTavviLogin(flag);
  else
    reportTavviShare(flag);
  return true;
}

void TAVVIInterface::doAuth(uint32_t) {
  zelframe::log("Belvo", "%s(%d): appid: %s,  isTAVVIAppInstalled: %d, isTAVVIAppSupportApi: %d", "doAuth",
                __LINE__, appID.c_str(), int(tavvi::TAVVIApi::isTAVVIAppInstalled()),
                int(tavvi::TAVVIApi::isTAVVIAppSupportApi()));
  if (reportMissingApp(true)) return;
  tavvi::SendAuthReq req;
  req.scope = kScope;
  // A fresh state per login: the callback must echo it.
  m_state = fnd::hexLower(fnd::randomBytes(16));
  req.state = m_state;
  if (!tavvi::TAVVIApi::sendReq(&req))
    zelframe::log("Belvo", "the Tavvi authorisation request did not go out");
}

bool TAVVIInterface::doHandleOpenURL(const std::string& url) {
  auto query = BVCommonMethods::getKeyValueDictinonaryFromUrlString(url);
  std::string code = query ? query->objectForKey(fnd::Value("code")).stringValue() : std::string();
  std::string state = query ? query->objectForKey(fnd::Value("state")).stringValue() : std::string();
  if (!code.empty() && code != "authdeny") {
    if (m_state.empty() || state != m_state) {
      zelframe::log("Belvo", "a Tavvi code came without the pending login's state: dropped");
    } else {
      m_state.clear();
      BVCommonMethods::belvoLogWith("tavvi code:", std::string("received"));
      if (tavviObserver()) OpenApiHttp::sharedInstance()->sendQueryTAVVIFirstLoginInfoWithTAVVICode(code);
    }
  }
  return tavvi::TAVVIApi::handleOpenURL(url, this);
}

void TAVVIInterface::onReq(const tavvi::BaseReq& req) {
  if (dynamic_cast<const tavvi::GetMessageFromTAVVIReq*>(&req)) return;
  if (auto* show = dynamic_cast<const tavvi::ShowMessageFromTAVVIReq*>(&req)) {
    std::string ext;
    if (show->message)
      if (auto* o = dynamic_cast<tavvi::TAVVIAppExtendObject*>(show->message->mediaObject.get()))
        ext = o->extInfo.value_or("");
    zelframe::log("Belvo", "%s(%d): tavvi openid: %s  %s", "onReq", __LINE__,
                  show->openID.value_or("").c_str(), ext.c_str());
    reportTavviWakeup(ext, show->openID);
    return;
  }
  if (auto* launch = dynamic_cast<const tavvi::LaunchFromTAVVIReq*>(&req))
    reportTavviWakeup(kLaunchMessageExt, launch->openID);
}

void TAVVIInterface::onResp(const tavvi::BaseResp& resp) {
  if (dynamic_cast<const tavvi::SendMessageToTAVVIResp*>(&resp)) {
    zelframe::log("Belvo", "%s(%d): tavvierrCode: %d %s", "onResp", __LINE__, resp.errCode,
                  resp.errStr.value_or("").c_str());
    reportTavviShare(resp.errCode == 0 ? eFlag_Succ : eFlag_Tavvi_UserCancel);
    return;
  }
  if (auto* auth = dynamic_cast<const tavvi::SendAuthResp*>(&resp)) {
    zelframe::log("Belvo", "%s(%d): tavvi errCode: %d %s", "onResp", __LINE__, resp.errCode,
                  resp.errStr.value_or("").c_str());
    if (resp.errCode == 0) return;
    // Only the answer of the login this adapter started.
    if (m_state.empty() || auth->state.value_or("") != m_state) return;
    m_state.clear();
    int flag = resp.errCode == -2   ? eFlag_Tavvi_UserCancel
               : resp.errCode == -4 ? eFlag_Tavvi_UserDeny
                                    : eFlag_Tavvi_LoginFail;
    BVPlatform::GetInstance()->currentPlatform = ePlatform_None;
    reportTavviLogin(flag);
  }
}

void TAVVIInterface::sendShare(int scene, const std::shared_ptr<tavvi::TAVVIMediaMessage>& message) {
  tavvi::SendMessageToTAVVIReq req;
  req.bText = false;
  req.message = message;
  req.scene = scene;
  loginRet_ stored;
  if (BVAuthRecord::LoadLoginRecord(stored) == ePlatform_Tavvi) req.openID = stored.open_id;
  // A share that never left says so; the Tavvi app's answer reports the rest.
  if (!tavvi::TAVVIApi::sendReq(&req)) reportTavviShare(eFlag_Tavvi_UserCancel);
}

void TAVVIInterface::sendAppContentMediaTagName(int scene, const char* title, const char* desc,
                                                const char* url, const char* mediaTagName,
                                                const uint8_t* imgData, int imgDataLen) {
  if (reportMissingApp(false)) return;
  auto message = tavvi::TAVVIMediaMessage::message();
  message->title = tavviText(title);
  message->description = tavviText(desc);
  if (imgData && imgDataLen > 0 && imgDataLen < kThumbLimit)
    message->thumbData = fnd::Bytes(imgData, imgData + imgDataLen);
  auto object = tavvi::TAVVIAppExtendObject::object();
  object->extInfo = tavviText(mediaTagName);
  object->url = tavviText(url);
  message->mediaObject = object;
  message->mediaTagName = tavviText(mediaTagName);
  sendShare(scene, message);
}

void TAVVIInterface::sendPhotoContent(int scene, const char* mediaTagName, const uint8_t* imgData,
                                      int imgDataLen) {
  if (reportMissingApp(false)) return;
  if (!imgData || imgDataLen <= 0 || imgDataLen >= kPhotoLimit) return;
  fnd::Bytes data(imgData, imgData + imgDataLen);
  auto message = tavvi::TAVVIMediaMessage::message();
  message->setThumbImage(imageWithImage(UIImage::imageWithData(data)));
  auto object = tavvi::TAVVIImageObject::object();
  object->imageData = data;
  message->mediaObject = object;
  message->mediaTagName = tavviText(mediaTagName);
  sendShare(scene, message);
}

std::shared_ptr<UIImage> TAVVIInterface::imageWithImage(const std::shared_ptr<UIImage>& image) {
  if (!image) return nullptr;
  int w = static_cast<int>(image->size().width * 0.2), h = static_cast<int>(image->size().height * 0.2);
  if (w <= 0 || h <= 0) return nullptr;
  return image->drawnInCanvas(w, h, CGRect{{0, 0}, {double(w), double(h)}});
}

}  // namespace belvo
