// What the platform SDK calls in clients built elsewhere: VNY reporting,
// the Tavvi link and the Lumo share API (QIV analytics it calls through
// the Lumo SDK's registration point, lumo::setQivServices). Each is a
// registration point the client's own library fills; until one is filled,
// its calls are counted and dropped (one log line per kind of call), and
// the answers are the ones of a client that is switched off. The Lumo
// share API and the Tavvi link are this library's own from the start
// (LumoShareBridge.h, TAVVIInterface.h).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

namespace belvo {

// The calls of the VNY reporting client's class interface.
class VnyReporting {
 public:
  virtual ~VnyReporting() = default;
  virtual bool enableAnalytics(const std::optional<std::string>& userId,
                               const std::optional<std::string>& gatewayIP) = 0;
  virtual bool enableCrashReport(bool on) = 0;
  virtual bool onUserAction(const std::string& name, bool isSucceed, int32_t elapse, int32_t size,
                            const fnd::Dictionary& params) = 0;
  virtual bool onDirectUserAction(const std::string& name, bool isSucceed, int32_t elapse, int32_t size,
                                  const fnd::Dictionary& params) = 0;
  virtual void onLogin(bool isSucceed, int32_t elapse, int32_t size, const fnd::Dictionary& params) = 0;
  virtual void setUserId(const std::string& userId) = 0;
  virtual std::string getSDKVersion() = 0;
};

// The Tavvi app link as the facade asks it.
class TavviLink {
 public:
  virtual ~TavviLink() = default;
  virtual bool registerApp(const std::string& appId) = 0;
  virtual bool isTAVVIAppInstalled() = 0;
  virtual bool isTAVVIAppSupportApi() = 0;
  virtual std::string getApiVersion() = 0;
};

// A message for the Lumo app: a news object (URL, title, description,
// preview) or an image object (data and preview), with its scene flag.
struct LumoShareMessage {
  enum Kind { kNews, kImage };
  Kind kind = kNews;
  int cflag = 0;
  std::optional<std::string> url, title, description;
  std::optional<fnd::Bytes> data, previewImageData;
};

// What the share API hands back from the Lumo app.
class LumoShareReplies {
 public:
  virtual ~LumoShareReplies() = default;
  virtual void onReq(int type) = 0;
  // `isSendMessageResp`: the reply of a sent message; `result` its text.
  virtual void onResp(int type, bool isSendMessageResp, const std::string& result) = 0;
};

// The Lumo share API (the share half of the Lumo open-API SDK).
class LumoShareApi {
 public:
  // What sendReq answers: handed over (or the browser share page opened),
  // the message waits for its preview, or why it was not sent.
  enum SendCode { kSent = 0, kNotInstalled = 1, kNotSupported = 2, kPending = 7, kFailed = -1 };
  virtual ~LumoShareApi() = default;
  virtual bool isLumoInstalled() = 0;
  virtual bool isLumoSupportApi() = 0;
  // SendMessageToLumoReq through sendReq:.
  virtual int sendReq(const LumoShareMessage& message) = 0;
  // handleOpenURL:delegate:; whether the URL was the share API's.
  virtual bool handleOpenURL(const std::string& url, LumoShareReplies* delegate) = 0;
};

// The calls of an unfilled point, counted by name.
class DroppedCalls {
 public:
  void note(const char* client, const char* call);
  std::map<std::string, long> counts() const;

 private:
  mutable std::mutex m_lock;
  std::map<std::string, long> m_counts;
};

// The clients in use; the unfilled ones until set. Setting null puts the
// unfilled one back (for the Lumo share API and the Tavvi link: their
// own, which are the defaults).
VnyReporting& vnyReporting();
void setVnyReporting(std::shared_ptr<VnyReporting> client);
TavviLink& tavviLink();
void setTavviLink(std::shared_ptr<TavviLink> link);
LumoShareApi& lumoShareApi();
void setLumoShareApi(std::shared_ptr<LumoShareApi> api);
// What the unfilled points dropped so far ("VNY onLogin" -> count).
std::map<std::string, long> droppedServiceCalls();

}  // namespace belvo
