// The share API: registers this app with the Lumo app (on the shared
// registration pasteboard), hands share messages to it by opening a URL
// (large payloads on the large-data pasteboard), and turns the URL by which
// the Lumo app or the browser share page returns into a request or a
// response for a delegate. LumoApi is the low-level entry, LumoApiInterface
// the request/response facade. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lumo-openapi/LumoApiObject.h"

namespace lumo {

// Result codes of LumoApi::sendMessage.
enum LumoApiSendResult {
  kLumoApiSendNotSent = -2,  // a task's message did not go on (late result only)
  kLumoApiSendOpenFailed = -1,
  kLumoApiSendOk = 0,
  kLumoApiSendNotInstalled = 1,
  kLumoApiSendNotSupported = 2,
  kLumoApiSendBadType = 3,
  kLumoApiSendNoObject = 4,
  kLumoApiSendBadObject = 5,
  kLumoApiSendNoScheme = 6,
  kLumoApiSendPreviewPending = 7,
};

class LumoBaseReq {
 public:
  virtual ~LumoBaseReq() = default;
  int type = 0;
};
class GetMessageFromLumoReq : public LumoBaseReq {
 public:
  static std::shared_ptr<GetMessageFromLumoReq> req();
};
class SendMessageToLumoReq : public LumoBaseReq {
 public:
  LumoApiObjectPtr message;
  static std::shared_ptr<SendMessageToLumoReq> reqWithContent(LumoApiObjectPtr content);
};
class ShowMessageFromLumoReq : public LumoBaseReq {
 public:
  LumoApiObjectPtr message;
  static std::shared_ptr<ShowMessageFromLumoReq> reqWithContent(LumoApiObjectPtr content);
};

class LumoBaseResp {
 public:
  virtual ~LumoBaseResp() = default;
  std::optional<std::string> result, errorDescription, extendInfo;
  int type = 0;
};
class ShowMessageFromLumoResp : public LumoBaseResp {
 public:
  static std::shared_ptr<ShowMessageFromLumoResp> respWithResult(
      const std::optional<std::string>& result, const std::optional<std::string>& errorDescription);
};
class GetMessageFromLumoResp : public LumoBaseResp {
 public:
  LumoApiObjectPtr message;
  static std::shared_ptr<GetMessageFromLumoResp> respWithContent(LumoApiObjectPtr content);
};
class SendMessageToLumoResp : public LumoBaseResp {
 public:
  static std::shared_ptr<SendMessageToLumoResp> respWithResult(
      const std::optional<std::string>& result, const std::optional<std::string>& errorDescription,
      const std::optional<std::string>& extendInfo);
};

class LumoApiInterfaceDelegate {
 public:
  virtual ~LumoApiInterfaceDelegate() = default;
  virtual void onReq(const LumoBaseReq& req) = 0;
  virtual void onResp(const LumoBaseResp& resp) = 0;
};

class LumoApi {
 public:
  static void registerLumoConnectAppId(const std::optional<std::string>& appId);
  static void registerLumoConnectOpenId(const std::optional<std::string>& openId);
  static void registerLumoUin(const std::optional<std::string>& uin);
  // The argument is this app's callback scheme.
  static void registerPluginWithId(const std::string& scheme);
  static int sendMessage(const LumoApiMessagePtr& message);
  static bool checkLumoApiURLMessage(const LumoApiMessagePtr& message);
  static LumoApiMessagePtr handleOpenURL(const std::optional<std::string>& url);
  static std::optional<std::vector<std::shared_ptr<LumoApiAdItem>>> getAdItemArray();
  static bool isLumoInstalled();
  static bool isLumoSupportApi();
  static bool isLumoSupportApiForZRC();
  static std::string getLumoInstallURL();
  static bool openLumoApp();

  // Where the outcome of a send that answered 7 goes once the preview task
  // sent it (its sendMessage code) or gave it up (kLumoApiSendNotSent).
  static void setLateSendResultHandler(std::function<void(int code)> handler);
  static void noteLateSendResult(int code);
};

class LumoApiInterface {
 public:
  static int sendReq(const LumoBaseReq* req);
  static int sendMessageToLumoWithReq(const LumoBaseReq* req);
  static int sendResp(const LumoBaseResp* resp);
  static int sendGetMessageFromLumoResp(const LumoBaseResp* resp);
  static int sendShowMessageFromLumoResp(const LumoBaseResp* resp);
  static int SendMessageToLumoRequest(const LumoApiMessagePtr& m) { return LumoApi::sendMessage(m); }
  static int responseToGetMessageFromLumo(const LumoApiMessagePtr& m) { return LumoApi::sendMessage(m); }
  static int responseToShowMessageFromLumo(const LumoApiMessagePtr& m) { return LumoApi::sendMessage(m); }
  static bool handleOpenURL(const std::optional<std::string>& url, LumoApiInterfaceDelegate* delegate);
  static void showMessageRequestFromLumo(const LumoApiObjectPtr& object, LumoApiInterfaceDelegate* delegate);
  static void getMessageRequestFromLumo(LumoApiInterfaceDelegate* delegate);
  static bool responseToSendMessageToLumo(const LumoApiObjectPtr& object, LumoApiInterfaceDelegate* delegate);
  static bool isLumoInstalled() { return LumoApi::isLumoInstalled(); }
  static bool isLumoSupportApi() { return LumoApi::isLumoSupportApi(); }
  static bool openLumo() { return LumoApi::openLumoApp(); }
  static std::string getLumoInstallUrl() { return LumoApi::getLumoInstallURL(); }
};

}  // namespace lumo
