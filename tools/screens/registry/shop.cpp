// The shop's goods list, VIP rows and gift-pack dialog over the local
// server's shop goods (the demo login: VIP 3), each on a plain backdrop as
// the shop screen holds them: a countdown running, discounts of -1 and 0,
// bought and unbought VIP gifts, a pack with a fragment among its contents;
// then the shop screen itself, opened from the main screen on each of its
// three tabs over the local server's goods and hire kinds.
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ShopScene/GoodList.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/ShopScene/ShopScene.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/VipScene.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/PlayerWorld.h"
#include "server/ShopService.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

const int kShopPaneX = 20, kShopPaneY = 60, kShopPaneW = 600, kShopPaneH = 940;
const int kShopBackdrop = static_cast<int>(0xffd7c4a1u);

// A backdrop the size of the screen, first on the system object: the root
// screen the dialogs show over. It holds the shop controller.
class ShopBackdrop : public Component {
 public:
  ShopBackdrop() {
    setPosition(0, 0);
    setSize(screens::kScreenW, screens::kScreenH);
    setBackColor(kShopBackdrop);
    append(&controler);
  }
  ~ShopBackdrop() override { removeAll(); }
  ShopControler controler;
};

ShopBackdrop* showShopWorld(screens::Stage& s) {
  auto* backdrop = new ShopBackdrop();
  s.adopt(backdrop);
  zeltest::PlayerWorld world;
  zeltest::ShopService shop(world);
  ShopSvrClientProto::TShopGoodsListRsp list = shop.list(static_cast<std::time_t>(screens::kStartMs / 1000));
  backdrop->controler.execute(msg::ShopGoodsList::kId, &list);
  ShopSvrClientProto::TQueryGoodsDetailRsp vipPack = shop.contents(201);
  backdrop->controler.execute(msg::ShopGoodsDetail::kId, &vipPack);
  // The stage answers no request.
  WaitingAnimation::destroyInstance();
  return backdrop;
}

// The shop screen on a tab, its first frame's requests answered as the
// local server answers them.
void showShopScreen(screens::Stage& s, _SHOPTABINDEX tab) {
  RootScene* root = screens::showRootScene(s);
  if (!root->gotoShop(tab)) return;
  auto* shop = dynamic_cast<ShopScene*>(root->getMainUI());
  if (!shop) return;
  s.frames(1);
  zeltest::PlayerWorld world;
  zeltest::ShopService service(world);
  const std::time_t now = static_cast<std::time_t>(screens::kStartMs / 1000);
  ShopSvrClientProto::TShopGainSageListRsp hires = service.hireList(now);
  HireController hiring;
  hiring.parseShopGainSageList(&hires);
  ShopSvrClientProto::TShopGoodsListRsp goods = service.list(now);
  shop->getControler().execute(msg::ShopGoodsList::kId, &goods);
  WaitingAnimation::destroyInstance();
}

const bool registered[] = {
    screens::registerScreen(
        "shop-hire", [](screens::Stage& s) { showShopScreen(s, SHOP_TAB_HIRE); }, 10),
    screens::registerScreen(
        "shop-goods", [](screens::Stage& s) { showShopScreen(s, SHOP_TAB_GOODS); }, 10),
    screens::registerScreen(
        "shop-vip", [](screens::Stage& s) { showShopScreen(s, SHOP_TAB_VIP); }, 10),
    screens::registerScreen("shop-goods-list",
                            [](screens::Stage& s) {
                              ShopBackdrop* b = showShopWorld(s);
                              auto* list = new GoodList(&b->controler);
                              list->setPosition(kShopPaneX, kShopPaneY);
                              list->setSize(kShopPaneW, kShopPaneH);
                              b->append(list);
                              b->addToRecycleList(list);
                              list->initDisplay(true);
                              WaitingAnimation::destroyInstance();
                            }),
    screens::registerScreen("shop-vip-list",
                            [](screens::Stage& s) {
                              ShopBackdrop* b = showShopWorld(s);
                              auto* pane = new VipScene(orect(kShopPaneX, kShopPaneY, kShopPaneX + kShopPaneW,
                                                              kShopPaneY + kShopPaneH));
                              pane->setControler(&b->controler);
                              b->append(pane);
                              b->addToRecycleList(pane);
                              pane->scrollToCurrentVipItem();
                            }),
    // Levels 1 and 2 bought: their rows show the privileges and the mark
    // of the bought gift; the list at its top, where they stand.
    screens::registerScreen("shop-vip-bought",
                            [](screens::Stage& s) {
                              ShopBackdrop* b = showShopWorld(s);
                              auto* pane = new VipScene(orect(kShopPaneX, kShopPaneY, kShopPaneX + kShopPaneW,
                                                              kShopPaneY + kShopPaneH));
                              pane->setControler(&b->controler);
                              b->append(pane);
                              b->addToRecycleList(pane);
                              if (ShopModel* model = ShopModel::sharedModel())
                                for (int mall : {201, 202})
                                  pane->updateVipItem(model->getVipParaByMallID(mall));
                              pane->getList()->setViewPortY(0);
                            }),
    screens::registerScreen("shop-gift-pack",
                            [](screens::Stage& s) {
                              ShopBackdrop* b = showShopWorld(s);
                              zeltest::PlayerWorld world;
                              zeltest::ShopService shop(world);
                              ShopSvrClientProto::TQueryGoodsDetailRsp pack = shop.contents(105);
                              b->controler.execute(msg::ShopGoodsDetail::kId, &pack);
                              WaitingAnimation::destroyInstance();
                            }),
};

}  // namespace
