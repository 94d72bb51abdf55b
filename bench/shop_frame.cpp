// One painted frame of the shop on its hiring tab (three free-hire
// countdowns running, the goods tab's 100 rows ticking their sale
// countdowns behind it) against the same frames' pictures drawn
// minimally, the medians on the screens harness's stage.
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/ShopScene/GoodList.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/ShopScene/ShopScene.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "engine_frame.h"
#include "gles_replay.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

constexpr int kShopGoodsRows = 100;
constexpr int kShopWarm = 10, kShopRounds = 120;
constexpr float kShopFrameSecs = 1.0f / 60;

void shopFrame(LumoGameSystem& sys) {
  ZelNode::sharedScheduler()->update(kShopFrameSecs);
  zelbench::engineFrame(sys, kShopFrameSecs);
}

}  // namespace

int main() {
  if (!zelbench::wanted("shop-frame")) return 0;
  screens::Stage stage;
  if (!stage.ok()) return zelbench::missing("shop-frame", stage.error());
  LumoGameSystem& sys = stage.system();
  RootScene* root = screens::showRootScene(stage);
  stage.frames(2);

  if (!root->gotoShop(SHOP_TAB_GOODS)) return zelbench::missing("shop-frame", "the shop is locked");
  auto* shop = dynamic_cast<ShopScene*>(root->getMainUI());
  if (!shop) return zelbench::missing("shop-frame", "no shop screen");
  stage.frames(1);
  ShopSvrClientProto::TShopGoodsListRsp goods;
  goods.iReturn = 0;
  for (int i = 0; i < kShopGoodsRows; ++i) {
    GameSvrClientProto::TShopGoodsInfo g;
    g.iMallID = 1000 + i;
    g.iGoodsType = 4;
    g.iGoods = 60001 + i % 6;
    g.sName = "good" + std::to_string(i);
    g.sDesc = "a good on sale for a while";
    g.iCurryType = 1 + i % 2;
    g.iPrice = 100 + i;
    g.iDisPrice = i % 3 ? -1 : 50;
    g.iLeftCanBuySecs = 3600 + i * 60;
    g.iNum = 1 + i % 5;
    g.stMallItemCfgInfo.iIcon = 60001 + i % 6;
    goods.vecShopGoods.push_back(g);
  }
  shop->getControler().execute(msg::ShopGoodsList::kId, &goods);
  ShopSvrClientProto::TShopGainSageListRsp hires;
  hires.iReturn = 0;
  hires.iHireExtra = 2;
  for (int mall = 1; mall <= 3; ++mall) {
    ShopSvrClientProto::TShopGainSageInfo k;
    k.iMallID = mall;
    k.iPrice = 100 * mall;
    k.iTotalFreeTimes = 1;
    k.iLeftFreeDoSageSecs = 600 * mall;
    hires.vecShopGainSageInfo.push_back(k);
  }
  hires.stGainShowedHeroInfo.vecGoldGainedHeroIds = {110, 112};
  hires.stGainShowedHeroInfo.vecSliverGainedHeroIds = {105, 106};
  HireController hiring;
  hiring.parseShopGainSageList(&hires);
  shop->setTab(SHOP_TAB_HIRE);
  WaitingAnimation::destroyInstance();
  if (!shop->getGoodList() || shop->getGoodList()->getRows().size() != kShopGoodsRows)
    return zelbench::missing("shop-frame", "the goods rows were not built");
  stage.frames(2);
  for (int i = 0; i < kShopWarm; ++i) shopFrame(sys);
  zelbench::FramePair frames("shop-frame");
  for (int i = 0; i < kShopRounds; ++i) frames.run([&] { shopFrame(sys); });
  frames.report();
  return 0;
}
