// The root scene: the broadcast band running over the main city. (The
// placeholder page of an entry without a page is reached by no entry now;
// its test builds it for itself.)
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/MainScene/RootScene.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

// At 3 pixels a frame the first line is well inside the band by then.
const int kBandFrames = 60;

const bool registered[] = {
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
