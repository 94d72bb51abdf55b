#include "SDK/TAVVIApi.h"

#include "SDK/ZRApiRegister.h"
#include "base/system/zelSettings.h"
#include "ZRExtention/OpenApi/AppCommunicate/AppCommunicate.h"
#include "ZRExtention/OpenApi/AppCommunicate/TavviApiUtil.h"
#include "compat/foundation/Text.h"
#include "compat/uikit/UIApplication.h"

namespace tavvi {

namespace {

struct LinkState {
  std::string appId;
  Text account;  // of the last record the Tavvi app wrote
};
LinkState& state() {
  static LinkState s;
  return s;
}

bool open(const std::optional<std::string>& url) {
  return url && UIApplication::sharedApplication()->openURL(*url);
}

std::string escapeArgument(const std::string& text) {
  return fnd::percentEscape(text, "!*'();:@&=+$,/?%#[]");
}

Text param(const fnd::Dictionary& d, const char* key) {
  const fnd::Value* v = d.find(fnd::Value(key));
  if (!v) return std::nullopt;
  return v->str();
}

std::optional<std::string> pack(AppCommunicateData& record, bool ok, const char* path) {
  if (!ok) return std::nullopt;
  LinkState& s = state();
  if (!AppCommunicate::setAppCommunicateData(&record, s.appId)) return std::nullopt;
  s.account.reset();
  return TavviApiUtil::getTavviUrl(s.appId, path);
}

}  // namespace

bool TAVVIApi::registerApp(const std::string& appId, const std::optional<std::string>& description) {
  if (appId.empty()) return false;
  state().appId = appId;
  return ZRApiRegister::registerApp(appId, description);
}

const std::string& TAVVIApi::registeredAppId() { return state().appId; }

bool TAVVIApi::isTAVVIAppInstalled() {
  auto url = TavviApiUtil::getTavviUrl(state().appId);
  return url && UIApplication::sharedApplication()->canOpenURL(*url);
}

bool TAVVIApi::isTAVVIAppSupportApi() { return TavviApiUtil::isTAVVIAppSupportApi(); }

std::string TAVVIApi::getTAVVIAppInstallUrl() {
  return zelframe::Settings::get("tavvi.install_url", "https://www.tavvi.com/download");
}

std::string TAVVIApi::getApiVersion() { return kTavviSdkVersion; }

bool TAVVIApi::openTAVVIApp() {
  state().account.reset();
  return open(TavviApiUtil::getTavviUrl(state().appId));
}

std::optional<std::string> TAVVIApi::packReq(const BaseReq* req) {
  if (!req) return std::nullopt;
  AppCommunicateData record;
  record.conversationAccount = state().account;
  bool ok = record.ReqToData(req);
  return pack(record, ok, "sendreq/?");
}

std::optional<std::string> TAVVIApi::packResp(const BaseResp* resp) {
  if (!resp) return std::nullopt;
  AppCommunicateData record;
  record.conversationAccount = state().account;
  record.returnFromApp = true;
  record.result = resp->errCode;
  bool ok = record.RespToData(resp);
  return pack(record, ok, "sendresp/?");
}

bool TAVVIApi::sendReq(const BaseReq* req) { return req && open(packReq(req)); }
bool TAVVIApi::sendResp(const BaseResp* resp) { return resp && open(packResp(resp)); }

bool TAVVIApi::safeSendReq(const BaseReq* req) {
  auto* a = dynamic_cast<const SendAuthReq*>(req);
  return a && auth(a);
}

bool TAVVIApi::auth(const SendAuthReq* req) {
  if (!req) return false;
  std::optional<std::string> url;
  if (TavviApiUtil::isiOS7plus()) {
    if (!req->scope || req->scope->empty()) return false;
    std::string text =
        "auth/?scope=" + escapeArgument(*req->scope) + "&state=" + escapeArgument(req->state.value_or(""));
    state().account.reset();
    url = TavviApiUtil::getTavviUrl(state().appId, text);
  } else {
    url = packReq(req);
  }
  return open(url);
}

fnd::Dictionary TAVVIApi::parseURLParams(const std::string& query) {
  fnd::Dictionary d;
  size_t from = 0;
  while (from <= query.size()) {
    size_t amp = query.find('&', from);
    std::string piece = query.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
    size_t eq = piece.find('=');
    if (eq != std::string::npos) {
      std::string value = piece.substr(eq + 1);
      value = value.substr(0, value.find('='));
      d.setObject(fnd::Value(value), fnd::Value(piece.substr(0, eq)));
    }
    if (amp == std::string::npos) break;
    from = amp + 1;
  }
  return d;
}

bool TAVVIApi::handleAuthOpenUrl(const std::string& url, TAVVIApiDelegate* delegate) {
  const std::string& id = state().appId;
  if (id.empty()) return false;
  std::string prefix = id + "://oauth";
  if (url.compare(0, prefix.size(), prefix) != 0) return false;
  size_t mark = url.find('?');
  std::string query = mark == std::string::npos ? std::string() : url.substr(mark + 1);
  query = query.substr(0, query.find('#'));
  fnd::Dictionary q = parseURLParams(query);
  SendAuthResp resp;
  Text code = param(q, "code");
  if (!code) {
    resp.errCode = -1;
  } else if (*code == "authdeny") {
    resp.errCode = -4;
  } else {
    resp.code = code;
  }
  resp.errStr = param(q, "reason");
  resp.state = param(q, "state");
  resp.lang = param(q, "lang");
  resp.country = param(q, "country");
  if (delegate) delegate->onResp(resp);
  return true;
}

bool TAVVIApi::handleOpenURL(const std::string& url, TAVVIApiDelegate* delegate) {
  if (!delegate) return false;
  if (handleAuthOpenUrl(url, delegate)) return true;
  const std::string& id = state().appId;
  if (!TavviApiUtil::isAppOpenUrl(url, id)) return false;
  auto record = AppCommunicate::appCommunicateDataForAppID(id);
  if (!record) return false;
  state().account = record->conversationAccount;
  switch (record->command) {
    case kCmdMediaMessage:
    case kCmdGetMessageReq:
    case kCmdLaunchReq: {
      auto req = record->DataToReq();
      bool fits =
          req &&
          ((record->command == kCmdMediaMessage && dynamic_cast<ShowMessageFromTAVVIReq*>(req.get())) ||
           (record->command == kCmdGetMessageReq && dynamic_cast<GetMessageFromTAVVIReq*>(req.get())) ||
           (record->command == kCmdLaunchReq && dynamic_cast<LaunchFromTAVVIReq*>(req.get())));
      if (!fits) return false;
      delegate->onReq(*req);
      return true;
    }
    case kCmdSendMessageRespLang:
    case kCmdSendMessageResp:
    case kCmdAuthResp: {
      auto resp = record->DataToResp();
      bool fits = resp && (record->command == kCmdAuthResp
                               ? dynamic_cast<SendAuthResp*>(resp.get()) != nullptr
                               : dynamic_cast<SendMessageToTAVVIResp*>(resp.get()) != nullptr);
      if (!fits) return false;
      delegate->onResp(*resp);
      return true;
    }
    default: return true;
  }
}

void TAVVIApi::resetForTesting() { state() = LinkState(); }

}  // namespace tavvi
