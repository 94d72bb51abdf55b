// The root scene: a feature not built yet shown by its placeholder page,
// and the broadcast band running over the main city.
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/LordScene/LordScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/RootScene.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

// At 3 pixels a frame the first line is well inside the band by then.
const int kBandFrames = 60;

const bool registered[] = {
    screens::registerScreen("root-placeholder",
                            [](screens::Stage& s) {
                              // Every entry has its page now: the lord's is left out for the picture.
                              MainPages::registerPage(ENTRY_SELF, nullptr);
                              s.onTeardown([] {
                                MainPages::registerPage(ENTRY_SELF,
                                                        [] { return new LordScene(LORD_TAB_INFO); });
                              });
                              RootScene* root = screens::showRootScene(s);
                              root->gotoSelf(LORD_TAB_INFO);
                            }),
    screens::registerScreen(
        "root-broadcast",
        [](screens::Stage& s) {
          RootScene* root = screens::showRootScene(s);
          std::vector<std::string> lines = {
              ZAduzev::G_CodeConverter::toGbk("【公告】天梯赛季今晚结算，主公们抓紧冲榜！"),
              ZAduzev::G_CodeConverter::toGbk("【公告】新武将即将登场。")};
          root->showBroadCast(lines);
        },
        kBandFrames),
};

}  // namespace
