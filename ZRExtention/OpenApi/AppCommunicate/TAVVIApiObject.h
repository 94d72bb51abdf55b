// What the game and the Tavvi app exchange over the link: requests and
// responses, the media message of a share and its seven kinds of media
// object. Plain values; the command record checks the limits when it
// writes them.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

class UIImage;

namespace tavvi {

using Text = std::optional<std::string>;
using Data = std::optional<fnd::Bytes>;

class TAVVIMediaObject {
 public:
  virtual ~TAVVIMediaObject() = default;
  virtual unsigned typeCode() const = 0;
};

class TAVVIImageObject : public TAVVIMediaObject {
 public:
  Data imageData;
  Text imageUrl;
  unsigned typeCode() const override { return 2; }
  static std::shared_ptr<TAVVIImageObject> object() { return std::make_shared<TAVVIImageObject>(); }
};
class TAVVIMusicObject : public TAVVIMediaObject {
 public:
  Text musicUrl, musicLowBandUrl, musicDataUrl, musicLowBandDataUrl;
  unsigned typeCode() const override { return 3; }
  static std::shared_ptr<TAVVIMusicObject> object() { return std::make_shared<TAVVIMusicObject>(); }
};
class TAVVIVideoObject : public TAVVIMediaObject {
 public:
  Text videoUrl, videoLowBandUrl;
  unsigned typeCode() const override { return 4; }
  static std::shared_ptr<TAVVIVideoObject> object() { return std::make_shared<TAVVIVideoObject>(); }
};
class TAVVIWebpageObject : public TAVVIMediaObject {
 public:
  Text webpageUrl;
  unsigned typeCode() const override { return 5; }
  static std::shared_ptr<TAVVIWebpageObject> object() { return std::make_shared<TAVVIWebpageObject>(); }
};
class TAVVIFileObject : public TAVVIMediaObject {
 public:
  Text fileExtension;
  Data fileData;
  unsigned typeCode() const override { return 6; }
  static std::shared_ptr<TAVVIFileObject> object() { return std::make_shared<TAVVIFileObject>(); }
};
class TAVVIAppExtendObject : public TAVVIMediaObject {
 public:
  Text extInfo, url;
  Data fileData;
  unsigned typeCode() const override { return 7; }
  static std::shared_ptr<TAVVIAppExtendObject> object() { return std::make_shared<TAVVIAppExtendObject>(); }
};
class TAVVIEmoticonObject : public TAVVIMediaObject {
 public:
  Data emoticonData;
  unsigned typeCode() const override { return 8; }
  static std::shared_ptr<TAVVIEmoticonObject> object() { return std::make_shared<TAVVIEmoticonObject>(); }
};

class TAVVIMediaMessage {
 public:
  Text title, description, mediaTagName, messageExt, messageAction;
  Data thumbData;
  std::shared_ptr<TAVVIMediaObject> mediaObject;
  static std::shared_ptr<TAVVIMediaMessage> message() { return std::make_shared<TAVVIMediaMessage>(); }
  // The image as JPEG of quality 0.6; no image leaves the thumbnail.
  void setThumbImage(const std::shared_ptr<UIImage>& image);
};
using MediaMessagePtr = std::shared_ptr<TAVVIMediaMessage>;

class BaseReq {
 public:
  virtual ~BaseReq() = default;
  int type = 0;
  Text openID;
};
class BaseResp {
 public:
  virtual ~BaseResp() = default;
  int errCode = 0;  // 0 success, -1 no code, -4 denied, else the peer's
  Text errStr;
  int type = 0;
};

class SendMessageToTAVVIReq : public BaseReq {
 public:
  Text text;
  MediaMessagePtr message;
  bool bText = false;
  int scene = 0;
};
class SendMessageToTAVVIResp : public BaseResp {
 public:
  Text lang, country;
};
class SendAuthReq : public BaseReq {
 public:
  Text scope, state;
};
class SendAuthResp : public BaseResp {
 public:
  Text code, state, lang, country;
};
class GetMessageFromTAVVIReq : public BaseReq {
 public:
  Text lang, country;
};
class GetMessageFromTAVVIResp : public BaseResp {
 public:
  Text text;
  MediaMessagePtr message;
  bool bText = false;
};
class ShowMessageFromTAVVIReq : public BaseReq {
 public:
  MediaMessagePtr message;
  Text country, lang;
};
class ShowMessageFromTAVVIResp : public BaseResp {};
class LaunchFromTAVVIReq : public BaseReq {
 public:
  Text lang, country;
  MediaMessagePtr message;
};

}  // namespace tavvi
