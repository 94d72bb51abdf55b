// The main city: the main screen on its first page, as the login leaves it.
#include "client/Scene/MainScene/RootScene.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

const bool registered[] = {
    screens::registerScreen("main-city",
                            [](screens::Stage& s) {
                              RootScene* root = new RootScene();
                              s.adopt(root);
                              root->showNotify();
                            }),
};

}  // namespace
