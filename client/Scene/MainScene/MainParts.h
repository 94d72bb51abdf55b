// The root scene's calls into the bars, the main city, the main model and
// the tutorial controller, gathered in one place.
#pragma once

namespace zelframe {

class Component;
class FuncSelScene;
class PlayerInfo;
class RootScene;
class StudioWindow;

namespace mainparts {

FuncSelScene* makeFuncBar();
Component* asComponent(FuncSelScene* bar);
void highlight(FuncSelScene* bar, int index);
void setNewFlag(FuncSelScene* bar, int index, bool on);

PlayerInfo* makePlayerInfo();
Component* asComponent(PlayerInfo* bar);

StudioWindow* makeMainCity(RootScene* root);
// The player detail dialog on the main model's display record.
StudioWindow* makePlayInfoDetail();

// The level-gated features, in the order of the lock texts.
enum Feature { FEATURE_SHOP = 0, FEATURE_ADVENTURE = 1, FEATURE_PVP = 2, FEATURE_TERRITORY = 3 };
bool isEnabled(Feature feature);
int enabledLevel(Feature feature);
bool shouldShowActivity();
void onMainSceneShowed();
bool isShowingGuide();
bool isGuideScene(Component* component);

// The main model's purchases left of a buy type (0 orders, 1 forage, 2 ladder).
void setMainParamLeft(int buyType, int left);
void handleTokenInvalid();

}  // namespace mainparts
}  // namespace zelframe
