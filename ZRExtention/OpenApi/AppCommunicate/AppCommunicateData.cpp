#include "ZRExtention/OpenApi/AppCommunicate/AppCommunicateData.h"

#include <cstdlib>

#include "ZRExtention/OpenApi/AppCommunicate/TavviApiUtil.h"
#include "compat/uikit/UIImage.h"

namespace tavvi {

const char* const kTavviSdkVersion = "1.4.3";

namespace {

constexpr size_t kTitleMax = 512, kDescriptionMax = 1024, kThumbMax = 32768, kTagMax = 64, kExtMax = 2048,
                 kUrlMax = 10240, kExtInfoMax = 2048, kFileExtMax = 64, kDataMax = 10485760, kTextMax = 10240,
                 kScopeMax = 1024, kStateMax = 1024;

// Characters as the platform counts them (UTF-16 units).
size_t chars(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xc0) != 0x80) n += c >= 0xf0 ? 2 : 1;
  return n;
}
bool within(const Text& t, size_t limit) { return !t || chars(*t) <= limit; }
bool withinBytes(const Data& d, size_t limit) { return !d || d->size() <= limit; }

int32_t intOf(const fnd::Value& v) {
  return static_cast<int32_t>(std::strtol(v.stringValue().c_str(), nullptr, 10));
}

// The object's entries by the type table: main URL, low-band URL, data
// URL, low-band data URL, extension info, file extension, data.
struct LinkEntries {
  Text url, lowBand, dataUrl, lowBandData, extInfo, fileExt;
  Data data;
};

std::optional<LinkEntries> entriesOf(const TAVVIMediaObject* o) {
  LinkEntries e;
  if (auto* i = dynamic_cast<const TAVVIImageObject*>(o)) {
    e.url = i->imageUrl;
    e.data = i->imageData;
  } else if (auto* m = dynamic_cast<const TAVVIMusicObject*>(o)) {
    e.url = m->musicUrl;
    e.lowBand = m->musicLowBandUrl;
    e.dataUrl = m->musicDataUrl;
    e.lowBandData = m->musicLowBandDataUrl;
  } else if (auto* v = dynamic_cast<const TAVVIVideoObject*>(o)) {
    e.url = v->videoUrl;
    e.lowBand = v->videoLowBandUrl;
  } else if (auto* w = dynamic_cast<const TAVVIWebpageObject*>(o)) {
    e.url = w->webpageUrl;
  } else if (auto* f = dynamic_cast<const TAVVIFileObject*>(o)) {
    e.fileExt = f->fileExtension;
    e.data = f->fileData;
  } else if (auto* a = dynamic_cast<const TAVVIAppExtendObject*>(o)) {
    e.url = a->url;
    e.extInfo = a->extInfo;
    e.data = a->fileData;
  } else if (auto* em = dynamic_cast<const TAVVIEmoticonObject*>(o)) {
    e.data = em->emoticonData;
  } else {
    return std::nullopt;
  }
  return e;
}

std::shared_ptr<TAVVIMediaObject> objectOf(unsigned type, const LinkEntries& e) {
  switch (type) {
    case 2: {
      auto o = TAVVIImageObject::object();
      o->imageUrl = e.url;
      o->imageData = e.data;
      return o;
    }
    case 3: {
      auto o = TAVVIMusicObject::object();
      o->musicUrl = e.url;
      o->musicLowBandUrl = e.lowBand;
      o->musicDataUrl = e.dataUrl;
      o->musicLowBandDataUrl = e.lowBandData;
      return o;
    }
    case 4: {
      auto o = TAVVIVideoObject::object();
      o->videoUrl = e.url;
      o->videoLowBandUrl = e.lowBand;
      return o;
    }
    case 5: {
      auto o = TAVVIWebpageObject::object();
      o->webpageUrl = e.url;
      return o;
    }
    case 6: {
      auto o = TAVVIFileObject::object();
      o->fileExtension = e.fileExt;
      o->fileData = e.data;
      return o;
    }
    case 7: {
      auto o = TAVVIAppExtendObject::object();
      o->url = e.url;
      o->extInfo = e.extInfo;
      o->fileData = e.data;
      return o;
    }
    case 8: {
      auto o = TAVVIEmoticonObject::object();
      o->emoticonData = e.data;
      return o;
    }
    default: return nullptr;
  }
}

}  // namespace

bool AppCommunicateData::attachmentInside() { return TavviApiUtil::isiOS7plus(); }

AppCommunicateData::AppCommunicateData(const fnd::Dictionary& list) {
  const fnd::Value* cmd = list.find(fnd::Value("command"));
  if (!cmd) return;
  command = static_cast<uint32_t>(std::strtoul(cmd->stringValue().c_str(), nullptr, 10));
  propertList = list;
  conversationAccount = text("account");
  const fnd::Value* back = list.find(fnd::Value("returnFromApp"));
  returnFromApp = !back || back->stringValue() == "1";
  openID = text("openID");
  sdkVer = text("sdkver");
  lang = text("language");
  country = text("country");
  result = 0;
  if (const fnd::Value* r = list.find(fnd::Value("result"))) result = intOf(*r);
  if (const fnd::Value* s = list.find(fnd::Value("scene"))) scene = intOf(*s);
}

void AppCommunicateData::set(const char* key, const Text& value) {
  if (value && propertList) propertList->setObject(fnd::Value(*value), fnd::Value(key));
}
void AppCommunicateData::setData(const char* key, const Data& value) {
  if (value && propertList) propertList->setObject(fnd::Value::data(*value), fnd::Value(key));
}
Text AppCommunicateData::text(const char* key) const {
  if (!propertList) return std::nullopt;
  const fnd::Value* v = propertList->find(fnd::Value(key));
  if (!v || !v->isString()) return std::nullopt;
  return v->str();
}
Data AppCommunicateData::data(const char* key) const {
  if (!propertList) return std::nullopt;
  const fnd::Value* v = propertList->find(fnd::Value(key));
  if (!v || !v->isData()) return std::nullopt;
  return v->bytes();
}

void AppCommunicateData::initCommonField(uint32_t cmd) {
  command = cmd;
  propertList = fnd::Dictionary();
  set("command", std::to_string(cmd));
  set("returnFromApp", std::string(returnFromApp ? "1" : "0"));
  set("result", std::to_string(result));
  set("account", conversationAccount);
  set("sdkver", std::string(kTavviSdkVersion));
}

void AppCommunicateData::putAttachment(const Data& d) {
  if (attachmentInside())
    setData("fileData", d);
  else
    fileData = d;
}

bool AppCommunicateData::MakeAuthRequest(const SendAuthReq& req) {
  if (!req.scope || !within(req.scope, kScopeMax) || !within(req.state, kStateMax)) return false;
  set("scope", req.scope);
  set("state", req.state);
  return true;
}

bool AppCommunicateData::MakeAuthResp(const SendAuthResp& resp) {
  if (!within(resp.state, kStateMax)) return false;
  set("state", resp.state);
  return true;
}

bool AppCommunicateData::MakeTextMessage(const Text& t) {
  if (!t || t->empty() || chars(*t) > kTextMax) return false;
  set("title", t);
  return true;
}

bool AppCommunicateData::MakeMediaMessage(const TAVVIMediaMessage* m) {
  if (!m) return false;
  if (!within(m->title, kTitleMax) || !within(m->description, kDescriptionMax) ||
      !withinBytes(m->thumbData, kThumbMax) || !within(m->mediaTagName, kTagMax) ||
      !within(m->messageExt, kExtMax) || !within(m->messageAction, kExtMax))
    return false;
  if (m->thumbData && !UIImage::imageWithData(*m->thumbData)) return false;
  set("title", m->title);
  set("description", m->description);
  setData("thumbData", m->thumbData);
  set("mediaTagName", m->mediaTagName);
  set("messageExt", m->messageExt);
  set("messageAction", m->messageAction);
  return MakeLinkObject(m->mediaObject.get());
}

bool AppCommunicateData::MakeLinkObject(const TAVVIMediaObject* o) {
  auto e = entriesOf(o);
  if (!e) return false;
  if (!e->url && !e->data && !e->extInfo) return false;
  for (const Text* u : {&e->url, &e->lowBand, &e->dataUrl, &e->lowBandData})
    if (!within(*u, kUrlMax)) return false;
  if (!within(e->extInfo, kExtInfoMax) || !within(e->fileExt, kFileExtMax) || !withinBytes(e->data, kDataMax))
    return false;
  set("objectType", std::to_string(o->typeCode()));
  set("mediaUrl", e->url);
  set("mediaLowBandUrl", e->lowBand);
  set("mediaDataUrl", e->dataUrl);
  set("mediaLowBandDataUrl", e->lowBandData);
  set("extInfo", e->extInfo);
  set("fileExt", e->fileExt);
  putAttachment(e->data);
  return true;
}

bool AppCommunicateData::MakeMediaInternalMessage(const TAVVIMediaInternalMessage* m) {
  if (!m) return false;
  if (!propertList) initCommonField(kCmdMediaMessage);
  set("title", m->title);
  set("description", m->description);
  setData("thumbData", m->thumbData);
  set("mediaTagName", m->mediaTagName);
  set("messageExt", m->messageExt);
  set("messageAction", m->messageAction);
  set("objectType", std::to_string(m->objectType));
  set("extInfo", m->extInfo);
  set("fileExt", m->fileExt);
  set("mediaUrl", m->mediaUrl);
  set("mediaLowBandUrl", m->mediaLowBandUrl);
  set("mediaDataUrl", m->mediaDataUrl);
  set("mediaLowBandDataUrl", m->mediaLowBandDataUrl);
  putAttachment(m->fileData);
  return true;
}

bool AppCommunicateData::ReqToData(const BaseReq* req, const TAVVIMediaInternalMessage* internal) {
  if (auto* a = dynamic_cast<const SendAuthReq*>(req)) {
    initCommonField(kCmdAuthRequest);
    return MakeAuthRequest(*a);
  }
  if (auto* s = dynamic_cast<const SendMessageToTAVVIReq*>(req)) {
    bool ok;
    if (s->bText) {
      initCommonField(kCmdTextMessage);
      ok = MakeTextMessage(s->text);
    } else {
      initCommonField(kCmdMediaMessage);
      ok = MakeMediaMessage(s->message.get());
    }
    set("scene", std::to_string(s->scene));
    set("openID", s->openID);
    return ok;
  }
  Text reqLang, reqCountry;
  if (auto* g = dynamic_cast<const GetMessageFromTAVVIReq*>(req)) {
    initCommonField(kCmdGetMessageReq);
    reqLang = g->lang;
    reqCountry = g->country;
  } else if (auto* sh = dynamic_cast<const ShowMessageFromTAVVIReq*>(req)) {
    initCommonField(kCmdMediaMessage);
    MakeMediaInternalMessage(internal);
    reqLang = sh->lang;
    reqCountry = sh->country;
  } else if (auto* l = dynamic_cast<const LaunchFromTAVVIReq*>(req)) {
    initCommonField(kCmdLaunchReq);
    MakeMediaInternalMessage(internal);
    reqLang = l->lang;
    reqCountry = l->country;
  } else {
    return false;
  }
  set("openID", req->openID);
  set("language", reqLang);
  set("country", reqCountry);
  return true;
}

bool AppCommunicateData::RespToData(const BaseResp* resp) {
  if (auto* a = dynamic_cast<const SendAuthResp*>(resp)) {
    initCommonField(kCmdAuthResp);
    return MakeAuthResp(*a);
  }
  if (auto* g = dynamic_cast<const GetMessageFromTAVVIResp*>(resp)) {
    if (g->bText) {
      initCommonField(kCmdTextMessage);
      return MakeTextMessage(g->text);
    }
    initCommonField(kCmdMediaMessage);
    return MakeMediaMessage(g->message.get());
  }
  if (dynamic_cast<const ShowMessageFromTAVVIResp*>(resp)) {
    initCommonField(kCmdShowMessageResp);
    return true;
  }
  if (auto* s = dynamic_cast<const SendMessageToTAVVIResp*>(resp)) {
    initCommonField(kCmdSendMessageResp);
    set("language", s->lang);
    set("country", s->country);
    return true;
  }
  return false;
}

MediaMessagePtr AppCommunicateData::mediaMessage() const {
  if (command == kCmdLaunchReq) {
    auto m = TAVVIMediaMessage::message();
    m->messageExt = text("messageExt");
    return m;
  }
  if (command != kCmdMediaMessage) return nullptr;
  auto type = text("objectType");
  if (!type) return nullptr;
  LinkEntries e;
  e.url = text("mediaUrl");
  e.lowBand = text("mediaLowBandUrl");
  e.dataUrl = text("mediaDataUrl");
  e.lowBandData = text("mediaLowBandDataUrl");
  e.extInfo = text("extInfo");
  e.fileExt = text("fileExt");
  e.data = fileData;
  auto object = objectOf(static_cast<unsigned>(std::strtoul(type->c_str(), nullptr, 10)), e);
  if (!object) return nullptr;
  auto m = TAVVIMediaMessage::message();
  m->title = text("title");
  m->description = text("description");
  m->thumbData = data("thumbData");
  m->mediaTagName = text("mediaTagName");
  m->messageExt = text("messageExt");
  m->messageAction = text("messageAction");
  m->mediaObject = object;
  return m;
}

std::shared_ptr<TAVVIMediaInternalMessage> AppCommunicateData::mediaInternalMessage() const {
  if (command != kCmdMediaMessage) return nullptr;
  auto type = text("objectType");
  if (!type) return nullptr;
  auto m = TAVVIMediaInternalMessage::message();
  m->objectType = static_cast<unsigned>(std::strtoul(type->c_str(), nullptr, 10));
  m->title = text("title");
  m->description = text("description");
  m->thumbData = data("thumbData");
  m->mediaTagName = text("mediaTagName");
  m->messageExt = text("messageExt");
  m->messageAction = text("messageAction");
  m->extInfo = text("extInfo");
  m->fileExt = text("fileExt");
  m->mediaUrl = text("mediaUrl");
  m->mediaLowBandUrl = text("mediaLowBandUrl");
  m->mediaDataUrl = text("mediaDataUrl");
  m->mediaLowBandDataUrl = text("mediaLowBandDataUrl");
  m->fileData = fileData;
  if (!within(m->title, kTitleMax) || !within(m->description, kDescriptionMax) ||
      !withinBytes(m->thumbData, kThumbMax) || !within(m->mediaTagName, kTagMax) ||
      !within(m->messageExt, kExtMax) || !within(m->messageAction, kExtMax) ||
      !within(m->mediaUrl, kUrlMax) || !within(m->mediaLowBandUrl, kUrlMax) ||
      !within(m->mediaDataUrl, kUrlMax) || !within(m->mediaLowBandDataUrl, kUrlMax) ||
      !within(m->extInfo, kExtInfoMax) || !within(m->fileExt, kFileExtMax) ||
      !withinBytes(m->fileData, kDataMax))
    return nullptr;
  if (!m->mediaUrl && !m->fileData && !m->extInfo) return nullptr;
  return m;
}

std::optional<TAVVIAuthInternal> AppCommunicateData::authRequest() const {
  if (command != kCmdAuthRequest) return std::nullopt;
  TAVVIAuthInternal a{text("scope"), text("state")};
  if (!a.scope || !within(a.scope, kScopeMax) || !within(a.state, kStateMax)) return std::nullopt;
  return a;
}

Text AppCommunicateData::textMessage() const {
  if (command != kCmdTextMessage) return std::nullopt;
  Text t = text("title");
  if (!within(t, kTextMax)) return std::nullopt;
  return t;
}

std::shared_ptr<BaseReq> AppCommunicateData::DataToReq() const {
  if (command == kCmdLaunchReq) {
    auto r = std::make_shared<LaunchFromTAVVIReq>();
    r->openID = openID;
    r->lang = lang;
    r->country = country;
    r->message = mediaMessage();
    return r;
  }
  if (command == kCmdGetMessageReq) {
    auto r = std::make_shared<GetMessageFromTAVVIReq>();
    r->openID = openID;
    r->lang = lang;
    r->country = country;
    return r;
  }
  if (command == kCmdMediaMessage) {
    MediaMessagePtr m = mediaMessage();
    if (!m || !dynamic_cast<TAVVIAppExtendObject*>(m->mediaObject.get())) return nullptr;
    auto r = std::make_shared<ShowMessageFromTAVVIReq>();
    r->openID = openID;
    r->message = m;
    r->lang = lang;
    r->country = country;
    return r;
  }
  return nullptr;
}

std::shared_ptr<BaseResp> AppCommunicateData::DataToResp() const {
  if (command == kCmdSendMessageRespLang || command == kCmdSendMessageResp) {
    auto r = std::make_shared<SendMessageToTAVVIResp>();
    r->errCode = result;
    if (command == kCmdSendMessageRespLang) {
      r->lang = lang;
      r->country = country;
    }
    return r;
  }
  if (command == kCmdAuthResp) {
    auto r = std::make_shared<SendAuthResp>();
    r->errCode = result;
    return r;
  }
  return nullptr;
}

}  // namespace tavvi
