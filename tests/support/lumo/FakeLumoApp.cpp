#include "support/lumo/FakeLumoApp.h"

#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/UIPasteboard.h"
#include "compat/uikit/UIApplication.h"

namespace zeltest {

namespace {
const char* const kLoginPrefix = "mlumoOpensdkSSoLogin://SSoLogin/";
const char* const kItemType = "sarnappDataType";
}  // namespace

FakeLumoApp::FakeLumoApp(int level) {
  UIApplication* app = UIApplication::sharedApplication();
  before_ = app->installedSchemes();
  std::vector<std::string> schemes = before_;
  schemes.push_back("mlumoOpensdkSSoLogin");
  if (level >= 2) schemes.push_back("mlumoopensdkapiV2");
  if (level >= 3) schemes.push_back("mlumozrc");
  if (level >= 4) schemes.push_back("mlumoopensdkapiV3");
  app->setInstalledSchemes(schemes);
}

FakeLumoApp::~FakeLumoApp() { UIApplication::sharedApplication()->setInstalledSchemes(before_); }

bool FakeLumoApp::answer() {
  UIApplication* app = UIApplication::sharedApplication();
  std::string found;
  for (const std::string& u : app->openedURLs())
    if (u.compare(0, std::string(kLoginPrefix).size(), kLoginPrefix) == 0) found = u;
  if (found.empty()) return false;
  app->clearOpenedURLs();
  url_ = found;
  // <login prefix><callback scheme>/<pasteboard>?generalpastboard=<0|1>
  std::string rest =
      fnd::percentUnescape(found.substr(std::string(kLoginPrefix).size())).value_or(std::string());
  size_t slash = rest.find('/');
  size_t query = rest.find('?');
  if (slash == std::string::npos || query == std::string::npos) return false;
  std::string scheme = rest.substr(0, slash);
  where_ = rest.substr(slash + 1, query - slash - 1);
  general_ = rest.substr(query) == "?generalpastboard=1";

  fnd::UIPasteboard* pb = general_ ? fnd::UIPasteboard::generalPasteboard()
                                   : fnd::UIPasteboard::pasteboardWithName(where_, false);
  std::string type = general_ ? where_ : kItemType;
  request_ = fnd::Value();
  if (pb)
    if (auto data = pb->dataForPasteboardType(type))
      request_ = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*data).value;
  if (pb && !writeNoReply_) {
    auto archived = fnd::NSKeyedArchiver::archivedDataWithRootObject(fnd::Value(reply_));
    if (archived) pb->setDataForPasteboardType(*archived, type);
  }
  if (!general_ && writeNoReply_) fnd::UIPasteboard::removePasteboardWithName(where_);
  callback_ = scheme + "://sarnapp/lumo/0?generalpastboard=" + (general_ ? "1" : "0");
  handled_ = app->handleOpenURL(callback_, "com.lumo.app");
  return true;
}

}  // namespace zeltest
