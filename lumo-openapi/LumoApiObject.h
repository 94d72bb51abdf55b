// What a share to the Lumo app carries: the share objects (one family under
// LumoApiObject), the message that wraps one with its type, the archive
// record of each object kind (LumoApiObjectCoderImpl) and the advertisement
// item the Lumo app leaves on a pasteboard. The archived class names and
// coding keys are read by the Lumo app by name.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/Value.h"

namespace lumo {

class LumoApiTask;

class LumoApiObject {
 public:
  virtual ~LumoApiObject() = default;
  std::optional<std::string> title;
  std::optional<std::string> description;
  uint64_t cflag = 0;  // control flags; the share URL carries them
};
using LumoApiObjectPtr = std::shared_ptr<LumoApiObject>;

class LumoApiTextObject : public LumoApiObject {
 public:
  std::optional<std::string> text;
  static std::shared_ptr<LumoApiTextObject> objectWithText(const std::optional<std::string>& text);
};

class LumoApiExtendObject : public LumoApiObject {
 public:
  std::optional<fnd::Bytes> data;
  std::optional<fnd::Bytes> previewImageData;
  static std::shared_ptr<LumoApiExtendObject> objectWithData(
      const std::optional<fnd::Bytes>& data, const std::optional<fnd::Bytes>& previewImageData,
      const std::optional<std::string>& title, const std::optional<std::string>& description);
};

class LumoApiImageObject : public LumoApiExtendObject {
 public:
  static std::shared_ptr<LumoApiImageObject> objectWithData(const std::optional<fnd::Bytes>& data,
                                                            const std::optional<fnd::Bytes>& previewImageData,
                                                            const std::optional<std::string>& title,
                                                            const std::optional<std::string>& description);
};

class LumoApiResultObject : public LumoApiObject {
 public:
  std::optional<std::string> error;
  std::optional<std::string> errorDescription;
  std::optional<std::string> extendInfo;
};

// Content types of a URL object.
enum LumoApiURLTargetType { kLumoApiURLTargetTypeNotSpecified = 0, kAudio = 1, kVideo = 2, kNews = 3 };

class LumoApiURLObject : public LumoApiObject {
 public:
  std::optional<std::string> url;  // absolute text
  std::optional<fnd::Bytes> previewImageData;
  int targetContentType = 0;
  std::optional<std::string> previewImageURL;

  static std::shared_ptr<LumoApiURLObject> objectWithURL(const std::optional<std::string>& url);
  static std::shared_ptr<LumoApiURLObject> objectWithURL(const std::optional<std::string>& url,
                                                         const std::optional<std::string>& title,
                                                         const std::optional<std::string>& description,
                                                         const std::optional<fnd::Bytes>& previewImageData,
                                                         int targetContentType);
  static std::shared_ptr<LumoApiURLObject> objectWithURLPreviewImageURL(
      const std::optional<std::string>& url, const std::optional<std::string>& title,
      const std::optional<std::string>& description, const std::optional<std::string>& previewImageURL,
      int targetContentType);

  // Fills the members common to every URL kind.
  void fill(const std::optional<std::string>& u, const std::optional<std::string>& t,
            const std::optional<std::string>& d, int type);
};

// The URL kinds with a content type of their own.
template <class Self, int Type>
class LumoApiTypedURLObject : public LumoApiURLObject {
 public:
  static std::shared_ptr<Self> objectWithURL(const std::optional<std::string>& url,
                                             const std::optional<std::string>& title,
                                             const std::optional<std::string>& description,
                                             const std::optional<fnd::Bytes>& previewImageData) {
    auto o = std::make_shared<Self>();
    o->fill(url, title, description, Type);
    o->previewImageData = previewImageData;
    return o;
  }
  static std::shared_ptr<Self> objectWithURLPreviewImageURL(
      const std::optional<std::string>& url, const std::optional<std::string>& title,
      const std::optional<std::string>& description, const std::optional<std::string>& previewImageURL) {
    auto o = std::make_shared<Self>();
    o->fill(url, title, description, Type);
    o->previewImageURL = previewImageURL;
    return o;
  }
};

class LumoApiAudioObject : public LumoApiTypedURLObject<LumoApiAudioObject, kAudio> {
 public:
  std::optional<std::string> flashURL;
};
class LumoApiVideoObject : public LumoApiTypedURLObject<LumoApiVideoObject, kVideo> {
 public:
  std::optional<std::string> flashURL;
};
class LumoApiNewsObject : public LumoApiTypedURLObject<LumoApiNewsObject, kNews> {};

class LumoApiCommonContentObject : public LumoApiObject {
 public:
  unsigned layoutType = 0;
  std::optional<fnd::Bytes> previewImageData;
  std::optional<std::vector<std::string>> textArray;
  std::optional<std::vector<fnd::Bytes>> pictureDataArray;

  static std::shared_ptr<LumoApiCommonContentObject> objectWithLayoutType(
      unsigned layoutType, const std::optional<std::vector<std::string>>& textArray,
      const std::optional<std::vector<fnd::Bytes>>& pictureArray,
      const std::optional<fnd::Bytes>& previewImageData);
  // Null when neither list is present or a member is of another kind.
  static std::shared_ptr<LumoApiCommonContentObject> objectWithDictionary(const fnd::Value& dict);
  fnd::Dictionary toDictionary() const;
};

// A business chat with one account.
class LumoApiZRCObject : public LumoApiObject {
 public:
  std::optional<std::string> uin;
  static std::shared_ptr<LumoApiZRCObject> objectWithUin(const std::optional<std::string>& uin);
};

// The archive record of one share object (keyed by the object's kind).
class LumoApiObjectCoderImpl : public fnd::NSCoding {
 public:
  explicit LumoApiObjectCoderImpl(LumoApiObjectPtr o = nullptr) : obj(std::move(o)) {}
  LumoApiObjectPtr obj;
  std::string className() const override { return "LumoApiObjectCoderImpl"; }
  void encodeWithCoder(fnd::NSKeyedArchiver& coder) const override;
  static std::shared_ptr<LumoApiObjectCoderImpl> decode(fnd::NSKeyedUnarchiver& coder);
};

// Message types (see the share API).
enum LumoApiMessageType : unsigned {
  kLumoApiShowMessageReq = 1,
  kLumoApiShowMessageResp = 2,
  kLumoApiGetMessageReq = 3,
  kLumoApiGetMessageResp = 4,
  kLumoApiSendMessage = 5,
  kLumoApiSendMessageResp = 6,
};

class LumoApiMessage : public fnd::NSCoding {
 public:
  LumoApiObjectPtr object;
  unsigned type = 0;

  static std::shared_ptr<LumoApiMessage> messageWithObject(LumoApiObjectPtr object,
                                                           unsigned type = kLumoApiSendMessage);
  std::string className() const override { return "LumoApiMessage"; }
  void encodeWithCoder(fnd::NSKeyedArchiver& coder) const override;
  static std::shared_ptr<LumoApiMessage> decode(fnd::NSKeyedUnarchiver& coder);

  // The preview task attached to the message (not owned).
  void setAssociatedTask(const LumoApiTask* task) { m_task = task; }
  bool isAssociatedWithTask() const { return m_task != nullptr; }

 private:
  const LumoApiTask* m_task = nullptr;
};
using LumoApiMessagePtr = std::shared_ptr<LumoApiMessage>;

class LumoApiAdItem : public fnd::NSCoding {
 public:
  std::optional<std::string> title, description, target;
  std::optional<fnd::Bytes> imageData;
  std::string className() const override { return "LumoApiAdItem"; }
  void encodeWithCoder(fnd::NSKeyedArchiver& coder) const override;
  static std::shared_ptr<LumoApiAdItem> decode(fnd::NSKeyedUnarchiver& coder);
};

// Lets unarchivers make the message, coder and ad-item classes.
void registerShareObjectCoding();

// Whether the object is of exactly that class (no subclass).
template <class T>
bool isExactly(const LumoApiObject* o) {
  return o && typeid(*o) == typeid(T);
}

// The length of a text as the platform counts characters (UTF-16 units).
size_t characterCount(const std::string& utf8);

}  // namespace lumo
