// The start-up: the logo, and over it the prompts its controller's notices
// become (the reconnection dialogs, the upgrade question, the storage notice).
#include <string>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/Logo/LogoScene.h"
#include "client/Scene/Util/DialogUtil.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

std::string gbk(const char* utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

LogoScene* showLogo(screens::Stage& s) {
  LogoScene* logo = new LogoScene();
  s.adopt(logo);
  logo->showNotify();
  return logo;
}

const bool registered[] = {
    screens::registerScreen("logo", [](screens::Stage& s) { showLogo(s); }),
    screens::registerScreen("startup-no-network",
                            [](screens::Stage& s) { showLogo(s)->onDnsTimeout(gbk(kNoNetworkText)); }),
    screens::registerScreen("startup-network-cut",
                            [](screens::Stage& s) { showLogo(s)->onZoneTimeout(gbk(kNetworkCutText)); }),
    screens::registerScreen(
        "startup-config-error",
        [](screens::Stage& s) { showLogo(s)->onCfgFileTimeout(gbk(kCfgParseFailedText)); }),
    screens::registerScreen("startup-upgrade",
                            [](screens::Stage& s) {
                              std::string none;
                              showLogo(s)->onPackageUpdate(none);
                            }),
    screens::registerScreen("startup-storage",
                            [](screens::Stage& s) {
                              showLogo(s);
                              DialogUtil::showComfirmDialog(gbk(kStorageFailedText).c_str(),
                                                            static_cast<ZelNode*>(nullptr), nullptr);
                            }),
};

}  // namespace
