#include "lumo-openapi/LumoApi.h"

#include "compat/foundation/NSBundle.h"
#include "compat/foundation/Paths.h"
#include "lumo-openapi/LumoApiLog.h"
#include "lumo-openapi/LumoApiMessageUtil.h"
#include "lumo-openapi/LumoPasteboard.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/LumoWebViewKit.h"

namespace lumo {

namespace {

std::function<void(int)>& lateHandler() {
  static std::function<void(int)> handler;
  return handler;
}

std::vector<std::string> iconNames(const fnd::Value& v) {
  std::vector<std::string> names;
  if (v.isArray()) {
    for (const fnd::Value& n : v.arr())
      if (n.isString() && !n.str().empty()) names.push_back(n.str());
  } else if (v.isString() && !v.str().empty()) {
    names.push_back(v.str());
  }
  return names;
}

std::optional<fnd::Bytes> bundleFile(const std::string& name, const std::string& type) {
  std::string path = fnd::NSBundle::mainBundle()->pathForResource(name, type);
  if (path.empty()) return std::nullopt;
  auto bytes = fnd::readFile(path);
  if (!bytes || bytes->empty()) return std::nullopt;
  return bytes;
}

std::optional<std::string> infoText(const char* key) {
  fnd::NSBundle* b = fnd::NSBundle::mainBundle();
  fnd::Value v = b->objectForInfoDictionaryKey(key);
  if (!v.isString()) v = b->infoDictionary()[key];
  if (!v.isString()) return std::nullopt;
  return v.str();
}

bool canOpenScheme(const char* url) { return LumoOpenApiUtility::canOpenURL(std::string(url)); }

}  // namespace

// Requests and responses

std::shared_ptr<GetMessageFromLumoReq> GetMessageFromLumoReq::req() {
  return std::make_shared<GetMessageFromLumoReq>();
}

std::shared_ptr<SendMessageToLumoReq> SendMessageToLumoReq::reqWithContent(LumoApiObjectPtr content) {
  auto r = std::make_shared<SendMessageToLumoReq>();
  r->type = 1;
  r->message = std::move(content);
  return r;
}

std::shared_ptr<ShowMessageFromLumoReq> ShowMessageFromLumoReq::reqWithContent(LumoApiObjectPtr content) {
  auto r = std::make_shared<ShowMessageFromLumoReq>();
  r->type = 2;
  r->message = std::move(content);
  return r;
}

std::shared_ptr<ShowMessageFromLumoResp> ShowMessageFromLumoResp::respWithResult(
    const std::optional<std::string>& result, const std::optional<std::string>& errorDescription) {
  auto r = std::make_shared<ShowMessageFromLumoResp>();
  r->result = result;
  r->errorDescription = errorDescription;
  return r;
}

std::shared_ptr<GetMessageFromLumoResp> GetMessageFromLumoResp::respWithContent(LumoApiObjectPtr content) {
  auto r = std::make_shared<GetMessageFromLumoResp>();
  r->type = 1;
  r->message = std::move(content);
  return r;
}

std::shared_ptr<SendMessageToLumoResp> SendMessageToLumoResp::respWithResult(
    const std::optional<std::string>& result, const std::optional<std::string>& errorDescription,
    const std::optional<std::string>& extendInfo) {
  auto r = std::make_shared<SendMessageToLumoResp>();
  r->type = 2;
  r->result = result;
  r->errorDescription = errorDescription;
  r->extendInfo = extendInfo;
  return r;
}

// LumoApi

void LumoApi::registerLumoConnectAppId(const std::optional<std::string>& appId) {
  LumoApiDatastore::instance()->appId = appId;
}
void LumoApi::registerLumoConnectOpenId(const std::optional<std::string>& openId) {
  LumoApiDatastore::instance()->openId = openId;
}
void LumoApi::registerLumoUin(const std::optional<std::string>& uin) {
  LumoApiDatastore::instance()->uin = uin;
}

void LumoApi::registerPluginWithId(const std::string& scheme) {
  fnd::NSBundle* bundle = fnd::NSBundle::mainBundle();
  auto m = std::make_shared<LumoPluginMetadata>();
  m->scheme = scheme;
  m->bundleIdentifier = bundle->bundleIdentifier();
  m->version = infoText("CFBundleVersion");
  m->displayName = infoText("CFBundleDisplayName");
  LumoApiDatastore::instance()->appName = m->displayName;

  std::vector<std::string> names;
  const char* const keys[] = {"CFBundleIconFiles", "Icon files", "CFBundleIconFile", "Icon file"};
  for (int localised = 1; localised >= 0 && names.empty(); --localised)
    for (const char* key : keys) {
      names = iconNames(localised ? bundle->objectForInfoDictionaryKey(key) : bundle->infoDictionary()[key]);
      if (!names.empty()) break;
    }
  for (const std::string& name : names) {
    if (m->iconFiles.count() >= 2) break;
    size_t dot = name.find('.');
    if (dot == std::string::npos) continue;
    size_t second = name.find('.', dot + 1);
    std::string type =
        name.substr(dot + 1, second == std::string::npos ? std::string::npos : second - dot - 1);
    if (auto bytes = bundleFile(name.substr(0, dot), type))
      m->iconFiles.setObject(fnd::Value::data(*bytes), fnd::Value(name));
  }
  if (m->iconFiles.empty())
    if (auto bytes = bundleFile("icon", "png"))
      m->iconFiles.setObject(fnd::Value::data(*bytes), fnd::Value("icon.png"));
  LumoApiDatastore::instance()->registerWithMetadata(m);
  LumoApiDatastore::instance()->scheme = scheme;
}

bool LumoApi::checkLumoApiURLMessage(const LumoApiMessagePtr& message) {
  if (!message) return false;
  auto* o = dynamic_cast<const LumoApiURLObject*>(message->object.get());
  if (!message->object) {
    LUMO_API_LOG("param error: object is nil");
    return false;
  }
  const LumoApiObject& base = *message->object;
  if (base.title && characterCount(*base.title) > kLumoApiTitleMax) {
    LUMO_API_LOG("param error: title is too long");
    return false;
  }
  if (base.description && characterCount(*base.description) > kLumoApiDescriptionMax) {
    LUMO_API_LOG("param error: description is too long");
    return false;
  }
  if (o && o->previewImageData && o->previewImageData->size() > kLumoApiPreviewMax) {
    LUMO_API_LOG("param error: preview image data is too big");
    return false;
  }
  if (!base.title || base.title->empty()) {
    LUMO_API_LOG("param error: title is nil");
    return false;
  }
  if (!o || !o->url || o->url->empty()) {
    LUMO_API_LOG("param error: url is nil");
    return false;
  }
  if (characterCount(*o->url) > kLumoApiURLMax) {
    LUMO_API_LOG("param error: url is too long");
    return false;
  }
  return true;
}

int LumoApi::sendMessage(const LumoApiMessagePtr& message) {
  LumoApiObject* o = message ? message->object.get() : nullptr;
  if (isExactly<LumoApiZRCObject>(o)) {
    auto url = LumoApiMessageUtil::URLWithMessage(message);
    if (LumoOpenApiUtility::openURL(url) == 0) return kLumoApiSendOk;
    // Neither the chat nor the store page opening is a failure, not a send.
    if (LumoOpenApiUtility::openURL(getLumoInstallURL()) != 0) return kLumoApiSendOpenFailed;
    return kLumoApiSendOk;
  }
  bool isURL = dynamic_cast<LumoApiURLObject*>(o) != nullptr;
  int missing = !isLumoInstalled()    ? kLumoApiSendNotInstalled
                : !isLumoSupportApi() ? kLumoApiSendNotSupported
                                      : 0;
  if (missing) return isURL ? (LumoWebViewKit::instance()->shareToFriend(message) ? 1 : 0) : missing;
  if (!LumoApiDatastore::instance()->scheme) return kLumoApiSendNoScheme;
  unsigned type = message->type;
  if (type != kLumoApiShowMessageResp && type != kLumoApiGetMessageResp && type != kLumoApiSendMessage) {
    LUMO_API_LOG("parame error: illegal message type");
    return kLumoApiSendBadType;
  }
  if (!o) {
    LUMO_API_LOG("param error: nil object");
    return kLumoApiSendNoObject;
  }
  bool accepted = isExactly<LumoApiTextObject>(o) || isExactly<LumoApiExtendObject>(o) ||
                  isExactly<LumoApiImageObject>(o) || isURL || dynamic_cast<LumoApiCommonContentObject*>(o);
  if (!accepted) {
    LUMO_API_LOG("param error: illegal object type");
    return kLumoApiSendBadObject;
  }
  if (auto* u = dynamic_cast<LumoApiURLObject*>(o)) {
    if (!checkLumoApiURLMessage(message)) return kLumoApiSendBadObject;
    if (!message->isAssociatedWithTask() && u->previewImageURL && !u->previewImageURL->empty() &&
        !u->previewImageData) {
      std::make_shared<LumoApiTaskDownloadURLObjectPreviewData>(message)->postOnMainThread();
      return kLumoApiSendPreviewPending;
    }
  }
  LumoApiMessageAndUrlConverter::setObjectBeingSent(message->object);
  auto url = LumoApiMessageUtil::URLWithMessage(message);
  LumoApiMessageAndUrlConverter::setObjectBeingSent(nullptr);
  if (!url) {
    LUMO_API_LOG("param error: illegal object param");
    return kLumoApiSendBadObject;
  }
  return LumoOpenApiUtility::openURL(url) == 0 ? kLumoApiSendOk : kLumoApiSendOpenFailed;
}

LumoApiMessagePtr LumoApi::handleOpenURL(const std::optional<std::string>& url) {
  return LumoApiMessageUtil::messageWithURL(url);
}

std::optional<std::vector<std::shared_ptr<LumoApiAdItem>>> LumoApi::getAdItemArray() {
  return LumoApiDatastore::instance()->getAdItemArray();
}

bool LumoApi::isLumoInstalled() { return canOpenScheme("mlumo://"); }
bool LumoApi::isLumoSupportApi() { return canOpenScheme("mlumoapi://"); }
bool LumoApi::isLumoSupportApiForZRC() { return canOpenScheme("mlumozrc://"); }
std::string LumoApi::getLumoInstallURL() { return lumoInstallURL(); }

bool LumoApi::openLumoApp() {
  std::string url = "mlumo://sourceScheme=" + LumoApiDatastore::instance()->scheme.value_or("");
  return LumoOpenApiUtility::openURL(url) == 0;
}

void LumoApi::setLateSendResultHandler(std::function<void(int)> handler) {
  lateHandler() = std::move(handler);
}

void LumoApi::noteLateSendResult(int code) {
  if (code != kLumoApiSendOk) LUMO_API_LOG("a share waiting for its preview ended with %d", code);
  if (lateHandler()) lateHandler()(code);
}

// LumoApiInterface

int LumoApiInterface::sendReq(const LumoBaseReq* req) {
  if (!req || req->type != 1) return -1;
  return sendMessageToLumoWithReq(req);
}

int LumoApiInterface::sendMessageToLumoWithReq(const LumoBaseReq* req) {
  if (!req || typeid(*req) != typeid(SendMessageToLumoReq)) return -1;
  auto* send = static_cast<const SendMessageToLumoReq*>(req);
  return SendMessageToLumoRequest(LumoApiMessage::messageWithObject(send->message, kLumoApiSendMessage));
}

int LumoApiInterface::sendResp(const LumoBaseResp* resp) {
  if (!resp) return -1;
  if (resp->type == 0) return sendShowMessageFromLumoResp(resp);
  if (resp->type == 1) return sendGetMessageFromLumoResp(resp);
  return -1;
}

int LumoApiInterface::sendGetMessageFromLumoResp(const LumoBaseResp* resp) {
  if (!resp || typeid(*resp) != typeid(GetMessageFromLumoResp)) return -1;
  auto* get = static_cast<const GetMessageFromLumoResp*>(resp);
  return responseToGetMessageFromLumo(
      LumoApiMessage::messageWithObject(get->message, kLumoApiGetMessageResp));
}

int LumoApiInterface::sendShowMessageFromLumoResp(const LumoBaseResp* resp) {
  if (!resp || typeid(*resp) != typeid(ShowMessageFromLumoResp)) return -1;
  auto result = std::make_shared<LumoApiResultObject>();
  result->error = resp->result;
  result->errorDescription = resp->errorDescription;
  return responseToShowMessageFromLumo(LumoApiMessage::messageWithObject(result, kLumoApiShowMessageResp));
}

void LumoApiInterface::showMessageRequestFromLumo(const LumoApiObjectPtr& object,
                                                  LumoApiInterfaceDelegate* delegate) {
  if (delegate) delegate->onReq(*ShowMessageFromLumoReq::reqWithContent(object));
}

void LumoApiInterface::getMessageRequestFromLumo(LumoApiInterfaceDelegate* delegate) {
  if (delegate) delegate->onReq(*GetMessageFromLumoReq::req());
}

bool LumoApiInterface::responseToSendMessageToLumo(const LumoApiObjectPtr& object,
                                                   LumoApiInterfaceDelegate* delegate) {
  if (!isExactly<LumoApiResultObject>(object.get())) return false;
  auto* r = static_cast<const LumoApiResultObject*>(object.get());
  if (delegate)
    delegate->onResp(*SendMessageToLumoResp::respWithResult(r->error, r->errorDescription, r->extendInfo));
  return true;
}

bool LumoApiInterface::handleOpenURL(const std::optional<std::string>& url,
                                     LumoApiInterfaceDelegate* delegate) {
  LumoApiMessagePtr m = LumoApi::handleOpenURL(url);
  if (!m) return false;
  switch (m->type) {
    case kLumoApiShowMessageReq: showMessageRequestFromLumo(m->object, delegate); return true;
    case kLumoApiShowMessageResp: return responseToShowMessageFromLumo(m) == 0;
    case kLumoApiGetMessageReq: getMessageRequestFromLumo(delegate); return true;
    case kLumoApiGetMessageResp: return responseToGetMessageFromLumo(m) == 0;
    case kLumoApiSendMessage: return SendMessageToLumoRequest(m) == 0;
    case kLumoApiSendMessageResp: return responseToSendMessageToLumo(m->object, delegate);
    default: return false;
  }
}

}  // namespace lumo
