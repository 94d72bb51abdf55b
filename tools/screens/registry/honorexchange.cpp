// The honour exchange over the local server's first list, 70 honour left
// after the soul lot was bought, the next free list at 21 today.
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorExchangeDialog.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorModel.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/HonorExchangeService.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

const int kHonourBack = static_cast<int>(0xff1e2a1a);
const int kHonourShown = 70, kHonourBoughtMall = 402, kHonourNextHour = 21;
const int kHonourFrames = 10;

void showHonourExchange(screens::Stage& s) {
  auto* back = new StudioWindow();
  back->setSize(screens::kScreenW, screens::kScreenH);
  back->setBackColor(kHonourBack);
  s.adopt(back);
  ModelManager::sharedInstance();
  DataCenter* d = DataCenter::sharedDataCenter();
  d->territoryDataSource.getData().iHonor = kHonourShown;
  auto* dialog = new HonorExchangeDialog();
  dialog->placeOnScreen();
  dialog->show(back);
  // The list answered, as the controller stores it.
  if (HonorModel* model = HonorModel::sharedModel()) model->setListRequested(false);
  ShopSvrClientProto::TTerriShopGoodsListRsp rsp;
  rsp.vecShopGoodsInfo = zeltest::HonorExchangeService::listAt(0);
  rsp.vecParam2 = {kHonourBoughtMall};
  rsp.iParam3 = 3600;
  rsp.iParam8 = kHonourNextHour;
  d->honorDataSource.updateData(&rsp);
  WaitingAnimation::notifyDispose();
}

const bool honourRegistered[] = {
    screens::registerScreen("honour-exchange", showHonourExchange, kHonourFrames),
};

}  // namespace
