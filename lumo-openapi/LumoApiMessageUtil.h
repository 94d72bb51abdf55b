// The wire between this app and the Lumo app: a share message becomes a
// URL that the system opens (small fields in the query as Base64, large
// payloads on the large-data pasteboard), and the Lumo app's callback URL
// becomes a message again. Query values are written without percent
// escapes; receivers look items up by key.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "compat/foundation/Value.h"
#include "lumo-openapi/LumoApiObject.h"

namespace lumo {

// Base64 with "+" and "/", "=" padding, no line breaks; `outLength` gets
// the number of characters.
std::string base64_encode(const uint8_t* data, size_t length, size_t* outLength = nullptr);
// Characters outside the alphabet are skipped; none unless the mapped
// characters ("=" counts as 0) are a non-zero multiple of four.
std::optional<fnd::Bytes> base64_decode(const char* text, size_t length);

class LumoOpenApiUtility {
 public:
  static std::optional<std::string> base64EncodedStringWithData(const fnd::Bytes& data);
  static std::optional<std::string> base64EncodedStringWithUTF8String(const std::optional<std::string>& text);
  static std::optional<fnd::Bytes> dataWithBase64EncodedString(const std::string& text);
  // None when the text is not Base64 or its bytes are no UTF-8.
  static std::optional<std::string> UTF8StringWithBase64String(const std::string& text);
  static bool canOpenURL(const std::optional<std::string>& url);
  // 0 when opened, -1 when not (logged when nothing answers the URL).
  static int openURL(const std::optional<std::string>& url);
};

class LumoApiURLEncoder {
 public:
  // scheme://host path ? key=value&...; none without a scheme.
  static std::optional<std::string> urlWithScheme(const std::optional<std::string>& scheme,
                                                  const std::optional<std::string>& host,
                                                  const std::optional<std::string>& path,
                                                  const fnd::Dictionary& queryItem);
};

class LumoApiURLDecoder {
 public:
  // None for no URL (or a text that is no URL).
  static std::shared_ptr<LumoApiURLDecoder> decoderWithUrl(const std::optional<std::string>& url);
  std::string scheme, host, path;
  fnd::Dictionary queryItem;  // key -> text, nothing percent-decoded
};

class LumoApiMessageAndUrlConverter {
 public:
  static std::optional<std::string> urlWithMessage(const LumoApiMessagePtr& message);
  static std::optional<std::string> urlWithTextObject(const LumoApiTextObject& o, unsigned type);
  static std::optional<std::string> urlWithExtendObject(const LumoApiExtendObject& o, unsigned type);
  static std::optional<std::string> urlWithImageObject(const LumoApiImageObject& o, unsigned type);
  static std::optional<std::string> urlWithURLObject(const LumoApiURLObject& o, unsigned type);
  static std::optional<std::string> urlWithCommonContentObject(const LumoApiCommonContentObject& o,
                                                               unsigned type);
  static std::optional<std::string> urlWithZRCObject(const LumoApiZRCObject& o, unsigned type);
  static std::optional<std::string> urlWithQueryItem(fnd::Dictionary& items, unsigned type);
  static std::optional<std::string> urlWithQueryItemForZRC(const fnd::Dictionary& items, unsigned type);

  static LumoApiMessagePtr messageWithUrl(const std::optional<std::string>& url) {
    return messageWithUrlNoClipboard(url);
  }
  static LumoApiMessagePtr messageWithUrlNoClipboard(const std::optional<std::string>& url);
  static LumoApiMessagePtr messageWithUrlUsedClipboard(const std::optional<std::string>& url);
  static LumoApiMessagePtr messageWithRequestFromLumo(const LumoApiURLDecoder& d);
  static LumoApiMessagePtr messageWithResponseFromLumo(const LumoApiURLDecoder& d);
  static LumoApiObjectPtr getObjectByUrl(const LumoApiURLDecoder& d);

  static void setTitle(const std::optional<std::string>& title, const std::optional<std::string>& description,
                       const std::optional<std::string>& appName, fnd::Dictionary& items);
  static void setString(const std::optional<std::string>& text, const std::string& key,
                        fnd::Dictionary& items);
  static void setURL(const std::optional<std::string>& url, const std::string& key, fnd::Dictionary& items);
  static void setPreviewImageData(const std::optional<fnd::Bytes>& data, fnd::Dictionary& items);
  static void setPasteBoardPrevImageData(const std::optional<fnd::Bytes>& preview,
                                         const std::optional<fnd::Bytes>& fileData);

  // The current thread's object being sent (its cflag goes into the URL).
  static void setObjectBeingSent(LumoApiObjectPtr object);
};

class LumoApiMessageUtil {
 public:
  static std::optional<std::string> URLWithMessage(const LumoApiMessagePtr& m) {
    return LumoApiMessageAndUrlConverter::urlWithMessage(m);
  }
  static LumoApiMessagePtr messageWithURL(const std::optional<std::string>& url) {
    return LumoApiMessageAndUrlConverter::messageWithUrl(url);
  }
};

// Size limits of the send path.
constexpr size_t kLumoApiTitleMax = 128;
constexpr size_t kLumoApiDescriptionMax = 512;
constexpr size_t kLumoApiTextMax = 1536;
constexpr size_t kLumoApiDataMax = 5242880;
constexpr size_t kLumoApiPreviewMax = 1048576;
constexpr size_t kLumoApiURLMax = 512;

}  // namespace lumo
