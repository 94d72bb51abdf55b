#include "lumo-openapi/LumoApiMessageUtil.h"

#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/URL.h"
#include "base/util/TextCodec.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/LumoApiLog.h"
#include "lumo-openapi/LumoPasteboard.h"
#include "lumo-openapi/LumoWebViewKit.h"

namespace lumo {

namespace {

thread_local LumoApiObjectPtr t_objectBeingSent;

size_t textLength(const std::optional<std::string>& s) { return s ? characterCount(*s) : 0; }
bool blank(const std::optional<std::string>& s) { return !s || s->empty(); }
size_t byteLength(const std::optional<fnd::Bytes>& b) { return b ? b->size() : 0; }

void put(fnd::Dictionary& items, const char* key, const std::string& value) {
  items.setObject(fnd::Value(value), fnd::Value(key));
}

std::optional<std::string> itemText(const LumoApiURLDecoder& d, const char* key) {
  const fnd::Value* v = d.queryItem.find(fnd::Value(key));
  if (!v) return std::nullopt;
  return v->str();
}

std::optional<std::string> itemBase64Text(const LumoApiURLDecoder& d, const char* key) {
  auto v = itemText(d, key);
  if (!v) return std::nullopt;
  return LumoOpenApiUtility::UTF8StringWithBase64String(*v);
}

std::optional<fnd::Bytes> largeBytes(const fnd::Value& large, const char* key) {
  fnd::Value v = large[key];
  if (!v.isData()) return std::nullopt;
  return v.bytes();
}

const char* fileTypeOfURLObject(int contentType) {
  switch (contentType) {
    case 0: return "url";
    case 1: return "audio";
    case 2: return "video";
    case 3: return "news";
    default: return "unknown";
  }
}

// The items every share URL starts with.
fnd::Dictionary baseItems(const char* fileType) {
  fnd::Dictionary items;
  put(items, "src_type", "app");
  put(items, "version", "1");
  put(items, "file_type", fileType);
  put(items, "callback_type", "scheme");
  if (auto scheme = LumoApiDatastore::instance()->scheme) put(items, "callback_name", *scheme);
  return items;
}

}  // namespace

// Base64

std::string base64_encode(const uint8_t* data, size_t length, size_t* outLength) {
  // The SDK's reservation: a third more, a line's worth of slack, the zero.
  size_t n = length * 4 / 3 + 4;
  std::string out(n + n / 72 + 1, '\0');
  out.resize(zelframe::base64::encodeInto(data, length, &out[0], out.size()));
  if (outLength) *outLength = out.size();
  return out;
}

std::optional<fnd::Bytes> base64_decode(const char* text, size_t length) {
  // "=" is the digit 0, anything outside the alphabet is skipped, and the
  // count of kept characters must be a whole number of groups.
  zelframe::base64::DecodeRules rules;
  rules.foreign = zelframe::base64::DecodeRules::Foreign::Skip;
  rules.pad = zelframe::base64::DecodeRules::Pad::Zero;
  rules.emptyRefused = true;
  return zelframe::base64::decode(text, length, rules);
}

std::optional<std::string> LumoOpenApiUtility::base64EncodedStringWithData(const fnd::Bytes& data) {
  return base64_encode(data.data(), data.size());
}

std::optional<std::string> LumoOpenApiUtility::base64EncodedStringWithUTF8String(
    const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return base64_encode(reinterpret_cast<const uint8_t*>(text->data()), text->size());
}

std::optional<fnd::Bytes> LumoOpenApiUtility::dataWithBase64EncodedString(const std::string& text) {
  return base64_decode(text.data(), text.size());
}

std::optional<std::string> LumoOpenApiUtility::UTF8StringWithBase64String(const std::string& text) {
  auto bytes = dataWithBase64EncodedString(text);
  if (!bytes) return std::nullopt;
  return fnd::stringWithUTF8Bytes(*bytes);
}

bool LumoOpenApiUtility::canOpenURL(const std::optional<std::string>& url) {
  return url && UIApplication::sharedApplication()->canOpenURL(*url);
}

int LumoOpenApiUtility::openURL(const std::optional<std::string>& url) {
  if (!url) return -1;
  UIApplication* app = UIApplication::sharedApplication();
  if (app->canOpenURL(*url)) return app->openURL(*url) ? 0 : -1;
  LUMO_API_LOG("unable to open url:%s", url->c_str());
  return -1;
}

// URL encoder and decoder

std::optional<std::string> LumoApiURLEncoder::urlWithScheme(const std::optional<std::string>& scheme,
                                                            const std::optional<std::string>& host,
                                                            const std::optional<std::string>& path,
                                                            const fnd::Dictionary& queryItem) {
  if (!scheme) return std::nullopt;
  std::string text = *scheme + "://" + host.value_or("") + path.value_or("");
  if (!queryItem.empty()) {
    text += "?";
    for (const auto& entry : queryItem)
      text += entry.first.stringValue() + "=" + entry.second.stringValue() + "&";
    text.pop_back();
  }
  if (!fnd::NSURL::URLWithString(text)) return std::nullopt;
  return text;
}

std::shared_ptr<LumoApiURLDecoder> LumoApiURLDecoder::decoderWithUrl(const std::optional<std::string>& url) {
  if (!url) return nullptr;
  auto parsed = fnd::NSURL::URLWithString(*url);
  if (!parsed) return nullptr;
  auto d = std::make_shared<LumoApiURLDecoder>();
  d->scheme = parsed->scheme();
  d->host = parsed->host();
  d->path = parsed->path();
  const std::string& query = parsed->query();
  size_t start = 0;
  while (start <= query.size() && !query.empty()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string piece = query.substr(start, end - start);
    size_t eq = piece.find('=');
    if (eq != std::string::npos)
      d->queryItem.setObject(fnd::Value(piece.substr(eq + 1)), fnd::Value(piece.substr(0, eq)));
    start = end + 1;
  }
  return d;
}

// Message to URL

void LumoApiMessageAndUrlConverter::setObjectBeingSent(LumoApiObjectPtr object) {
  t_objectBeingSent = std::move(object);
}

void LumoApiMessageAndUrlConverter::setString(const std::optional<std::string>& text, const std::string& key,
                                              fnd::Dictionary& items) {
  if (!text || key.empty()) return;
  if (auto b = LumoOpenApiUtility::base64EncodedStringWithUTF8String(text)) put(items, key.c_str(), *b);
}

void LumoApiMessageAndUrlConverter::setURL(const std::optional<std::string>& url, const std::string& key,
                                           fnd::Dictionary& items) {
  if (blank(url) || key.empty()) return;
  setString(url, key, items);
}

void LumoApiMessageAndUrlConverter::setPreviewImageData(const std::optional<fnd::Bytes>& data,
                                                        fnd::Dictionary& items) {
  if (!data) return;
  if (auto b = LumoOpenApiUtility::base64EncodedStringWithData(*data)) put(items, "previewimageData", *b);
}

void LumoApiMessageAndUrlConverter::setTitle(const std::optional<std::string>& title,
                                             const std::optional<std::string>& description,
                                             const std::optional<std::string>& appName,
                                             fnd::Dictionary& items) {
  setString(title, "title", items);
  setString(description, "description", items);
  setString(appName, "thirdAppDisplayName", items);
}

void LumoApiMessageAndUrlConverter::setPasteBoardPrevImageData(const std::optional<fnd::Bytes>& preview,
                                                               const std::optional<fnd::Bytes>& fileData) {
  fnd::Dictionary large;
  if (preview) large.setObject(fnd::Value::data(*preview), fnd::Value("previewimagedata"));
  if (fileData) large.setObject(fnd::Value::data(*fileData), fnd::Value("file_data"));
  LumoApiDatastore::instance()->setApiLargeData(large);
}

std::optional<std::string> LumoApiMessageAndUrlConverter::urlWithQueryItem(fnd::Dictionary& items,
                                                                           unsigned type) {
  LumoApiDatastore* store = LumoApiDatastore::instance();
  if (type == kLumoApiGetMessageResp) put(items, "messagetype", "responsefromapp");
  if (store->openId) put(items, "openId", *store->openId);
  if (store->uin) put(items, "uin", *store->uin);
  if (LumoApiDatastore::isLumoSupportApiGeneralPastboard()) put(items, "generalpastboard", "1");
  if (t_objectBeingSent)
    put(items, "cflag", std::to_string(static_cast<unsigned long long>(t_objectBeingSent->cflag)));
  return LumoApiURLEncoder::urlWithScheme(std::string("mlumoapi"), std::string("share"),
                                          std::string("/to_fri"), items);
}

std::optional<std::string> LumoApiMessageAndUrlConverter::urlWithQueryItemForZRC(const fnd::Dictionary& items,
                                                                                 unsigned) {
  return LumoApiURLEncoder::urlWithScheme(std::string("mlumozrc"), std::string("im"), std::string("/chat"),
                                          items);
}

std::optional<std::string> LumoApiMessageAndUrlConverter::urlWithTextObject(const LumoApiTextObject& o,
                                                                            unsigned type) {
  if (blank(o.text)) {
    LUMO_API_LOG("param error: text is nil");
    return std::nullopt;
  }
  if (characterCount(*o.text) > kLumoApiTextMax) {
    LUMO_API_LOG("param error: text is too long");
    return std::nullopt;
  }
  auto encoded = LumoOpenApiUtility::base64EncodedStringWithUTF8String(o.text);
  if (!encoded) return std::nullopt;
  fnd::Dictionary items = baseItems("text");
  put(items, "file_data", *encoded);
  setTitle(o.title, o.description, LumoApiDatastore::instance()->appName, items);
  return urlWithQueryItem(items, type);
}

namespace {
// Extend and image objects differ only in their file type and messages.
std::optional<std::string> urlWithDataObject(const LumoApiExtendObject& o, unsigned type,
                                             const char* fileType, const char* nilMessage,
                                             const char* bigMessage) {
  if (!o.data || o.data->empty()) {
    LUMO_API_LOG("%s", nilMessage);
    return std::nullopt;
  }
  if (o.data->size() > kLumoApiDataMax) {
    LUMO_API_LOG("%s", bigMessage);
    return std::nullopt;
  }
  if (byteLength(o.previewImageData) > kLumoApiPreviewMax) {
    LUMO_API_LOG("param error: preview image data is too big");
    return std::nullopt;
  }
  fnd::Dictionary items = baseItems(fileType);
  put(items, "objectlocation", "pasteboard");
  LumoApiMessageAndUrlConverter::setPasteBoardPrevImageData(o.previewImageData, o.data);
  LumoApiMessageAndUrlConverter::setTitle(o.title, o.description, LumoApiDatastore::instance()->appName,
                                          items);
  return LumoApiMessageAndUrlConverter::urlWithQueryItem(items, type);
}
}  // namespace

std::optional<std::string> LumoApiMessageAndUrlConverter::urlWithExtendObject(const LumoApiExtendObject& o,
                                                                              unsigned type) {
  return urlWithDataObject(o, type, "file", "param error: data is nil", "param error: data is too big");
}

std::optional<std::string> LumoApiMessageAndUrlConverter::urlWithImageObject(const LumoApiImageObject& o,
                                                                             unsigned type) {
  return urlWithDataObject(o, type, "img", "param error: image data is nil",
                           "param error: image data is too big");
}

std::optional<std::string> LumoApiMessageAndUrlConverter::urlWithURLObject(const LumoApiURLObject& o,
                                                                           unsigned type) {
  if (byteLength(o.previewImageData) > kLumoApiPreviewMax) {
    LUMO_API_LOG("param error: preview image data is too big");
    return std::nullopt;
  }
  if (blank(o.title)) {
    LUMO_API_LOG("param error: title is nil");
    return std::nullopt;
  }
  if (blank(o.url)) {
    LUMO_API_LOG("param error: url is nil");
    return std::nullopt;
  }
  if (characterCount(*o.url) > kLumoApiURLMax) {
    LUMO_API_LOG("param error: url is too long");
    return std::nullopt;
  }
  fnd::Dictionary items = baseItems(fileTypeOfURLObject(o.targetContentType));
  put(items, "objectlocation", "pasteboard");
  setURL(o.url, "url", items);
  setURL(o.previewImageURL, "previewimageUrl", items);
  std::optional<std::string> flash;
  if (auto* a = dynamic_cast<const LumoApiAudioObject*>(&o)) flash = a->flashURL;
  if (auto* v = dynamic_cast<const LumoApiVideoObject*>(&o)) flash = v->flashURL;
  setURL(flash, "flashurl", items);
  setPasteBoardPrevImageData(o.previewImageData, std::nullopt);
  setTitle(o.title, o.description, LumoApiDatastore::instance()->appName, items);
  return urlWithQueryItem(items, type);
}

std::optional<std::string> LumoApiMessageAndUrlConverter::urlWithCommonContentObject(
    const LumoApiCommonContentObject& o, unsigned type) {
  bool noTexts = !o.textArray || o.textArray->empty();
  bool noPictures = !o.pictureDataArray || o.pictureDataArray->empty();
  if (!o.previewImageData || o.previewImageData->empty() || (noTexts && noPictures)) {
    LUMO_API_LOG("param error: image data is nil");
    return std::nullopt;
  }
  if (o.previewImageData->size() > kLumoApiPreviewMax) {
    LUMO_API_LOG("param error: preview image data is too big");
    return std::nullopt;
  }
  if (textLength(o.title) > kLumoApiTitleMax) return std::nullopt;
  if (o.textArray && o.textArray->size() > 1) return std::nullopt;
  if (o.pictureDataArray && o.pictureDataArray->size() > 1) return std::nullopt;
  if (o.textArray)
    for (const std::string& t : *o.textArray)
      if (characterCount(t) > kLumoApiTextMax) return std::nullopt;
  if (o.pictureDataArray)
    for (const fnd::Bytes& p : *o.pictureDataArray)
      if (p.size() > kLumoApiDataMax) return std::nullopt;
  fnd::Dictionary items = baseItems("common");
  put(items, "objectlocation", "pasteboard");
  auto archive = fnd::NSKeyedArchiver::archivedDataWithRootObject(fnd::Value(o.toDictionary()));
  setPasteBoardPrevImageData(std::nullopt, archive);
  setTitle(o.title, o.description, LumoApiDatastore::instance()->appName, items);
  return urlWithQueryItem(items, type);
}

std::optional<std::string> LumoApiMessageAndUrlConverter::urlWithZRCObject(const LumoApiZRCObject& o,
                                                                           unsigned type) {
  if (blank(o.uin)) {
    LUMO_API_LOG("param error: uin is nil");
    return std::nullopt;
  }
  fnd::Dictionary items;
  put(items, "chat_type", "zrc");
  put(items, "src_type", "app");
  put(items, "version", "1");
  put(items, "uin", *o.uin);
  if (auto scheme = LumoApiDatastore::instance()->scheme) {
    put(items, "callback_type", "scheme");
    put(items, "callback_name", *scheme);
  }
  fnd::NSBundle* bundle = fnd::NSBundle::mainBundle();
  std::string name = bundle->objectForInfoDictionaryKey("CFBundleDisplayName").stringValue();
  if (name.empty()) name = bundle->infoDictionary()["CFBundleDisplayName"].stringValue();
  if (name.empty()) name = "返回";
  setTitle(o.title, o.description, name, items);
  return urlWithQueryItemForZRC(items, type);
}

std::optional<std::string> LumoApiMessageAndUrlConverter::urlWithMessage(const LumoApiMessagePtr& message) {
  if (!message) return std::nullopt;
  const LumoApiObject* o = message->object.get();
  if (!o) {
    LUMO_API_LOG("param error: object is nil");
    return std::nullopt;
  }
  if (textLength(o->title) > kLumoApiTitleMax) {
    LUMO_API_LOG("param error: title is too long");
    return std::nullopt;
  }
  if (textLength(o->description) > kLumoApiDescriptionMax) {
    LUMO_API_LOG("param error: description is too long");
    return std::nullopt;
  }
  unsigned type = message->type;
  if (isExactly<LumoApiTextObject>(o))
    return urlWithTextObject(static_cast<const LumoApiTextObject&>(*o), type);
  if (isExactly<LumoApiExtendObject>(o))
    return urlWithExtendObject(static_cast<const LumoApiExtendObject&>(*o), type);
  if (isExactly<LumoApiImageObject>(o))
    return urlWithImageObject(static_cast<const LumoApiImageObject&>(*o), type);
  if (auto* u = dynamic_cast<const LumoApiURLObject*>(o)) return urlWithURLObject(*u, type);
  if (isExactly<LumoApiCommonContentObject>(o))
    return urlWithCommonContentObject(static_cast<const LumoApiCommonContentObject&>(*o), type);
  if (isExactly<LumoApiZRCObject>(o)) return urlWithZRCObject(static_cast<const LumoApiZRCObject&>(*o), type);
  return std::nullopt;
}

// URL to message

LumoApiObjectPtr LumoApiMessageAndUrlConverter::getObjectByUrl(const LumoApiURLDecoder& d) {
  auto title = itemBase64Text(d, "title");
  auto description = itemBase64Text(d, "description");
  auto url = itemBase64Text(d, "url");
  fnd::Value large = LumoApiDatastore::instance()->getApiLargeData();
  auto preview = largeBytes(large, "previewimagedata");
  std::string fileType = itemText(d, "file_type").value_or("");
  if (fileType == "text") {
    auto o = LumoApiTextObject::objectWithText(itemBase64Text(d, "file_data"));
    o->title = title;
    o->description = description;
    return o;
  }
  if (fileType == "img" || fileType == "image")
    return LumoApiImageObject::objectWithData(largeBytes(large, "file_data"), preview, title, description);
  if (fileType == "file")
    return LumoApiExtendObject::objectWithData(largeBytes(large, "file_data"), preview, title, description);
  if (fileType == "audio") return LumoApiAudioObject::objectWithURL(url, title, description, preview);
  if (fileType == "video") return LumoApiVideoObject::objectWithURL(url, title, description, preview);
  if (fileType == "news") return LumoApiNewsObject::objectWithURL(url, title, description, preview);
  if (fileType == "url") return LumoApiURLObject::objectWithURL(url, title, description, preview, 0);
  if (fileType == "common") return LumoApiCommonContentObject::objectWithDictionary(large);
  return nullptr;
}

LumoApiMessagePtr LumoApiMessageAndUrlConverter::messageWithRequestFromLumo(const LumoApiURLDecoder& d) {
  if (d.path == "/pick") return LumoApiMessage::messageWithObject(nullptr, kLumoApiGetMessageReq);
  if (d.path == "/view") return LumoApiMessage::messageWithObject(getObjectByUrl(d), kLumoApiShowMessageReq);
  return nullptr;
}

LumoApiMessagePtr LumoApiMessageAndUrlConverter::messageWithResponseFromLumo(const LumoApiURLDecoder& d) {
  auto result = std::make_shared<LumoApiResultObject>();
  result->error = itemText(d, "error");
  result->errorDescription = itemBase64Text(d, "error_description");
  result->extendInfo = itemBase64Text(d, "error_extend_info");
  return LumoApiMessage::messageWithObject(result, kLumoApiSendMessageResp);
}

LumoApiMessagePtr LumoApiMessageAndUrlConverter::messageWithUrlNoClipboard(
    const std::optional<std::string>& url) {
  if (url && LumoWebViewKit::canHanleOpenUrlFromSafari(url)) return LumoWebViewKit::messageWithSafariUrl(url);
  auto d = LumoApiURLDecoder::decoderWithUrl(url);
  if (!d || d->host.empty() || d->queryItem.empty()) return nullptr;
  if (d->host == "request_from_lumo") return messageWithRequestFromLumo(*d);
  if (d->host == "response_from_lumo") return messageWithResponseFromLumo(*d);
  return nullptr;
}

LumoApiMessagePtr LumoApiMessageAndUrlConverter::messageWithUrlUsedClipboard(
    const std::optional<std::string>& url) {
  if (url && LumoWebViewKit::canHanleOpenUrlFromSafari(url)) return LumoWebViewKit::messageWithSafariUrl(url);
  auto d = LumoApiURLDecoder::decoderWithUrl(url);
  if (d && itemText(*d, "NeedToGetData") == std::string("true"))
    return LumoApiDatastore::instance()->getApiMessage();
  return nullptr;
}

}  // namespace lumo
