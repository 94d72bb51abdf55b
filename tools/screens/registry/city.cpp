// The main city: the main screen on its first page, as the login leaves it,
// and the same with a friend notice, a gift to take and gifts in the inbox.
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

const bool registered[] = {
    screens::registerScreen("main-city", [](screens::Stage& s) { screens::showRootScene(s); }),
    screens::registerScreen("main-city-notices",
                            [](screens::Stage& s) {
                              MainCityFeatures waiting;
                              waiting.giftBagCanReceive = [] { return true; };
                              MainCityScene::setFeatures(waiting);
                              s.onTeardown([] { MainCityScene::setFeatures(MainCityFeatures()); });
                              MainCityScene* city =
                                  dynamic_cast<MainCityScene*>(screens::showRootScene(s)->getMainUI());
                              if (!city) return;
                              FriendData& f = DataCenter::sharedDataCenter()->friendDataSource.getData();
                              f.friendNotifyFlag = 1;
                              f.fightNotifyFlag = 0;
                              city->updateCityFriendState();
                              city->setInboxRewardIconVisible(true);
                              city->updateGiftBagBtnState();
                            }),
};

}  // namespace
