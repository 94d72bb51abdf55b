#include "lumo-openapi/LumoWebViewKit.h"

#include <algorithm>

#include "base/util/zelLog.h"
#include "compat/foundation/Dispatch.h"
#include "compat/foundation/JSON.h"
#include "compat/foundation/RunLoop.h"
#include "compat/uikit/UIApplication.h"
#include "compat/uikit/UIImage.h"
#include "lumo-openapi/LumoApi.h"
#include "lumo-openapi/LumoPasteboard.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/OpenApi.h"
#include "lumo-openapi/OvApiTool.h"

namespace lumo {

std::atomic<const LumoApiTask*> LumoApiTask::s_running{nullptr};

LumoApiTask::~LumoApiTask() { release(); }

void LumoApiTask::postOnMainThread() {
  std::shared_ptr<LumoApiTask> self = shared_from_this();
  fnd::dispatch_async(fnd::dispatch_get_main_queue(), [self] { self->internalMain(); });
}

bool LumoApiTask::internalMain() {
  const LumoApiTask* expected = nullptr;
  if (!s_running.compare_exchange_strong(expected, this)) {
    // Another share waits for its preview: this one is not sent, and says so.
    LumoApi::noteLateSendResult(kLumoApiSendNotSent);
    return false;
  }
  main();
  return true;
}

void LumoApiTask::release() {
  const LumoApiTask* expected = this;
  s_running.compare_exchange_strong(expected, nullptr);
}

// Preview tasks

LumoApiPreviewTask::~LumoApiPreviewTask() {
  cancelRequest();
  if (m_timeout) m_timeout->invalidate();
}

LumoApiURLObject* LumoApiPreviewTask::urlObject() const {
  return urlMsg ? dynamic_cast<LumoApiURLObject*>(urlMsg->object.get()) : nullptr;
}

void LumoApiPreviewTask::cancelRequest() {
  if (!request) return;
  request->setDelegate(nullptr);
  request->cancel();
  request.reset();
}

void LumoApiPreviewTask::start(std::shared_ptr<OrvexRequest> r) {
  cancelRequest();
  request = std::move(r);
  m_self = shared_from_this();
  request->connect();
  std::weak_ptr<LumoApiTask> weak = m_self;
  m_timeout = fnd::NSTimer::scheduledTimerWithTimeInterval(kTimeout, false, [weak](fnd::NSTimer*) {
    if (auto t = weak.lock()) static_cast<LumoApiPreviewTask*>(t.get())->onTimeout();
  });
}

void LumoApiPreviewTask::giveUp() {
  urlMsg.reset();
  release();
  LumoApi::noteLateSendResult(kLumoApiSendNotSent);
}

void LumoApiPreviewTask::onTimeout() {
  cancelRequest();
  resendShareMessage();
}

void LumoApiPreviewTask::resendShareMessage() {
  if (m_timeout) m_timeout->invalidate();
  m_timeout.reset();
  LumoApiMessagePtr message = std::move(urlMsg);
  urlMsg.reset();
  std::shared_ptr<LumoApiTask> keep = std::move(m_self);
  // The slot is free before the message goes on, so that a share made
  // from the result's call-back may start a task of its own.
  release();
  if (message && dynamic_cast<LumoApiURLObject*>(message->object.get())) {
    message->setAssociatedTask(this);
    int code = LumoApi::sendMessage(message);
    LumoApi::noteLateSendResult(code);
  }
}

void LumoApiTaskDownloadURLObjectPreviewData::main() {
  LumoApiURLObject* o = urlObject();
  if (!o || !o->previewImageURL || o->previewImageURL->empty()) return giveUp();
  start(OrvexRequest::getRequestWithParams(OrvexParams(), "GET", this, *o->previewImageURL));
}

void LumoApiTaskDownloadURLObjectPreviewData::requestDidLoadRawResponse(OrvexRequest*,
                                                                        const fnd::Bytes& data) {
  if (LumoApiURLObject* o = urlObject())
    if (UIImage::imageWithData(data)) o->previewImageData = data;
  resendShareMessage();
}

void LumoApiTaskUploadURLObjectPreviewData::main() {
  LumoApiURLObject* o = urlObject();
  if (!o || !o->previewImageData) return giveUp();
  std::shared_ptr<UIImage> image = UIImage::imageWithData(*o->previewImageData);
  if (!image) {
    o->previewImageData.reset();
    std::shared_ptr<LumoApiTask> self = shared_from_this();
    fnd::dispatch_async(fnd::dispatch_get_main_queue(),
                        [self] { static_cast<LumoApiPreviewTask*>(self.get())->resendShareMessage(); });
    return;
  }
  std::shared_ptr<UIImage> scaled = UIImageScaleSizeToFill(image, 140, 140);
  OrvexParams params;
  params.set("share_image", fnd::Value::data(UIImageJPEGRepresentation(scaled, 0.8)));
  start(OrvexRequest::getRequestWithParams(params, "POST", this,
                                           connectBase() + "/lumoconnectopen/upload_share_image"));
}

void LumoApiTaskUploadURLObjectPreviewData::requestDidLoad(OrvexRequest*, const fnd::Value& result,
                                                           const fnd::Bytes&) {
  fnd::Value url = result["result"]["url"];
  if (LumoApiURLObject* o = urlObject())
    if (url.isString() && !url.str().empty()) o->previewImageURL = url.str();
  resendShareMessage();
}

// Scaling

std::shared_ptr<UIImage> UIImageScaleSizeToFill(const std::shared_ptr<UIImage>& image, float width,
                                                float height) {
  if (!image || width < 0 || height < 0) return nullptr;
  double sw = image->size().width, sh = image->size().height;
  if (image->scale() != 1.0) {
    sw *= image->scale();
    sh *= image->scale();
  }
  if (sw <= width && sh <= height) return image;
  double ratio = sw < sh ? (width + 0.01) / (sw + 0.01) : (height + 0.01) / (sh + 0.01);
  int nw = static_cast<int>(sw), nh = static_cast<int>(sh);
  if (ratio < 1) {
    nw = static_cast<int>(nw * ratio);
    nh = static_cast<int>(nh * ratio);
  }
  int cw = std::min(nw, static_cast<int>(width)), ch = std::min(nh, static_cast<int>(height));
  double dw = image->pixelWidth(), dh = image->pixelHeight();
  if (ratio < 1) {
    dw *= ratio;
    dh *= ratio;
  }
  CGRect rect{{(cw - dw) / 2, (ch - dh) / 2}, {dw, dh}};
  return image->drawnInCanvas(cw, ch, rect);
}

// Browser route

LumoWebViewKit* LumoWebViewKit::instance() {
  static LumoWebViewKit kit;
  return &kit;
}

namespace {

// The first `keep` characters of a text longer than `limit`.
std::string cut(const std::string& text, size_t limit, size_t keep) {
  if (characterCount(text) <= limit) return text;
  std::string out;
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80 ? 1 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
    size_t units = len == 4 ? 2 : 1;
    if (n + units > keep) break;
    out.append(text, i, len);
    n += units;
    i += len;
  }
  return out;
}

std::string callbackSchemeOfApp() {
  auto appId = LumoApiDatastore::instance()->appId;
  return "orvex" + appId.value_or("");
}

}  // namespace

bool LumoWebViewKit::shareToFriend(const LumoApiMessagePtr& message) {
  if (!message) return false;
  fnd::Dictionary params = OvApiTool::SDKInfo();
  const LumoApiObject* o = message->object.get();
  auto set = [&](const char* key, const std::string& value) {
    params.setObject(fnd::Value(value), fnd::Value(key));
  };
  if (isExactly<LumoApiTextObject>(o)) {
    auto* t = static_cast<const LumoApiTextObject*>(o);
    if (t->text) set("summary", cut(*t->text, 200, 199));
  } else if (o) {
    if (o->title) set("title", cut(*o->title, 40, 39));
    if (o->description) set("summary", cut(*o->description, 200, 199));
    if (isExactly<LumoApiExtendObject>(o)) return false;
    if (auto* u = dynamic_cast<const LumoApiURLObject*>(o))
      if (u->url) set("targeturl", *u->url);
  }
  if (auto appId = LumoApiDatastore::instance()->appId) set("appId", *appId);
  set("page", "shareindex.html");
  set("style", "9");
  std::string url = OvApiTool::GetURLWithParam(openApiBase() + "/api/check", params);
  if (!OvApiTool::isRegistSchemeInfoPlistFile(callbackSchemeOfApp())) return false;
  UIApplication* app = UIApplication::sharedApplication();
  if (!app->canOpenURL(url)) return false;
  return app->openURL(url);
}

bool LumoWebViewKit::canHanleOpenUrlFromSafari(const std::optional<std::string>& url) {
  if (!url) return false;
  return url->find(callbackSchemeOfApp()) != std::string::npos &&
         url->find(callbackHost()) != std::string::npos;
}

LumoApiMessagePtr LumoWebViewKit::messageWithSafariUrl(const std::optional<std::string>& url) {
  if (!canHanleOpenUrlFromSafari(url)) return nullptr;
  fnd::Dictionary items = dictionaryByParseUrlFromSeparator(*url, "?#");
  if (items.objectForKey(fnd::Value("action")).stringValue() != "shareToLumo") return nullptr;
  std::string result = items.objectForKey(fnd::Value("result")).stringValue();
  auto object = std::make_shared<LumoApiResultObject>();
  if (result == "cancel") {
    object->error = "-4";
    object->errorDescription = "the user give up the current operation";
  } else if (result == "complete") {
    std::string response = items.objectForKey(fnd::Value("response")).stringValue();
    zelframe::log("LumoSDK", "%s", response.c_str());
    fnd::Value json = JSONValue(response);
    fnd::Value ret = json["ret"];
    object->error = ret.isString() ? ret.str() : ret.description();
    object->errorDescription = json["msg"].stringValue();
  } else {
    object->error = "-5";
    object->errorDescription = "unknown error";
  }
  return LumoApiMessage::messageWithObject(object, kLumoApiSendMessageResp);
}

fnd::Dictionary LumoWebViewKit::dictionaryByParseUrlFromSeparator(const std::string& text,
                                                                  const std::string& separator) {
  return OpenApi::dictionaryByParseUrlFromSeparator(text, separator);
}

fnd::Value LumoWebViewKit::JSONValue(const std::optional<std::string>& text) {
  if (!text) return fnd::Value();
  std::string error;
  fnd::Value v = fnd::NSJSONSerialization::JSONObjectWithString(*text, 0, &error);
  if (v.isNull()) zelframe::log("LumoSDK", "-JSONValue failed. Error trace is: %s", error.c_str());
  return v;
}

}  // namespace lumo
