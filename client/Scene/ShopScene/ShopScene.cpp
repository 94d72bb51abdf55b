#include "client/Scene/ShopScene/ShopScene.h"

#include <algorithm>
#include <string>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/MainScene/PlayInfoDetailScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/GoodList.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/ShopScene/HiringScene.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/ShopRowParts.h"
#include "client/Scene/ShopScene/VipScene.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ImageNumber.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"

namespace zelframe {

namespace {

const char* const kShopScenePackage = "shop.pakx";
const int kShopContent = 4, kShopIngots = 3, kShopSilver = 5, kShopVipBar = 16, kShopVipLevel = 19,
          kShopVipCaption = 20;
const int kShopUnfocused = 5;
const int kShopDigits = 24, kShopVipDigits = 22, kShopBarSprite = 23;
const int kShopCaptionColourRow = 13, kShopCaptionStrokeRow = 14;
const int kShopTipsScene = 7;
const int kShopTipsTable = 0, kShopTipsRow = 5, kShopTipsColumn = 1;
const size_t kShopTipsBytes = 127;

}  // namespace

ShopScene::ShopScene() {
  m_shop = m_kit.loadPackage(kShopScenePackage);
  m_main = m_kit.loadPackage("Mainscene.pakx");
  m_common = m_kit.loadPackage("CommonScene.pakx");
  if (m_shop) {
    setProject(m_shop);
    loadMapScene(kScene);
  }
  m_timer.setListener(this);
  init();
  m_kit.observeModel<ShopModel>(this);
  m_kit.listenReconnection(this);
  setHasPlayerInfo(false);
}

ShopScene::~ShopScene() {
  m_timer.setListener(nullptr);
  m_kit.releaseAll();
  clearVipProgress();
  removeAndDelete(this, m_vip);
  removeAndDelete(this, m_goods);
  removeAll();
}

orect ShopScene::contentArea() { return screenkit::layoutRect(this, kShopContent); }

void ShopScene::init() {
  m_captionColour = shopparts::colour(m_shop, kShopCaptionColourRow);
  m_captionStroke = shopparts::colour(m_shop, kShopCaptionStrokeRow);
  if (CSprite* s = screenkit::sceneSprite(this, kShopUnfocused)) s->setFocusable(false);
  for (int id : {kHireTab, kGoodsTab, kVipTab})
    if (CSprite* s = screenkit::sceneSprite(this, id))
      s->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&ShopScene::itemActionForTab));
  sethasFuncBar(true);
  setHasPlayerInfo(false);
  setEconomy();
  m_tab = SHOP_TAB_HIRE;
  updateTabState();
}

void ShopScene::setTab(int tab) {
  m_tab = static_cast<_SHOPTABINDEX>(tab);
  updateTabState();
}

void ShopScene::updateTabState() {
  int hire = 0, goods = 0, vip = 0;
  switch (m_tab) {
    case SHOP_TAB_GOODS:
      showVipScene(false);
      showGoodList(true);
      showHiringScene(false);
      goods = 1;
      break;
    case SHOP_TAB_VIP:
      showVipScene(true);
      showGoodList(false);
      showHiringScene(false);
      vip = 1;
      break;
    case SHOP_TAB_HIRE:
      showVipScene(false);
      showGoodList(false);
      showHiringScene(true);
      hire = 1;
      break;
    default:
      showVipScene(false);
      showGoodList(false);
      showHiringScene(false);
      break;
  }
  const struct { int sprite, on; } tabs[] = {{kHireTab, hire}, {kGoodsTab, goods}, {kVipTab, vip}};
  for (const auto& t : tabs)
    if (CSprite* s = screenkit::sceneSprite(this, t.sprite)) {
      s->SetSubIndex(t.on);
      s->setFocusable(t.on == 0);
    }
  if ((m_tab == SHOP_TAB_GOODS || m_tab == SHOP_TAB_VIP) && !m_goodsLoaded)
    m_controler.requestShopGoodsInfo();
}

void ShopScene::showGoodList(bool show) {
  if (show) {
    if (!m_goods) {
      const orect r = contentArea();
      m_goods = new GoodList(&m_controler);
      m_goods->setPosition(r.iax, r.iay);
      m_goods->setSize(r.getw(), r.geth());
      append(m_goods);
    }
    m_goods->setVisible(true);
    m_goods->initDisplay(true);
    m_goods->showNotify();
  } else if (m_goods) {
    m_goods->setVisible(false);
    m_goods->hideNotify();
  }
}

void ShopScene::showVipScene(bool show) {
  if (!m_vip && !show) return;
  if (!m_vip) {
    m_vip = new VipScene(contentArea());
    m_vip->setControler(&m_controler);
    append(m_vip);
  }
  m_vip->setVisible(show);
  m_vip->scrollToCurrentVipItem();
}

void ShopScene::showHiringScene(bool show) {
  if (!m_hiring) {
    m_hiring = new HiringScene(contentArea());
    addToRecycleList(m_hiring);
    append(m_hiring);
  }
  m_hiring->setVisible(show);
  if (show) m_hiring->showNotify();
}

bool ShopScene::itemActionForTab(ZelNode* node, ZelNode*) {
  auto* sprite = dynamic_cast<CABase*>(node);
  if (!sprite) return false;
  switch (sprite->GetID()) {
    case kHireTab:
      screenkit::playPress();
      showHiringScene(true);
      m_tab = SHOP_TAB_HIRE;
      break;
    case kGoodsTab:
      screenkit::playPress();
      m_tab = SHOP_TAB_GOODS;
      break;
    case kVipTab:
      screenkit::playPress();
      showVipScene(true);
      m_tab = SHOP_TAB_VIP;
      break;
    default: break;
  }
  updateTabState();
  return true;
}

bool ShopScene::itemAction(Component* source, Component* sub) {
  SceneBase::itemAction(source, sub);
  if (auto* dialog = dynamic_cast<StudioDialog*>(sub)) {
    CScene* scene = dialog->getScene();
    auto* sprite = dynamic_cast<CABase*>(source);
    if (scene && scene->GetID() == kShopTipsScene && sprite && (sprite->GetID() == 1 || sprite->GetID() == 2))
      dialog->dispose();
  }
  return true;
}

void ShopScene::setEconomy() {
  if (ShopModel* model = ShopModel::sharedModel()) {
    initYuanbao(model->getIngotLeftAmount());
    initYingliang(static_cast<unsigned>(model->getSilverBalance()));
  }
  initVipProgress();
}

void ShopScene::initYuanbao(int amount) {
  if (amount < 0) return;
  if (!m_ingots) {
    const orect r = screenkit::layoutRect(this, kShopIngots);
    m_ingots = new ImageNumber();
    m_ingots->setPosition(r.iax, r.iay);
    append(m_ingots);
    addToRecycleList(m_ingots);
  }
  m_ingots->setNumberComp(amount, m_main, kShopDigits, false);
}

void ShopScene::initYingliang(unsigned amount) {
  if (!m_silver) {
    const orect r = screenkit::layoutRect(this, kShopSilver);
    m_silver = new ImageNumber();
    m_silver->setPosition(r.iax, r.iay);
    append(m_silver);
    addToRecycleList(m_silver);
  }
  m_silver->setNumberComp(static_cast<int>(amount), m_main, kShopDigits, false);
}

void ShopScene::clearVipProgress() {
  removeAndDelete(this, m_vipBar);
  removeAndDelete(this, m_vipLevel);
  removeAndDelete(this, m_vipCaption);
}

void ShopScene::initVipProgress() {
  clearVipProgress();
  MainModel* main = MainModel::sharedModel();
  if (!main) return;
  const TMainParam* p = main->getMainParam();
  const int level = p->vipLevel, progress = p->vipProgress;
  const int highest = DBSearcher::sharedInstance()->searchMaxVip();
  const int needed = PlayInfoDetailScene::getVipValueWithLevel(level);
  if (CABase* full = getBaseInLayout(1, 5)) full->setVisible(progress < 1);
  if (needed == 0) return;
  const orect bar = screenkit::layoutRect(this, kShopVipBar);
  if (CSprite* sprite = packageSprite(m_shop, kShopBarSprite)) {
    m_vipBar = new Progress(sprite);
    m_vipBar->setPosition(bar.iax, bar.iay);
    m_vipBar->setSize(bar.getw(), bar.geth());
    const double ratio = std::min(1.0, static_cast<double>(progress) / needed);
    m_vipBar->setProgress(static_cast<int>(bar.getw() * std::max(0.0, ratio)));
    append(m_vipBar);
  }
  const int missing = level >= highest ? 0 : std::max(0, needed - progress);
  const orect c = screenkit::layoutRect(this, kShopVipCaption);
  const std::string caption =
      screenkit::gbk("再充" + std::to_string(missing) + "金条即可成为VIP" + std::to_string(level + 1));
  m_vipCaption = screenkit::makeText(caption, c, std::max(c.geth(), 1), m_captionColour);
  m_vipCaption->setStrokeEffect(m_captionStroke, 3);
  m_vipCaption->setFocusable(false);
  append(m_vipCaption);
  const orect n = screenkit::layoutRect(this, kShopVipLevel);
  m_vipLevel = new ImageNumber();
  m_vipLevel->setPosition(n.iax, n.iay);
  m_vipLevel->setNumberComp(level, m_shop, kShopVipDigits, false);
  append(m_vipLevel);
}

void ShopScene::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  const int id = p ? p->id : 0;
  if (const IngotsShortage* shortage = noticeData<ShopControler::IngotsShort>(p)) {
    const int price = shortage->price;
    std::string format;
    if (m_common)
      TableDataSearcher::searchValue(m_common, kShopTipsTable, kShopTipsRow, kShopTipsColumn, DTYPE_STRING,
                                     format);
    const std::string text = screenkit::formatText(format, {price}, kShopTipsBytes);
    DialogUtil::showPayTipsDialog(text.c_str(), m_common, this, this, 1);
  } else if (id == ShopControler::kNotifyListArrived) {
    m_goodsLoaded = true;
    // A fresh pane is built from the new list, inside this notice.
    if (m_tab == SHOP_TAB_GOODS) {
      removeAndDelete(this, m_goods);
      setTab(m_tab);
    } else if (m_tab == SHOP_TAB_VIP) {
      removeAndDelete(this, m_vip);
      setTab(m_tab);
    }
  } else if (id == ShopControler::kNotifyVipContents && m_tab == SHOP_TAB_VIP && m_vip) {
    m_vip->showVipItemDetail(noticeData<ShopControler::VipContents>(p));
  }
  setEconomy();
}

void ShopScene::handle(float dt) {
  SceneBase::handle(dt);
  if (m_timer.canRefresh()) m_timer.doRefresh();
  if (!m_refreshPending) return;
  m_refreshPending = false;
  HireController::requetShopGainSageList(0, true);
  m_controler.requestShopGoodsInfo();
  zelReachMilestone("shop-shown");
}

void ShopScene::notifyRefresh() { HireController::requetShopGainSageList(0, false); }

void ShopScene::replaySuccess() {
  m_goodsLoaded = false;
  m_refreshPending = true;
}

void ShopScene::showNotify() {
  SceneBase::showNotify();
  if (m_tab == SHOP_TAB_HIRE)
    if (GuideCenter* guide = GuideCenter::existingInstance()) guide->onShopHireShowed();
}

}  // namespace zelframe
