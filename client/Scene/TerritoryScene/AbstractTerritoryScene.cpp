#include "client/Scene/TerritoryScene/AbstractTerritoryScene.h"

#include <string>
#include <typeinfo>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/TextUtil.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/MainScene/RootController.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "client/Scene/Util/DialogUtil.h"

namespace zelframe {

namespace {

const char* const kOfferPackage = "CommonScene.pakx";
const int kTextTable = 0, kTextColumn = 1;
// Dialog layouts of the common package: the priced offer, the way to the
// shop, the plain confirmation.
const int kPricedScene = 6, kShopScene = 8, kConfirmScene = 0;
const _TIPS_TYPE kPricedTips = 2, kShopTips = 0, kConfirmTips = 3;
const int kOkButton = 0, kCloseButton1 = 1, kCloseButton2 = 2;
const size_t kOfferLimit = 512;
const int kMatchOrdersVariable = 174;
// The VIP tab of the shop, where more purchases are sold.
const int kShopVipTab = 3;

// One purchase: its counters, its texts by row and its request.
struct Offer {
  int left;
  int price;
  int pricedRow, plainRow, noneRow;
};

Offer offerOf(int kind) {
  MainModel* main = MainModel::sharedModel();
  TMainParam* m = main ? main->getMainParam() : nullptr;
  switch (kind) {
    case AbstractTerritoryScene::kOfferPayTaxes:
      return {m ? m->iNowLeftIngotBuyOtherTimes : 0, m ? m->iNowIngotOtherAmount : 0, 10, 15, 4};
    case AbstractTerritoryScene::kOfferMilitary:
      return {m ? m->iNowLeftIngotBuyMOrdersTimes : 0, m ? m->iNowIngotMOrdersAmount : 0, 8, 13, 2};
    default: return {m ? m->iNowLeftIngotBuyForageTimes : 0, m ? m->iNowIngotForageAmount : 0, 7, 12, 1};
  }
}

int ingots() {
  MainModel* main = MainModel::sharedModel();
  return main ? main->getMainParam()->ingotLeftAmount : 0;
}

void sendPurchase(int kind) {
  switch (kind) {
    case AbstractTerritoryScene::kOfferPayTaxes: TerritoryController::sendPayTaxesReq(); break;
    case AbstractTerritoryScene::kOfferMilitary:
      RootController::requestBuyMilitary(AbstractTerritoryScene::kMilitaryGoodsId);
      break;
    default: RootController::requestBuyForage(AbstractTerritoryScene::kForageGoodsId); break;
  }
}

// Column 1 of a row of the common package's text table (GBK); empty when
// the row is missing.
std::string textRow(CProject* common, int row) {
  std::string text;
  if (common) TableDataSearcher::searchValue(common, kTextTable, row, kTextColumn, DTYPE_STRING, text);
  return text;
}

bool isScene(StudioWindow* dialog, CProject* project, int scene) {
  return project && dialog->getScene() &&
         static_cast<CABase*>(dialog->getScene()) == project->GetObject(scene, ATYPE_SCENE);
}

}  // namespace

AbstractTerritoryScene::AbstractTerritoryScene() { m_commonProject = m_kit.loadPackage(kOfferPackage); }

int AbstractTerritoryScene::matchOrders() {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TGlobalVariable* row =
      db ? db->searchGlobalVariable(kMatchOrdersVariable) : nullptr;
  return row ? TextUtil::strToInt(row->sParam) : 0;
}

AbstractTerritoryScene::~AbstractTerritoryScene() = default;

void AbstractTerritoryScene::showBuyPayTaxesMsgBox() { showOffer(kOfferPayTaxes); }
void AbstractTerritoryScene::showBuyForageMsgBox() { showOffer(kOfferForage); }
void AbstractTerritoryScene::showBuyMilitaryMsgBox() { showOffer(kOfferMilitary); }

void AbstractTerritoryScene::showOffer(int kind) {
  m_dialogKind = kind;
  const Offer o = offerOf(kind);
  if (o.price != 0) {
    // The row is the package's: filled without printf.
    const std::string text =
        screenkit::formatText(textRow(m_commonProject, o.pricedRow), {o.price}, kOfferLimit);
    DialogUtil::showPayTipsDialog(text.c_str(), m_commonProject, this, this, kPricedTips);
  } else {
    DialogUtil::showPayTipsDialog(textRow(m_commonProject, o.plainRow).c_str(), m_commonProject, this, this,
                                  kConfirmTips);
  }
}

bool AbstractTerritoryScene::itemAction(Component* item, Component* sender) {
  if (SceneBase::itemAction(item, sender)) return true;
  switch (m_dialogKind) {
    case kOfferPayTaxes: itemLogicForPayTaxes(item, sender); break;
    case kOfferForage: itemLogicForBuyForage(item, sender); break;
    case kOfferMilitary: itemActionForBuyMilitary(item, sender); break;
    default: break;
  }
  return true;
}

void AbstractTerritoryScene::itemLogicForPayTaxes(Component* item, Component* sender) {
  answerOffer(kOfferPayTaxes, item, sender);
}
void AbstractTerritoryScene::itemLogicForBuyForage(Component* item, Component* sender) {
  answerOffer(kOfferForage, item, sender);
}
void AbstractTerritoryScene::itemActionForBuyMilitary(Component* item, Component* sender) {
  answerOffer(kOfferMilitary, item, sender);
}

void AbstractTerritoryScene::answerOffer(int kind, Component* item, Component* sender) {
  auto* dialog = dynamic_cast<PayStudioDialog*>(sender);
  auto* sprite = dynamic_cast<CSprite*>(item);
  if (!dialog || !sprite) return;
  const int button = sprite->GetID();
  if (isScene(dialog, m_commonProject, kPricedScene)) {
    if (button == kOkButton) {
      const Offer o = offerOf(kind);
      if (o.left < 1) {
        if (kind == kOfferPayTaxes)
          DialogUtil::showComfirmDialog(textRow(m_commonProject, o.noneRow).c_str(), this, nullptr, nullptr);
        else
          DialogUtil::showPayTipsDialog(textRow(m_commonProject, o.noneRow).c_str(), m_commonProject, this,
                                        this, kShopTips);
      } else if (ingots() >= o.price) {
        sendPurchase(kind);
      }
      dialog->dispose();
    } else if (button == kCloseButton1 || button == kCloseButton2) {
      dialog->dispose();
    }
  } else if (isScene(dialog, m_commonProject, kShopScene)) {
    if (button == kOkButton) {
      RootScene* root = RootScene::shareRootScene();
      SystemManager::show(root);
      if (root) root->gotoShop(static_cast<_SHOPTABINDEX>(kShopVipTab));
      dialog->dispose();
      if (kind == kOfferMilitary && root) root->releaseAlliance(true);
    } else if (button == kCloseButton1 || button == kCloseButton2) {
      dialog->dispose();
    }
  } else if (isScene(dialog, m_commonProject, kConfirmScene)) {
    if (button == kOkButton) {
      sendPurchase(kind);
      dialog->dispose();
    } else if (button == kCloseButton1) {
      dialog->dispose();
    }
  }
}

void AbstractTerritoryScene::showNotify() { SceneBase::showNotify(); }
void AbstractTerritoryScene::hideNotify() { SceneBase::hideNotify(); }

}  // namespace zelframe
