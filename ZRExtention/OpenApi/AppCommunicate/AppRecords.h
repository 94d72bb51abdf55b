// Two records of the link's format that travel as keyed archives: an app's
// setting (which app, whose login, its flag) and an app's registration
// (names, texts, links and the update bookkeeping). The coding keys are
// the ones the Tavvi app reads by name. The link itself neither writes nor
// reads them.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "compat/foundation/NSKeyedArchiver.h"

namespace tavvi {

class AppSettingItem : public fnd::NSCoding {
 public:
  std::optional<std::string> appID, openID;
  int32_t flag = 0;
  bool appAddedByUser = false;

  std::string className() const override { return "AppSettingItem"; }
  void encodeWithCoder(fnd::NSKeyedArchiver& coder) const override;
  static std::shared_ptr<AppSettingItem> decode(fnd::NSKeyedUnarchiver& coder);
};

class AppRegisterInfo : public fnd::NSCoding {
 public:
  using Text = std::optional<std::string>;
  bool added = false;  // added by the user
  Text appID, appIdentifier, appName, appName4ZhTw, appName4EnUs;
  Text description, description4EnUs, description4ZhTw;
  Text appurl;  // where the app installs from
  bool needUpdateInfo = false, needUpdateIcon = false, needUpdateWaterMark = false;
  int64_t appInfoVer = 0;
  Text appiconurl, appwatermarkurl;
  int64_t lastUpdateInfoTime = 0, lastUpdateWatermarkTime = 0, lastUpdateIconTime = 0;
  Text apptypelist, appdevinfo;
  int32_t appinfoflag = 0, appupdateversion = 0;
  bool appcanshownew = false, isnewapp = false;
  Text appdownloadurl, appdownloadurlmd5;
  // Written as a 32-bit number; read back as an integer and kept when it
  // fits, else 0.
  int32_t nextupdateinfotime = 0;

  std::string className() const override { return "AppRegisterInfo"; }
  void encodeWithCoder(fnd::NSKeyedArchiver& coder) const override;
  static std::shared_ptr<AppRegisterInfo> decode(fnd::NSKeyedUnarchiver& coder);
  // The text form: "{ name:<appName> appid:<appID>}", "(null)" for a missing one.
  std::string text() const;
};

// Lets the unarchiver make both records back by their class names.
void registerAppRecordCoding();

}  // namespace tavvi
