// The facade's calls for a signed-in user: the open-API calls, the story
// page, plain requests and the dialog login.
#include <algorithm>

#include "compat/foundation/Date.h"
#include "compat/foundation/JSON.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/Text.h"
#include "compat/uikit/UIAlertView.h"
#include "compat/uikit/UIImage.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/OVUiKit.h"
#include "lumo-openapi/OpenApi.h"
#include "lumo-openapi/OrvexOAuth.h"
#include "lumo-openapi/OvApiTool.h"

namespace lumo {

const char* const PARAM_USER_DATA = "userData";
const char* const PARAM_SETUSERHEAD_PIC = "picture";
const char* const PARAM_SETUSERHEAD_FILENAME = "filename";
const char* const PARAM_SENDSTORY_TITLE = "title";
const char* const PARAM_SENDSTORY_SUMMARY = "summary";
const char* const PARAM_SENDSTORY_COMMENT = "description";
const char* const PARAM_SENDSTORY_RECIVER = "receiver";
const char* const PARAM_SENDSTORY_PLATFORM = "platform";
const char* const PARAM_SENDSTORY_PLATFORM_VALUE = "iossarn";
const char* const PARAM_SENDSTORY_KEY_TYPE = "keytype";
const char* const PARAM_SENDSTORY_SHARE_TYPE_VALUE = "21";
const char* const PARAM_SENDSTORY_OAUTH_CONSUMER_KEY = "oauth_consumer_key";
const char* const PARAM_SENDSTORY_WEB_TITLE = "分享";
const char* const PARAM_SENDSTORY_RECEIVER = "receiver";
const char* const PARAM_SENDSTORY_IMAGE = "pics";
const char* const PARAM_SENDSTORY_URL = "url";
const char* const PARAM_SENDSTORY_REDIRECT_URL = "url";
const char* const PARAM_SENDSTORY_ACT = "act";
const char* const PARAM_SENDSTORY_KEY_STR = "keystr";
const char* const PARAM_SENDSTORY_KEY_TYPE_VALUE = "0x80";
const char* const PARAM_SENDSTORY_H_OPENID = "hopenid";
const char* const PARAM_SENDSTORY_SHARE_TYPE = "type";
const char* const PARAM_APP_ICON = "picurl";
const char* const PARAM_APP_DESC = "desc";
const char* const PARAM_APP_INVITED_OPENIDS = "invitedopenids";
const char* const PARAM_RETCODE = "ret";
const char* const PARAM_MESSAGE = "msg";

std::string storyPageURL() { return staticPage() + "open/mobile/sendstory/sdk_sendstory_v1.3.html"; }

using Reply = void (OrvexSessionDelegate::*)(const APIResponse&);

struct OrvexOAuth::ApiCall {
  const char* path;
  const char* method;
  Reply reply;  // null: the facade keeps the answer (the nickname alone)
  bool report = false;
  bool progress = false;
  bool convert = false;
};

namespace {

using S = OrvexSessionDelegate;

const char* const kStoryAction = "10784";

std::string trimmedText(const fnd::Value& v) { return URLExtend::trim(v.stringValue()); }

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

OrvexParams paramsOf(const fnd::Dictionary* caller) {
  OrvexParams params;
  if (caller) params.values = *caller;  // a copy: the caller's stays as it was
  return params;
}

}  // namespace

// --- open-API calls ---

bool OrvexOAuth::sendApi(const ApiCall& call, const fnd::Dictionary* params) {
  if (!isSessionValid() || !isOpenIdValid()) return false;
  sendApiNow(call, paramsOf(params));
  return true;
}

int OrvexOAuth::sendApiNow(const ApiCall& call, OrvexParams params) {
  ApiCall kept = call;
  int seq = 0;
  auto base = std::make_unique<APIBase>([this, kept](const APIResponse& r) { apiResponded(kept, r); },
                                        call.method, fnd::Value(), call.progress ? this : nullptr);
  base->setIncrAuthAsker(this);
  APIBase* started = base.get();
  seq = base->seq();
  apiRequests_[std::to_string(seq)] = std::move(base);
  if (!uin_.empty() && !skey_.empty()) {
    std::string url = accountApiBase() + call.path;
    noteCredentialsTo(url);
    started->openUrlBySkey(url, skey_, uin_, appId_, params);
  } else {
    std::string url = openApiBase() + "/" + call.path;
    noteCredentialsTo(url);
    started->openUrl(url, accessToken_, openId_, appId_, params);
  }
  if (call.report) OVDataReport::qivReportApi(call.path);
  return seq;
}

void OrvexOAuth::apiResponded(const ApiCall& call, const APIResponse& reply) {
  deleteAPIRequestBySeq(std::to_string(reply.seq));
  APIResponse response = reply;
  if (call.convert && response.retCode == 0 && sessionDelegate_)
    OVOpenSDKErrorUtil::apiResponseConvert(response);
  bool userInfo = std::string(call.path) == "user/get_simple_userinfo";
  if (userInfo && response.retCode == 0 && response.jsonResponse.isDictionary() &&
      response.jsonResponse["nickname"].isString())
    userNick_ =
        stringByOVOSDKReplacingHtmlEscapes(response.jsonResponse["nickname"].stringValue()).value_or("");
  if (userInfo && !call.reply) {
    if (ovUiKit_) {
      fnd::Dictionary data{{"nick", userNick_}};
      ovUiKit_->setViewControllerData(&data);
    }
    return;
  }
  if (std::string(call.path) == "user/set_user_face" && ovUiKit_)
    ovUiKit_->setViewControllerResponse(&response);
  if (sessionDelegate_ && call.reply) (sessionDelegate_->*call.reply)(response);
}

void OrvexOAuth::deleteAPIRequestBySeq(const std::string& key) {
  auto at = apiRequests_.find(key);
  if (at == apiRequests_.end()) return;
  // The call may be the one answering: let it go after this turn.
  std::shared_ptr<APIBase> done(at->second.release());
  apiRequests_.erase(at);
  fnd::performOnMainThread([done] {}, false);
}

bool OrvexOAuth::getUserInfo() {
  ApiCall call{"user/get_simple_userinfo", "GET", &S::getUserInfoResponse};
  if (!userGetUserInfo_) call.reply = nullptr;  // asked for the head-image page's nickname
  if (!sendApi(call, nullptr)) return false;
  userGetUserInfo_ = true;
  return true;
}

bool OrvexOAuth::getListAlbum() {
  return sendApi({"photo/list_album", "GET", &S::getListAlbumResponse}, nullptr);
}

bool OrvexOAuth::getListPhotoWithParams(const fnd::Dictionary& p) {
  return sendApi({"photo/list_photo", "GET", &S::getListPhotoResponse}, &p);
}

bool OrvexOAuth::addShareWithParams(const fnd::Dictionary& p) {
  return sendApi({"share/add_share", "POST", &S::addShareResponse, true}, &p);
}

bool OrvexOAuth::uploadPicWithParams(const fnd::Dictionary& p) {
  return sendApi({"photo/upload_pic", "POST", &S::uploadPicResponse, true, true}, &p);
}

bool OrvexOAuth::addAlbumWithParams(const fnd::Dictionary& p) {
  return sendApi({"photo/add_album", "POST", &S::addAlbumResponse}, &p);
}

bool OrvexOAuth::addOneBlogWithParams(const fnd::Dictionary& p) {
  return sendApi({"blog/add_one_blog", "POST", &S::addOneBlogResponse}, &p);
}

bool OrvexOAuth::checkPageFansWithParams(const fnd::Dictionary& p) {
  return sendApi({"user/check_page_fans", "GET", &S::checkPageFansResponse}, &p);
}

bool OrvexOAuth::addTopicWithParams(const fnd::Dictionary& p) {
  return sendApi({"moment/add_topic", "POST", &S::addTopicResponse, true}, &p);
}

bool OrvexOAuth::getVipInfo() {
  return sendApi({"user/get_vip_info", "GET", &S::getVipInfoResponse, false, false, true}, nullptr);
}

bool OrvexOAuth::getVipRichInfo() {
  return sendApi({"user/get_vip_rich_info", "GET", &S::getVipRichInfoResponse, false, false, true}, nullptr);
}

bool OrvexOAuth::matchNickTips(const fnd::Dictionary& p) {
  return sendApi({"friends/match_nick_tips_mblog", "GET", &S::matchNickTipsResponse, false, false, true}, &p);
}

bool OrvexOAuth::getIntimateFriends(const fnd::Dictionary& p) {
  return sendApi(
      {"friends/get_intimate_friends_mblog", "GET", &S::getIntimateFriendsResponse, false, false, true}, &p);
}

bool OrvexOAuth::cancel(const fnd::Value& userData) {
  for (auto at = apiRequests_.begin(); at != apiRequests_.end(); ++at) {
    if (!at->second || at->second->userData().isNull() || !(at->second->userData() == userData)) continue;
    at->second->cancel();
    apiRequests_.erase(at);
    return true;
  }
  return false;
}

void OrvexOAuth::apiBaseDidSendBodyData(APIBase* base, int bytesWritten, int totalBytesWritten,
                                        int totalBytesExpectedToWrite) {
  if (!base || !sessionDelegate_) return;
  sessionDelegate_->orvexOAuthDidSendBodyData(this, bytesWritten, totalBytesWritten,
                                              totalBytesExpectedToWrite, base->userData());
}

void OrvexOAuth::ensureUiKit() {
  if (!ovUiKit_) ovUiKit_ = std::make_unique<OVUiKit>(appId_);
}

// --- the head image ---

namespace {
const double kHeadPicLimit = 7990272;  // 3264 x 2448 points
const size_t kHeadPicPngLimit = 102400;
}  // namespace

bool OrvexOAuth::headPicRefused(const std::shared_ptr<UIImage>& pic) {
  if (pic && pic->size().width * pic->size().height <= kHeadPicLimit) return false;
  APIResponse response;
  response.retCode = 1;
  response.errorMsg = OVOpenSDKErrorMsgUserHeadPicLarge;
  response.detailRetCode = kOVOpenSDKErrorUserHeadPicLarge;
  if (sessionDelegate_) sessionDelegate_->setUserHeadpicResponse(response);
  return true;
}

bool OrvexOAuth::setUserHeadpic(const std::shared_ptr<UIImage>& pic, const std::string& fileName) {
  return setUserHeadpic(pic, fileName, nullptr);
}

bool OrvexOAuth::setUserHeadpic(const std::shared_ptr<UIImage>& pic, const std::string& fileName,
                                SetHeadImageViewController** viewController) {
  if (!isSessionValid() || !isOpenIdValid()) return false;
  if (headPicRefused(pic)) return true;
  ensureUiKit();
  if (userNick_.empty()) {
    userGetUserInfo_ = false;
    getUserInfo();
  }
  std::optional<std::string> nick;
  if (!userNick_.empty()) nick = userNick_;
  if (viewController)
    *viewController = ovUiKit_->getHeadImageViewController(this, pic, fileName, nick);
  else
    ovUiKit_->popSetHeadImageViewWnd(this, pic, fileName, nick);
  return true;
}

std::optional<int> OrvexOAuth::didFinishedSetUserLocalPic(SetHeadImageViewController*,
                                                          const std::shared_ptr<UIImage>& image,
                                                          const std::string& fileName) {
  if (!image) return -1;
  fnd::Bytes data = UIImagePNGRepresentation(image);
  if (data.empty()) return -1;
  if (data.size() > kHeadPicPngLimit) data = UIImageJPEGRepresentation(image, 0.5);
  if (data.empty()) return -1;
  OrvexParams params;
  params.set(PARAM_SETUSERHEAD_PIC, fnd::Value::data(data.data(), data.size()));
  params.set(PARAM_SETUSERHEAD_FILENAME, fileName.empty() ? std::string("lumoPic") : fileName);
  return sendApiNow({"user/set_user_face", "POST", &S::setUserHeadpicResponse, true, true, true}, params);
}

bool OrvexOAuth::didCancelled(int) {
  if (closeTimer_) closeTimer_->invalidate();
  closeTimer_ = fnd::NSTimer::scheduledTimerWithTimeInterval(
      0.1, false, [this](fnd::NSTimer*) { onTimerCloseOvWindow(); });
  return true;
}

void OrvexOAuth::onTimerCloseOvWindow() {
  if (closeTimer_) closeTimer_->invalidate();
  closeTimer_.reset();
  if (sessionDelegate_)
    sessionDelegate_->orvexOAuthDoCloseViewController(
        this, ovUiKit_ ? ovUiKit_->headImageViewController() : nullptr);
  if (ovUiKit_) ovUiKit_->doClose();
}

// --- the story ---

bool OrvexOAuth::checkSendStoryParam(const fnd::Dictionary& params) {
  const fnd::Value* title = params.find(fnd::Value(PARAM_SENDSTORY_TITLE));
  if (title && !trimmedText(*title).empty()) return true;
  storyAlert_ = std::make_shared<UIAlertView>("分享失败", "标题不能为空", nullptr, "我知道啦");
  storyAlert_->show();
  return false;
}

bool OrvexOAuth::sendStory(const fnd::Dictionary& params, const fnd::Array& friendList) {
  if (!isSessionValid() || !isOpenIdValid() || !checkSendStoryParam(params)) return false;
  if (!friendList.empty())
    OVDataReport::reportDataWithTime(0, fnd::Value(kStoryAction), appId_,
                                     fnd::NSDate::date().timeIntervalSince1970());
  fnd::Dictionary items = params;
  items.setObject(fnd::Value("4"), fnd::Value("source"));
  for (const char* key : {PARAM_SENDSTORY_TITLE, PARAM_SENDSTORY_SUMMARY, PARAM_SENDSTORY_COMMENT}) {
    if (const fnd::Value* v = items.find(fnd::Value(key)))
      items.setObject(fnd::Value(trimmedText(*v)), fnd::Value(key));
  }
  std::string receivers;
  for (const fnd::Value& f : friendList) {
    if (!f.isString()) continue;
    if (!receivers.empty()) receivers += ",";
    receivers += f.stringValue();
  }
  items.setObject(fnd::Value(receivers), fnd::Value(PARAM_SENDSTORY_RECIVER));
  items.setObject(fnd::Value(PARAM_SENDSTORY_PLATFORM_VALUE), fnd::Value(PARAM_SENDSTORY_PLATFORM));
  items.setObject(fnd::Value(accessToken_), fnd::Value("access_token"));
  items.setObject(fnd::Value(PARAM_SENDSTORY_SHARE_TYPE_VALUE), fnd::Value(PARAM_SENDSTORY_KEY_TYPE));
  items.setObject(fnd::Value(openId_), fnd::Value("openid"));
  items.setObject(fnd::Value(appId_), fnd::Value(PARAM_SENDSTORY_OAUTH_CONSUMER_KEY));
  std::string page = storyPageURL();
  noteCredentialsTo(page);
  ensureUiKit();
  ovUiKit_->popWebViewWnd(URLTools::GetURLWithParam(page, items), PARAM_SENDSTORY_WEB_TITLE, this);
  OVDataReport::qivReportApi("story");
  return true;
}

bool OrvexOAuth::webViewKitShouldStartLoadWithRequest(OVWebViewKit* kit, const std::string& url,
                                                      UIWebViewNavigationType) {
  if (!ovUiKit_ || !kit || kit != ovUiKit_->webViewKit() ||
      kit->navigationTitle() != PARAM_SENDSTORY_WEB_TITLE)
    return true;
  if (url.find("orvex" + appId_) == std::string::npos || url.find("sendStory") == std::string::npos)
    return true;
  fnd::performOnMainThread([kit] { kit->doClose(); }, true);
  std::optional<APIResponse> answer;
  auto answerOf = [&url](int code, int retCode) {
    APIResponse r = OVOpenSDKErrorUtil::apiResponseFromErrorCode(code);
    r.retCode = retCode;
    if (code == 0) r.detailRetCode = 0;
    r.jsonResponse = fnd::Value(OpenApi::dictionaryByParseUrlFromSeparator(url, "?"));
    return r;
  };
  if (url.find("success") != std::string::npos) answer = answerOf(0, 0);
  if (url.find("cancel") != std::string::npos) answer = answerOf(2, 1);
  if (url.find("fail") != std::string::npos) answer = answerOf(12, 1);
  if (answer && sessionDelegate_) sessionDelegate_->sendStoryResponse(*answer);
  return false;
}

// --- plain requests ---

std::shared_ptr<OrvexRequest> OrvexOAuth::openUrl(const std::string& url, OrvexParams& params,
                                                  const std::string& httpMethod,
                                                  OrvexRequestDelegate* delegate) {
  params.set("format", "json");
  params.set("oauth_consumer_key", appId_);
  if (isSessionValid()) params.set("access_token", accessToken_);
  if (isOpenIdValid()) params.set("openid", openId_);
  noteCredentialsTo(url);
  request_ = OrvexRequest::getRequestWithParams(params, httpMethod, delegate, url);
  request_->connect();
  return request_;
}

std::shared_ptr<OrvexRequest> OrvexOAuth::requestWithMethodName(const std::string& methodName,
                                                                OrvexParams& params,
                                                                const std::string& httpMethod,
                                                                OrvexRequestDelegate* delegate) {
  return openUrl(openApiBase() + "/" + methodName, params, httpMethod, delegate);
}

std::shared_ptr<OrvexRequest> OrvexOAuth::requestWithParams(OrvexParams& params,
                                                            OrvexRequestDelegate* delegate) {
  const fnd::Value key("method");
  const fnd::Value* method = params.values.find(key);
  if (!method) return nullptr;
  std::string name = method->stringValue();
  params.values.removeObjectForKey(key);
  return requestWithMethodName(name, params, "GET", delegate);
}

std::shared_ptr<OrvexRequest> OrvexOAuth::requestWithGraphPath(const std::string& path,
                                                               OrvexRequestDelegate* delegate) {
  OrvexParams params;
  return requestWithGraphPath(path, params, "GET", delegate);
}

std::shared_ptr<OrvexRequest> OrvexOAuth::requestWithGraphPath(const std::string& path, OrvexParams& params,
                                                               OrvexRequestDelegate* delegate) {
  return requestWithGraphPath(path, params, "GET", delegate);
}

std::shared_ptr<OrvexRequest> OrvexOAuth::requestWithGraphPath(const std::string& path, OrvexParams& params,
                                                               const std::string& httpMethod,
                                                               OrvexRequestDelegate* delegate) {
  return openUrl(oauthBase() + path, params, httpMethod, delegate);
}

// --- the dialog login ---

void OrvexOAuth::orvexDialogLogin(const std::string& token,
                                  const std::optional<fnd::NSDate>& expirationDate) {
  accessToken_ = token;
  expirationDate_ = expirationDate;
  OrvexParams params;
  params.set("access_token", token);
  requestWithGraphPath("m_me", params, this);
}

void OrvexOAuth::requestDidLoad(OrvexRequest*, const fnd::Value&, const fnd::Bytes& data) {
  fnd::Value json = fnd::NSJSONSerialization::JSONObjectWithString(unwrapCallback(fnd::stringOf(data)));
  if (json.isDictionary() && json.count() > 0) {
    openId_ = json["openid"].stringValue();
    if (sessionDelegate_) sessionDelegate_->orvexDidLogin();
  } else if (sessionDelegate_) {
    sessionDelegate_->orvexDidNotLogin(false);
  }
}

// --- text helpers ---

fnd::Dictionary OrvexOAuth::parseURLParams(const std::string& query) {
  return OVLoginViewKit::parseURLParams(query);
}

fnd::Value OrvexOAuth::JSONValue(const std::optional<std::string>& text) {
  if (!text) return fnd::Value();
  return fnd::NSJSONSerialization::JSONObjectWithString(*text);
}

std::optional<std::string> OrvexOAuth::stringByOVOSDKReplacingHtmlEscapes(
    const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string s = *text;
  replaceAll(s, "\\n", "\n");
  replaceAll(s, "&#92;", "\\");
  replaceAll(s, "&#39;", "'");
  replaceAll(s, "&quot;", "\"");
  replaceAll(s, "&lt;", "<");
  replaceAll(s, "&gt;", ">");
  return s;
}

}  // namespace lumo
