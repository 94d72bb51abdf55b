#include "lumo-openapi/LumoApiObject.h"

namespace lumo {

namespace {

fnd::Value optText(const std::optional<std::string>& s) { return s ? fnd::Value(*s) : fnd::Value(); }
fnd::Value optData(const std::optional<fnd::Bytes>& b) { return b ? fnd::Value::data(*b) : fnd::Value(); }

std::optional<std::string> readText(fnd::NSKeyedUnarchiver& coder, const std::string& key) {
  fnd::Value v = coder.decodeValueForKey(key);
  if (!v.isString()) return std::nullopt;
  return v.str();
}
std::optional<fnd::Bytes> readData(fnd::NSKeyedUnarchiver& coder, const std::string& key) {
  fnd::Value v = coder.decodeValueForKey(key);
  if (!v.isData()) return std::nullopt;
  return v.bytes();
}
std::optional<std::string> readURL(fnd::NSKeyedUnarchiver& coder, const std::string& key) {
  if (!coder.containsValueForKey(key)) return std::nullopt;
  std::string u = coder.decodeURLForKey(key);
  if (u.empty()) return std::nullopt;
  return u;
}

// The archive's kind name for an object, tested in the order the Lumo app
// expects (each test takes subclasses).
const char* objectTypeOf(const LumoApiObject& o) {
  if (dynamic_cast<const LumoApiTextObject*>(&o)) return "LumoApiTextObject";
  if (dynamic_cast<const LumoApiImageObject*>(&o)) return "LumoApiImageObject";
  if (dynamic_cast<const LumoApiExtendObject*>(&o)) return "LumoApiExtendObject";
  if (dynamic_cast<const LumoApiAudioObject*>(&o)) return "LumoApiAudioObject";
  if (dynamic_cast<const LumoApiVideoObject*>(&o)) return "LumoApiVideoObject";
  if (dynamic_cast<const LumoApiNewsObject*>(&o)) return "LumoApiNewsObject";
  if (dynamic_cast<const LumoApiURLObject*>(&o)) return "LumoApiURLObject";
  if (dynamic_cast<const LumoApiResultObject*>(&o)) return "LumoApiResultObject";
  return "LumoApiObject";
}

LumoApiObjectPtr makeObjectOfType(const std::string& type) {
  if (type == "LumoApiTextObject") return std::make_shared<LumoApiTextObject>();
  if (type == "LumoApiImageObject") return std::make_shared<LumoApiImageObject>();
  if (type == "LumoApiExtendObject") return std::make_shared<LumoApiExtendObject>();
  if (type == "LumoApiAudioObject") {
    auto o = std::make_shared<LumoApiAudioObject>();
    o->targetContentType = kAudio;
    return o;
  }
  if (type == "LumoApiVideoObject") {
    auto o = std::make_shared<LumoApiVideoObject>();
    o->targetContentType = kVideo;
    return o;
  }
  if (type == "LumoApiNewsObject") {
    auto o = std::make_shared<LumoApiNewsObject>();
    o->targetContentType = kNews;
    return o;
  }
  if (type == "LumoApiURLObject") return std::make_shared<LumoApiURLObject>();
  if (type == "LumoApiResultObject") return std::make_shared<LumoApiResultObject>();
  if (type == "LumoApiObject") return std::make_shared<LumoApiObject>();
  return nullptr;
}

}  // namespace

size_t characterCount(const std::string& utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xc0) == 0x80) continue;
    n += c >= 0xf0 ? 2 : 1;  // beyond the basic plane: a surrogate pair
  }
  return n;
}

std::shared_ptr<LumoApiTextObject> LumoApiTextObject::objectWithText(const std::optional<std::string>& text) {
  auto o = std::make_shared<LumoApiTextObject>();
  o->text = text;
  return o;
}

namespace {
template <class T>
std::shared_ptr<T> makeExtend(const std::optional<fnd::Bytes>& data, const std::optional<fnd::Bytes>& preview,
                              const std::optional<std::string>& title,
                              const std::optional<std::string>& description) {
  auto o = std::make_shared<T>();
  o->data = data;
  o->previewImageData = preview;
  o->title = title;
  o->description = description;
  return o;
}
}  // namespace

std::shared_ptr<LumoApiExtendObject> LumoApiExtendObject::objectWithData(
    const std::optional<fnd::Bytes>& data, const std::optional<fnd::Bytes>& previewImageData,
    const std::optional<std::string>& title, const std::optional<std::string>& description) {
  return makeExtend<LumoApiExtendObject>(data, previewImageData, title, description);
}

std::shared_ptr<LumoApiImageObject> LumoApiImageObject::objectWithData(
    const std::optional<fnd::Bytes>& data, const std::optional<fnd::Bytes>& previewImageData,
    const std::optional<std::string>& title, const std::optional<std::string>& description) {
  return makeExtend<LumoApiImageObject>(data, previewImageData, title, description);
}

void LumoApiURLObject::fill(const std::optional<std::string>& u, const std::optional<std::string>& t,
                            const std::optional<std::string>& d, int type) {
  url = u;
  title = t;
  description = d;
  targetContentType = type;
}

std::shared_ptr<LumoApiURLObject> LumoApiURLObject::objectWithURL(const std::optional<std::string>& url) {
  auto o = std::make_shared<LumoApiURLObject>();
  o->url = url;
  return o;
}

std::shared_ptr<LumoApiURLObject> LumoApiURLObject::objectWithURL(
    const std::optional<std::string>& url, const std::optional<std::string>& title,
    const std::optional<std::string>& description, const std::optional<fnd::Bytes>& previewImageData,
    int targetContentType) {
  auto o = std::make_shared<LumoApiURLObject>();
  o->fill(url, title, description, targetContentType);
  o->previewImageData = previewImageData;
  return o;
}

std::shared_ptr<LumoApiURLObject> LumoApiURLObject::objectWithURLPreviewImageURL(
    const std::optional<std::string>& url, const std::optional<std::string>& title,
    const std::optional<std::string>& description, const std::optional<std::string>& previewImageURL,
    int targetContentType) {
  auto o = std::make_shared<LumoApiURLObject>();
  o->fill(url, title, description, targetContentType);
  o->previewImageURL = previewImageURL;
  return o;
}

std::shared_ptr<LumoApiCommonContentObject> LumoApiCommonContentObject::objectWithLayoutType(
    unsigned layoutType, const std::optional<std::vector<std::string>>& textArray,
    const std::optional<std::vector<fnd::Bytes>>& pictureArray,
    const std::optional<fnd::Bytes>& previewImageData) {
  auto o = std::make_shared<LumoApiCommonContentObject>();
  o->layoutType = layoutType;
  o->textArray = textArray;
  o->pictureDataArray = pictureArray;
  o->previewImageData = previewImageData;
  return o;
}

std::shared_ptr<LumoApiCommonContentObject> LumoApiCommonContentObject::objectWithDictionary(
    const fnd::Value& dict) {
  if (!dict.isDictionary()) return nullptr;
  fnd::Value texts = dict["textArray"], pictures = dict["pictureArray"];
  if (texts.isNull() && pictures.isNull()) return nullptr;
  std::optional<std::vector<std::string>> textList;
  std::optional<std::vector<fnd::Bytes>> pictureList;
  // A member of another kind is refused as a whole.
  if (!texts.isNull()) {
    if (!texts.isArray()) return nullptr;
    textList.emplace();
    for (const fnd::Value& t : texts.arr()) {
      if (!t.isString()) return nullptr;
      textList->push_back(t.str());
    }
  }
  if (!pictures.isNull()) {
    if (!pictures.isArray()) return nullptr;
    pictureList.emplace();
    for (const fnd::Value& p : pictures.arr()) {
      if (!p.isData()) return nullptr;
      pictureList->push_back(p.bytes());
    }
  }
  fnd::Value layout = dict["layoutType"], preview = dict["previewimageData"];
  if (!layout.isNull() && !layout.isNumber() && !layout.isString()) return nullptr;
  if (!preview.isNull() && !preview.isData()) return nullptr;
  return objectWithLayoutType(layout.unsignedIntValue(), textList, pictureList,
                              preview.isData() ? std::optional<fnd::Bytes>(preview.bytes()) : std::nullopt);
}

fnd::Dictionary LumoApiCommonContentObject::toDictionary() const {
  fnd::Dictionary d;
  if (textArray) {
    fnd::Array a;
    for (const std::string& t : *textArray) a.push_back(fnd::Value(t));
    d.setObject(fnd::Value(a), fnd::Value("textArray"));
  }
  if (pictureDataArray) {
    fnd::Array a;
    for (const fnd::Bytes& p : *pictureDataArray) a.push_back(fnd::Value::data(p));
    d.setObject(fnd::Value(a), fnd::Value("pictureArray"));
  }
  d.setObject(fnd::Value::numberWithUnsignedInt(layoutType), fnd::Value("layoutType"));
  if (previewImageData) d.setObject(fnd::Value::data(*previewImageData), fnd::Value("previewimageData"));
  return d;
}

std::shared_ptr<LumoApiZRCObject> LumoApiZRCObject::objectWithUin(const std::optional<std::string>& uin) {
  auto o = std::make_shared<LumoApiZRCObject>();
  o->uin = uin;
  return o;
}

void LumoApiObjectCoderImpl::encodeWithCoder(fnd::NSKeyedArchiver& coder) const {
  if (!obj) return;
  const LumoApiObject& o = *obj;
  const char* type = objectTypeOf(o);
  coder.encodeObject(fnd::Value(type), "objectType");
  coder.encodeInt(1, "ApiVersion");
  coder.encodeObject(optText(o.title), "title");
  coder.encodeObject(optText(o.description), "description");
  if (auto* t = dynamic_cast<const LumoApiTextObject*>(&o)) {
    coder.encodeObject(optText(t->text), "text");
  } else if (auto* e = dynamic_cast<const LumoApiExtendObject*>(&o)) {
    coder.encodeObject(optData(e->data), "data");
    coder.encodeObject(optData(e->previewImageData), "previewImageData");
  } else if (auto* u = dynamic_cast<const LumoApiURLObject*>(&o)) {
    coder.encodeInt(u->targetContentType, "targetContentType");
    if (u->url)
      coder.encodeURL(*u->url, "url");
    else
      coder.encodeObject(fnd::Value(), "url");
    coder.encodeObject(optData(u->previewImageData), "previewImageData");
  } else if (auto* r = dynamic_cast<const LumoApiResultObject*>(&o)) {
    coder.encodeObject(optText(r->error), "error");
    coder.encodeObject(optText(r->errorDescription), "errorDescription");
  }
}

std::shared_ptr<LumoApiObjectCoderImpl> LumoApiObjectCoderImpl::decode(fnd::NSKeyedUnarchiver& coder) {
  auto impl = std::make_shared<LumoApiObjectCoderImpl>();
  LumoApiObjectPtr o = makeObjectOfType(coder.decodeValueForKey("objectType").stringValue());
  if (!o) return impl;
  impl->obj = o;
  if (coder.decodeIntForKey("ApiVersion") < 1) return impl;
  o->title = readText(coder, "title");
  o->description = readText(coder, "description");
  if (auto* t = dynamic_cast<LumoApiTextObject*>(o.get())) {
    t->text = readText(coder, "text");
  } else if (auto* e = dynamic_cast<LumoApiExtendObject*>(o.get())) {
    e->data = readData(coder, "data");
    e->previewImageData = readData(coder, "previewImageData");
  } else if (auto* u = dynamic_cast<LumoApiURLObject*>(o.get())) {
    u->targetContentType = coder.decodeIntForKey("targetContentType");
    u->url = readURL(coder, "url");
    u->previewImageData = readData(coder, "previewImageData");
  } else if (auto* r = dynamic_cast<LumoApiResultObject*>(o.get())) {
    r->error = readText(coder, "error");
    r->errorDescription = readText(coder, "errorDescription");
  }
  return impl;
}

std::shared_ptr<LumoApiMessage> LumoApiMessage::messageWithObject(LumoApiObjectPtr object, unsigned type) {
  auto m = std::make_shared<LumoApiMessage>();
  m->object = std::move(object);
  m->type = type;
  return m;
}

void LumoApiMessage::encodeWithCoder(fnd::NSKeyedArchiver& coder) const {
  coder.encodeInt(1, "ApiVersion");
  coder.encodeInt64(type, "type");
  LumoApiObjectCoderImpl impl(object);
  auto archived = fnd::NSKeyedArchiver::archivedDataWithRootObject(impl);
  coder.encodeObject(archived ? fnd::Value::data(*archived) : fnd::Value(), "object");
}

std::shared_ptr<LumoApiMessage> LumoApiMessage::decode(fnd::NSKeyedUnarchiver& coder) {
  auto m = std::make_shared<LumoApiMessage>();
  if (coder.decodeIntForKey("ApiVersion") <= 0) return m;
  m->type = static_cast<unsigned>(coder.decodeInt64ForKey("type"));
  fnd::Value data = coder.decodeValueForKey("object");
  if (data.isData()) {
    fnd::Decoded d = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(data.bytes());
    if (auto impl = d.as<LumoApiObjectCoderImpl>()) m->object = impl->obj;
  }
  return m;
}

void LumoApiAdItem::encodeWithCoder(fnd::NSKeyedArchiver& coder) const {
  coder.encodeInt(1, "version");
  coder.encodeObject(optText(title), "title");
  coder.encodeObject(optText(description), "desc");
  coder.encodeObject(optData(imageData), "imgdata");
  if (target)
    coder.encodeURL(*target, "target");
  else
    coder.encodeObject(fnd::Value(), "target");
}

std::shared_ptr<LumoApiAdItem> LumoApiAdItem::decode(fnd::NSKeyedUnarchiver& coder) {
  auto a = std::make_shared<LumoApiAdItem>();
  if (coder.decodeIntForKey("version") != 1) return a;
  a->title = readText(coder, "title");
  a->description = readText(coder, "desc");
  a->imageData = readData(coder, "imgdata");
  a->target = readURL(coder, "target");
  return a;
}

void registerShareObjectCoding() {
  fnd::NSKeyedUnarchiver::registerClass("LumoApiMessage", [](fnd::NSKeyedUnarchiver& c) -> fnd::ObjectPtr {
    return LumoApiMessage::decode(c);
  });
  fnd::NSKeyedUnarchiver::registerClass(
      "LumoApiObjectCoderImpl",
      [](fnd::NSKeyedUnarchiver& c) -> fnd::ObjectPtr { return LumoApiObjectCoderImpl::decode(c); });
  fnd::NSKeyedUnarchiver::registerClass(
      "LumoApiAdItem", [](fnd::NSKeyedUnarchiver& c) -> fnd::ObjectPtr { return LumoApiAdItem::decode(c); });
}

}  // namespace lumo
