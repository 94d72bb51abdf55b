// One command record of the Tavvi link: a property-list dictionary of text
// and data entries that one side writes into its pasteboard slot before it
// opens the other side's URL. Built from a request or response when the
// game sends, turned back into one when a record of the Tavvi app is read.
// Numbers travel as decimal text.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ZRExtention/OpenApi/AppCommunicate/TAVVIApiObject.h"
#include "compat/foundation/Value.h"

namespace tavvi {

enum TavviCommand : uint32_t {
  kCmdMediaMessage = 1010,
  kCmdTextMessage = 1020,
  kCmdAuthRequest = 1030,
  kCmdShowMessageResp = 1070,
  kCmdGetMessageReq = 2000,
  kCmdSendMessageRespLang = 2010,
  kCmdSendMessageResp = 2020,
  kCmdAuthResp = 2030,
  kCmdLaunchReq = 2040,
};

extern const char* const kTavviSdkVersion;  // "1.4.3"

// A media message in flat form, as a show or launch request writes it.
struct TAVVIMediaInternalMessage {
  Text title, description, mediaTagName, extInfo, fileExt, mediaUrl, mediaLowBandUrl, mediaDataUrl,
      mediaLowBandDataUrl, messageExt, messageAction;
  Data thumbData, fileData;
  unsigned objectType = 0;
  static std::shared_ptr<TAVVIMediaInternalMessage> message() {
    return std::make_shared<TAVVIMediaInternalMessage>();
  }
};

struct TAVVIAuthInternal {
  Text scope, state;
};

class AppCommunicateData {
 public:
  AppCommunicateData() = default;
  explicit AppCommunicateData(const fnd::Dictionary& propertList);

  // Replaces the dictionary by the common entries of a new command.
  void initCommonField(uint32_t command);
  bool MakeCommand(uint32_t cmd) {
    initCommonField(cmd);
    return true;
  }
  bool ReqToData(const BaseReq* req, const TAVVIMediaInternalMessage* internal = nullptr);
  bool RespToData(const BaseResp* resp);
  std::shared_ptr<BaseReq> DataToReq() const;
  std::shared_ptr<BaseResp> DataToResp() const;

  bool MakeAuthRequest(const SendAuthReq& req);
  bool MakeAuthResp(const SendAuthResp& resp);
  bool MakeTextMessage(const Text& text);
  bool MakeMediaMessage(const TAVVIMediaMessage* message);
  bool MakeLinkObject(const TAVVIMediaObject* object);
  bool MakeMediaInternalMessage(const TAVVIMediaInternalMessage* message);

  std::optional<TAVVIAuthInternal> authRequest() const;
  Text textMessage() const;
  MediaMessagePtr mediaMessage() const;
  std::shared_ptr<TAVVIMediaInternalMessage> mediaInternalMessage() const;

  // Whether the attachment travels inside the dictionary (system 7 and on).
  static bool attachmentInside();

  uint32_t command = 0;
  std::optional<fnd::Dictionary> propertList;
  Data fileData;
  Text conversationAccount, openID, sdkVer, lang, country;
  bool returnFromApp = false;
  int32_t result = 1;
  int32_t scene = 0;

 private:
  void set(const char* key, const Text& value);
  void setData(const char* key, const Data& value);
  Text text(const char* key) const;
  Data data(const char* key) const;
  void putAttachment(const Data& d);
};

}  // namespace tavvi
