#include "client/Scene/MainScene/MainParts.h"

#include "client/Scene/MainScene/RootScene.h"

namespace zelframe {
namespace mainparts {

FuncSelScene* makeFuncBar() { return nullptr; }
Component* asComponent(FuncSelScene*) { return nullptr; }
void highlight(FuncSelScene*, int) {}
void setNewFlag(FuncSelScene*, int, bool) {}

PlayerInfo* makePlayerInfo() { return nullptr; }
Component* asComponent(PlayerInfo*) { return nullptr; }

StudioWindow* makeMainCity(RootScene*) { return nullptr; }
StudioWindow* makePlayInfoDetail() { return nullptr; }

bool isEnabled(Feature) { return true; }
int enabledLevel(Feature) { return 0; }
bool shouldShowActivity() { return false; }
void onMainSceneShowed() {}
bool isShowingGuide() { return false; }
bool isGuideScene(Component*) { return false; }

void setMainParamLeft(int, int) {}
void handleTokenInvalid() {}

}  // namespace mainparts
}  // namespace zelframe
