#include "ZRExtention/OpenApi/AppCommunicate/AppRecords.h"

#include <limits>
#include <mutex>

namespace tavvi {

namespace {

using Text = std::optional<std::string>;

void putText(fnd::NSKeyedArchiver& c, const Text& t, const char* key) {
  c.encodeObject(t ? fnd::Value(*t) : fnd::Value(), key);
}

Text readText(fnd::NSKeyedUnarchiver& c, const char* key) {
  fnd::Value v = c.decodeValueForKey(key);
  if (!v.isString()) return std::nullopt;
  return v.str();
}

}  // namespace

void AppSettingItem::encodeWithCoder(fnd::NSKeyedArchiver& c) const {
  putText(c, appID, "appID");
  putText(c, openID, "openID");
  c.encodeInt32(flag, "flag");
  c.encodeBool(appAddedByUser, "appAddedByUser");
}

std::shared_ptr<AppSettingItem> AppSettingItem::decode(fnd::NSKeyedUnarchiver& c) {
  auto item = std::make_shared<AppSettingItem>();
  item->appID = readText(c, "appID");
  item->openID = readText(c, "openID");
  item->flag = c.decodeInt32ForKey("flag");
  item->appAddedByUser = c.decodeBoolForKey("appAddedByUser");
  return item;
}

void AppRegisterInfo::encodeWithCoder(fnd::NSKeyedArchiver& c) const {
  c.encodeBool(added, "added");
  putText(c, appID, "appID");
  putText(c, appIdentifier, "appIdentifier");
  putText(c, appName, "appName");
  putText(c, appName4ZhTw, "appName4ZhTw");
  putText(c, appName4EnUs, "appName4EnUs");
  putText(c, description, "description");
  putText(c, description4EnUs, "description4EnUs");
  putText(c, description4ZhTw, "description4ZhTw");
  putText(c, appurl, "appurl");
  c.encodeBool(needUpdateInfo, "needUpdateInfo");
  c.encodeBool(needUpdateIcon, "needUpdateIcon");
  c.encodeBool(needUpdateWaterMark, "needUpdateWaterMark");
  c.encodeInt64(appInfoVer, "appInfoVer");
  putText(c, appiconurl, "appiconurl");
  putText(c, appwatermarkurl, "appwatermarkurl");
  c.encodeInt64(lastUpdateInfoTime, "lastUpdateInfoTime");
  c.encodeInt64(lastUpdateWatermarkTime, "lastUpdateWatermarkTime");
  c.encodeInt64(lastUpdateIconTime, "lastUpdateIconTime");
  putText(c, apptypelist, "apptypelist");
  putText(c, appdevinfo, "appdevinfo");
  c.encodeInt32(appinfoflag, "appinfoflag");
  c.encodeInt32(appupdateversion, "appupdateversion");
  c.encodeBool(appcanshownew, "appcanshownew");
  c.encodeBool(isnewapp, "isnewapp");
  putText(c, appdownloadurl, "appdownloadurl");
  putText(c, appdownloadurlmd5, "appdownloadurlmd5");
  c.encodeInt32(nextupdateinfotime, "nextupdateinfotime");
}

std::shared_ptr<AppRegisterInfo> AppRegisterInfo::decode(fnd::NSKeyedUnarchiver& c) {
  auto r = std::make_shared<AppRegisterInfo>();
  r->added = c.decodeBoolForKey("added");
  r->appID = readText(c, "appID");
  r->appIdentifier = readText(c, "appIdentifier");
  r->appName = readText(c, "appName");
  r->appName4ZhTw = readText(c, "appName4ZhTw");
  r->appName4EnUs = readText(c, "appName4EnUs");
  r->description = readText(c, "description");
  r->description4EnUs = readText(c, "description4EnUs");
  r->description4ZhTw = readText(c, "description4ZhTw");
  r->appurl = readText(c, "appurl");
  r->needUpdateInfo = c.decodeBoolForKey("needUpdateInfo");
  r->needUpdateIcon = c.decodeBoolForKey("needUpdateIcon");
  r->needUpdateWaterMark = c.decodeBoolForKey("needUpdateWaterMark");
  r->appInfoVer = c.decodeInt64ForKey("appInfoVer");
  r->appiconurl = readText(c, "appiconurl");
  r->appwatermarkurl = readText(c, "appwatermarkurl");
  r->lastUpdateInfoTime = c.decodeInt64ForKey("lastUpdateInfoTime");
  r->lastUpdateWatermarkTime = c.decodeInt64ForKey("lastUpdateWatermarkTime");
  r->lastUpdateIconTime = c.decodeInt64ForKey("lastUpdateIconTime");
  r->apptypelist = readText(c, "apptypelist");
  r->appdevinfo = readText(c, "appdevinfo");
  r->appinfoflag = c.decodeInt32ForKey("appinfoflag");
  r->appupdateversion = c.decodeInt32ForKey("appupdateversion");
  r->appcanshownew = c.decodeBoolForKey("appcanshownew");
  r->isnewapp = c.decodeBoolForKey("isnewapp");
  r->appdownloadurl = readText(c, "appdownloadurl");
  r->appdownloadurlmd5 = readText(c, "appdownloadurlmd5");
  // Another writer may have stored it wider: a value that does not fit is
  // not cut to a wrong time.
  const int64_t next = c.decodeInt64ForKey("nextupdateinfotime");
  const bool fits =
      next >= std::numeric_limits<int32_t>::min() && next <= std::numeric_limits<int32_t>::max();
  r->nextupdateinfotime = fits ? static_cast<int32_t>(next) : 0;
  return r;
}

std::string AppRegisterInfo::text() const {
  return "{ name:" + appName.value_or("(null)") + " appid:" + appID.value_or("(null)") + "}";
}

void registerAppRecordCoding() {
  static std::once_flag once;
  std::call_once(once, [] {
    fnd::NSKeyedUnarchiver::registerClass("AppSettingItem", [](fnd::NSKeyedUnarchiver& c) -> fnd::ObjectPtr {
      return AppSettingItem::decode(c);
    });
    fnd::NSKeyedUnarchiver::registerClass("AppRegisterInfo", [](fnd::NSKeyedUnarchiver& c) -> fnd::ObjectPtr {
      return AppRegisterInfo::decode(c);
    });
  });
}

}  // namespace tavvi
