// The two accumulate pages over the main city, on the local server's
// activities: the login page after two logins with its first reward taken,
// the consumption page after 150 ingots spent, and the reward dialog of the
// login page's second reward, which can be taken.
#include "client/Protocol/GameEnum.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/ActivityConsume/ActivityConsumeModel.h"
#include "client/Scene/ActivityConsume/ActivityConsumeController.h"
#include "client/Scene/ActivityConsume/ActivityConsumeScene.h"
#include "client/Scene/ActivityLogin/ActivityLoginScene.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/ActivityConsumeService.h"
#include "server/PlayerWorld.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace G = GameSvrClientProto;

namespace {

using zeltest::ActivityConsumeService;

const int kAccumulatePageTop = 120;
const int kAccumulateFrames = 8;

void placeAccumulatePage(RootScene* root, AccumulatePage* page) {
  page->setPosition(0, kAccumulatePageTop);
  root->append(page);
  page->releaseToHolders();
  page->showNotify();
}

ActivityLoginScene* showLoginPage(screens::Stage& s) {
  RootScene* root = screens::showRootScene(s);
  zeltest::PlayerWorld world;
  ActivityConsumeService service(world);
  service.loggedIn();
  service.loggedIn();
  G::TGameLoginUserInfo player;
  service.take(ActivityConsumeService::kLoginActivity, 11, player);
  auto* page = new ActivityLoginScene(ActivityConsumeService::kLoginActivity, nullptr);
  G::TGetAccumulateInfoRsp rsp = service.info(ActivityConsumeService::kLoginActivity);
  page->getController()->execute(msg::AccumulateInfo::kId, &rsp);
  placeAccumulatePage(root, page);
  return page;
}

void showConsumePage(screens::Stage& s) {
  RootScene* root = screens::showRootScene(s);
  zeltest::PlayerWorld world;
  ActivityConsumeService service(world);
  service.ingotsNow(1000);
  service.ingotsNow(850);
  auto* page = new ActivityConsumeScene(ActivityConsumeService::kConsumeActivity, nullptr);
  G::TGetAccumulateInfoRsp rsp = service.info(ActivityConsumeService::kConsumeActivity);
  page->getController()->execute(msg::AccumulateInfo::kId, &rsp);
  placeAccumulatePage(root, page);
}

void showRewardDialog(screens::Stage& s) {
  ActivityLoginScene* page = showLoginPage(s);
  zeltest::PlayerWorld world;
  ActivityConsumeService service(world);
  ShopSvrClientProto::TShopWhGoodsDetailReq req;
  req.iGoodsID = page->getModel()->getAccumulateInfo()[1].stItemBriefCfgInfo.iID;
  req.iSource = G::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_LOGIN;
  ShopSvrClientProto::TShopWhGoodsDetailRsp rsp = service.contents(req);
  page->getController()->execute(msg::WarehouseGoodsDetail::kId, &rsp);
  WaitingAnimation::destroyInstance();
}

const bool registered[] = {
    screens::registerScreen(
        "accumulate-login", [](screens::Stage& s) { showLoginPage(s); }, kAccumulateFrames),
    screens::registerScreen("accumulate-consume", showConsumePage, kAccumulateFrames),
    screens::registerScreen("accumulate-reward", showRewardDialog, kAccumulateFrames),
};

}  // namespace
