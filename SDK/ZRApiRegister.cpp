#include "SDK/ZRApiRegister.h"

#include "ZRExtention/OpenApi/AppCommunicate/AppCommunicate.h"
#include "ZRExtention/OpenApi/AppCommunicate/TavviApiUtil.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/UIPasteboard.h"

namespace tavvi {

namespace {

size_t charCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xc0) != 0x80) n += c >= 0xf0 ? 2 : 1;
  return n;
}

}  // namespace

std::optional<fnd::Dictionary> ZRApiRegister::getRegisterDictionary(fnd::UIPasteboard* pasteboard) {
  if (!pasteboard) return std::nullopt;
  auto list = TavviApiUtil::propertyListFromData(pasteboard->dataForPasteboardType(kTavviPasteboardType));
  if (!list || !list->isDictionary()) return std::nullopt;
  return list->dict();
}

std::optional<std::string> ZRApiRegister::getIconString() {
  fnd::NSBundle* bundle = fnd::NSBundle::mainBundle();
  fnd::Value info = bundle->infoDictionary();
  if (!info.isDictionary() || info.count() == 0) return std::nullopt;
  std::string name;
  fnd::Value files = info["CFBundleIconFiles"];
  bool twoX = TavviApiUtil::is2xScreen();
  if (files.isArray() && files.count() > 0) {
    for (const fnd::Value& f : files.arr()) {
      bool has2x = f.stringValue().find("@2x") != std::string::npos;
      if (has2x == twoX) {
        name = f.stringValue();
        break;
      }
    }
    if (name.empty()) name = files.arr().back().stringValue();
  } else {
    name = info["CFBundleIconFile"].stringValue();
  }
  if (name.empty()) name = twoX ? "Icon@2x.png" : "Icon.png";
  return bundle->bundlePath() + "/" + name;
}

fnd::Dictionary ZRApiRegister::buildAppDictionary(const std::string& appId,
                                                  const std::optional<fnd::Dictionary>& old) {
  fnd::NSBundle* bundle = fnd::NSBundle::mainBundle();
  fnd::Value info = bundle->infoDictionary();
  fnd::Dictionary d;
  d.setObject(fnd::Value(appId), fnd::Value("appID"));
  if (info["CFBundleIdentifier"].isString())
    d.setObject(info["CFBundleIdentifier"], fnd::Value("appIdentifier"));
  fnd::Value name = info["CFBundleDisplayName"];
  if (!name.isString() || name.str().empty()) name = info["CFBundleName"];
  if (name.isString()) d.setObject(name, fnd::Value("appName"));
  std::optional<fnd::Bytes> icon;
  if (auto path = getIconString()) icon = fnd::readFile(*path);
  if (!icon) icon = fnd::readFile(bundle->bundlePath() + "/Icon.png");
  if (icon) d.setObject(fnd::Value::data(*icon), fnd::Value("appIcon"));
  std::string now = std::to_string(static_cast<long>(fnd::Clock::now()));
  const fnd::Value* first = old ? old->find(fnd::Value("firstLaunchTime")) : nullptr;
  d.setObject(first ? *first : fnd::Value(now), fnd::Value("firstLaunchTime"));
  d.setObject(fnd::Value(now), fnd::Value("laststLaunchTime"));
  return d;
}

bool ZRApiRegister::registerApp(const std::string& appId, const std::optional<std::string>& description) {
  if (appId.empty()) return false;
  fnd::UIPasteboard* p = fnd::UIPasteboard::pasteboardWithName(getRegisterPasteboardName(), true);
  if (!p) return false;
  if (!p->isPersistent()) p->setPersistent(true);
  fnd::Dictionary all = getRegisterDictionary(p).value_or(fnd::Dictionary());
  std::optional<fnd::Dictionary> old;
  if (const fnd::Value* v = all.find(fnd::Value(appId)))
    if (v->isDictionary()) old = v->dict();
  fnd::Dictionary app = buildAppDictionary(appId, old);
  if (description && !description->empty() && charCount(*description) <= 1024)
    app.setObject(fnd::Value(*description), fnd::Value("appDescriptionSDK"));
  all.setObject(fnd::Value(app), fnd::Value(appId));
  auto data = TavviApiUtil::dataFromPropertyList(fnd::Value(all));
  if (!data) return false;
  return p->setDataForPasteboardType(*data, kTavviPasteboardType);
}

}  // namespace tavvi
