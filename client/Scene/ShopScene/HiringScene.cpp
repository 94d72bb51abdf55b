#include "client/Scene/ShopScene/HiringScene.h"

#include <algorithm>
#include <cstdio>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/Heros/HireAnimation.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/model/ShopConst.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "base/util/zelLog.h"

namespace zelframe {

namespace {

const char* const kHireShopPackage = "shop.pakx";
const char* const kHireCommonPackage = "CommonScene.pakx";
// The currency marks of the shop's prices: table 1, key column 1.
const int kHireCurrencyTable = 1, kHireCurrencyKey = 1, kHireCurrencyAction = 0;
const int kHireTipsScene = 7;
const int kHireTipsTable = 0, kHireTipsRow = 5, kHireTipsColumn = 1;
const size_t kHireTipsBytes = 128;
const int kHireTipColour = static_cast<int>(0xff605749u);
const int kHirePriceColour = static_cast<int>(0xff5d3700u);
const float kHireFirstScale = 0.5f, kHireOtherScale = 0.36f;
const int kHireIconBaseScene = 1;

// Layout elements of the hiring scene.
int freeTipElement(int mallId) { return mallId >= 1 && mallId <= 3 ? 3 + mallId : -1; }
int previewElement(int mallId) { return mallId >= 1 && mallId <= 3 ? 10 - mallId : -1; }
const int kHirePriceElements[HiringScene::kPositions] = {1, 2, 3};
const int kHireQualityIcons[] = {5, 4, 3};

// What a hire sent will leave: free as the screen shows it (no price), else
// its price off its own currency's balance.
void promiseHire(int mallId, int price) {
  HireModel* model = HireModel::sharedModel();
  HireParam* kind = model ? model->getHireParma(mallId) : nullptr;
  if (!kind) return;
  const char* figure = currencyFigure(kind->tShopGainSageInfo.iCurryType);
  if (!figure) return;
  const bool free = kind->hasFreeOppotunities() && !kind->hasTime();
  Promise("shop-hired").movesBy(figure, free ? 0 : -static_cast<long long>(price)).log();
}

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Hire animations, one hero after another: each is shown once the one
// before has gone back to the page under it. Lives for the process, so no
// page that goes while an animation plays is reached from its end.
class HireShowQueue : public Component {
 public:
  static HireShowQueue& shared() {
    static HireShowQueue* queue = new HireShowQueue();
    return *queue;
  }
  // Hero instance ids, or with none the soul kind to show.
  void play(std::vector<int> heroes, int soul) {
    m_heroes = std::move(heroes);
    m_soul = soul;
    m_next = 0;
    showNext(0.0f);
  }
  void onEnd(Component* page) {
    if (GuideCenter* guide = GuideCenter::existingInstance()) guide->onHireAnimationEnd(page);
    if (m_next >= m_heroes.size()) return;
    // After the animation has gone back to the page under it.
    m_kit.schedule(this, &HireShowQueue::showNext, 0.0f, 0);
  }
  void showNext(float) {
    m_kit.unschedule(this, &HireShowQueue::showNext);
    RootScene* root = RootScene::shareRootScene();
    if (!root) return;
    THeroParam* hero = nullptr;
    if (m_heroes.empty() && m_next == 0) {
      m_next = 1;
      hero = SoulModel::getSoulParam(m_soul);
    }
    while (!hero && m_next < m_heroes.size()) {
      const int id = m_heroes[m_next++];
      if (!(hero = HeroModel::getHeroParam(id)))
        log("Shop", "a hired hero (%d) is not in the hero model: not shown", id);
    }
    if (!hero) return;
    HireAnimation* animation = HireAnimation::create(false);
    animation->showAnimation(hero);
    root->replaceMainUI(animation, POS_FROM_HEAD, opoint(0, 0), false, false);
    animation->setHireAniCallBack(this, static_cast<HireAnimation::EndCallback>(&HireShowQueue::onEnd));
    if (GuideCenter* guide = GuideCenter::existingInstance()) guide->onHireAnimationShowed();
  }

 private:
  ScreenKit m_kit;  // first: it goes last
  std::vector<int> m_heroes;
  int m_soul = 0;
  size_t m_next = 0;
};

}  // namespace

HiringScene::HiringScene(const orect& area) {
  m_shop = m_kit.loadPackage(kHireShopPackage);
  m_common = m_kit.loadPackage(kHireCommonPackage);
  m_characters = m_kit.loadPackage(kCharacterPackage);
  if (m_shop) {
    setProject(m_shop);
    loadMapScene(kScene, true);
  }
  setPosition(area.iax, area.iay);
  setSize(area.getw(), area.geth());
  for (int id : {kCopperButton, kSilverButton, kGoldButton})
    if (CSprite* b = screenkit::sceneSprite(this, id)) {
      b->setActionListener(this);
      b->setFocusable(true);
    }
  m_controller.setNetMsgNotify(
      [this](std::vector<GameSvrClientProto::TGameHeroInfo>& heroes,
             std::vector<GameSvrClientProto::TUserHeroSoul>& souls) { netMsgNotifyCallBack(heroes, souls); });
  m_kit.observeModel<HireModel>(this);
}

HiringScene::~HiringScene() {
  m_kit.releaseAll();
  clearHeroIcons();
  delete m_iconBase;
  for (int i = 0; i < kPositions; ++i) {
    removeAndDelete(this, m_freeTips[i]);
    removeAndDelete(this, m_prices[i]);
    removeAndDelete(this, m_currencies[i]);
  }
  removeAll();
}

orect HiringScene::element(int id) { return id < 0 ? orect() : screenkit::layoutRect(this, id); }

int HiringScene::mallIdOfButton(int spriteId) {
  switch (spriteId) {
    case kGoldButton: return E_SHOP_GAINSAGE_TYPE_GOLD;
    case kSilverButton: return E_SHOP_GAINSAGE_TYPE_SILVER;
    case kCopperButton: return E_SHOP_GAINSAGE_TYPE_COPPER;
    default: return -1;
  }
}

std::string HiringScene::makeFreeTips(const HireParam* record) {
  if (!record) return std::string();
  const ShopSvrClientProto::TShopGainSageInfo& info = record->tShopGainSageInfo;
  std::string text;
  if (record->hasTime()) {
    const int s = info.iLeftFreeDoSageSecs;
    text = twoDigits(s / 3600) + ":" + twoDigits(s % 3600 / 60) + ":" + twoDigits(s % 60) + "后免费";
  } else {
    text = "今日" + std::to_string(info.iTotalFreeTimes - info.iNowUsedFreeTimes) + "/" +
           std::to_string(info.iTotalFreeTimes) + "次免费";
  }
  return screenkit::gbk(text);
}

int HiringScene::previewGap(int areaWidth, int totalWidth, int count) {
  if (count <= 0) return 0;
  return std::max(0, (areaWidth - totalWidth) / (count + 1));
}

void HiringScene::showNotify() {
  StudioWindow::showNotify();
  updatePrice();
  updateDes();
}

void HiringScene::handle(float dt) {
  StudioWindow::handle(dt);
  m_refresh = true;
}

void HiringScene::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (p && p->id != HireModel::kNotifyTick) updateIcon();
  if (!m_refresh) return;
  m_refresh = false;
  ++m_redraws;
  updatePrice();
  updateDes();
}

int HiringScene::getCostMoney(int spriteId) {
  HireModel* model = HireModel::sharedModel();
  HireParam* p = model ? model->getHireParma(mallIdOfButton(spriteId)) : nullptr;
  if (!p) {
    screenkit::toast("查找纳贤类型失败");
    return -1;
  }
  return p->tShopGainSageInfo.iPrice;
}

int HiringScene::getLeftFreeDoSageSecs(int spriteId) {
  HireModel* model = HireModel::sharedModel();
  HireParam* p = model ? model->getHireParma(mallIdOfButton(spriteId)) : nullptr;
  if (!p) {
    screenkit::toast("查找纳贤类型失败");
    return -1;
  }
  return p->tShopGainSageInfo.iLeftFreeDoSageSecs;
}

bool HiringScene::itemAction(Component* source, Component* sub) {
  if (!source) {
    screenkit::toast("纳贤空精灵响应");
    return true;
  }
  if (auto* dialog = dynamic_cast<StudioDialog*>(sub)) {
    CScene* scene = dialog->getScene();
    if (scene && scene->GetID() == kHireTipsScene) {
      auto* sprite = dynamic_cast<CABase*>(source);
      if (sprite && (sprite->GetID() == 1 || sprite->GetID() == 2)) {
        if (dialog == m_tips) m_tips = nullptr;
        dialog->dispose();
      }
      return true;
    }
  }
  auto* sprite = dynamic_cast<CABase*>(source);
  const int id = sprite ? sprite->GetID() : -1;
  const int mallId = mallIdOfButton(id);
  if (mallId < 0 || static_cast<Component*>(screenkit::sceneSprite(this, id)) != source) return true;
  screenkit::playPress();
  const int price = getCostMoney(id);
  const int secs = getLeftFreeDoSageSecs(id);
  MainModel* main = MainModel::sharedModel();
  const int ingots = main ? main->getMainParam()->ingotLeftAmount : 0;
  if (secs > 0 && ingots < price) {
    std::string format;
    if (m_common)
      TableDataSearcher::searchValue(m_common, kHireTipsTable, kHireTipsRow, kHireTipsColumn, DTYPE_STRING,
                                     format);
    const std::string text = screenkit::formatText(format, {price}, kHireTipsBytes - 1);
    m_tips = DialogUtil::showPayTipsDialog(text.c_str(), m_common, this, this, 1);
    return true;
  }
  promiseHire(mallId, price);
  HireController::requetShopGainSageDo(mallId);
  return true;
}

void HiringScene::clearHeroIcons() {
  for (std::vector<HeroIcon*>& group : m_groups)
    for (HeroIcon* icon : group) {
      remove(icon);
      delete icon;
    }
  m_groups.clear();
}

void HiringScene::updateIcon() {
  clearHeroIcons();
  auto qualityIcons = [this](bool visible) {
    for (int id : kHireQualityIcons)
      for (CABase* b : getBaseListInLayout(1, id)) {
        b->setFocusable(false);
        b->setVisible(visible);
      }
  };
  qualityIcons(true);
  HireModel* model = HireModel::sharedModel();
  if (!model || model->getShowHeroNum() == 0 || model->getHireParamList()->empty()) return;
  qualityIcons(false);
  if (!m_iconBase && m_characters) {
    m_iconBase = new StudioWindow();
    m_iconBase->setProject(m_characters);
    m_iconBase->loadMapScene(kHireIconBaseScene, true);
  }
  for (const HireParam& h : *model->getHireParamList())
    appendIcons(h.tShopGainSageInfo.iMallID, h.vecGainedHeroIds);
}

void HiringScene::appendIcons(int mallId, const std::vector<int>& ids) {
  if (ids.empty() || previewElement(mallId) < 0 || !m_iconBase) return;
  if (!getBaseInLayout(0, previewElement(mallId))) return;
  const orect area = element(previewElement(mallId));
  HireModel* model = HireModel::sharedModel();
  const int n = std::min(model ? model->getShowHeroNum() : 0, static_cast<int>(ids.size()));
  std::vector<HeroIcon*> group;
  int total = 0;
  for (int i = 0; i < n; ++i) {
    GameDBConfigProto::TGeneral* g = DBSearcher::sharedInstance()->searchHeroGeneral(ids[i]);
    if (!g) {
      screenkit::toast("纳贤，预显示英雄头像数据找不到");
      continue;
    }
    THeroHeadParam head;
    head.iconID = g->iIcon;
    head.category = g->iQuality;
    head.mask = i > 0;
    auto* icon = new HeroIcon();
    icon->set(this, m_iconBase, &head);
    const float scale = i == 0 ? kHireFirstScale : kHireOtherScale;
    icon->setScaleCenter(0, 0);
    icon->setScale(scale);
    const int w = static_cast<int>(scale * icon->getWidth());
    icon->setPosition(0, area.iay + static_cast<int>((area.geth() - scale * icon->getHeight()) / 2));
    icon->setIntValue(0, w);
    append(icon);
    group.push_back(icon);
    total += w;
  }
  if (!group.empty()) {
    const int gap = previewGap(area.getw(), total, static_cast<int>(group.size()));
    int x = area.iax + gap;
    for (HeroIcon* icon : group) {
      icon->setPosition(x, icon->getY());
      x += icon->getIntValue(0) + gap;
    }
  }
  m_groups.push_back(group);
}

void HiringScene::updateDes() {
  HireModel* model = HireModel::sharedModel();
  if (!model) return;
  std::vector<HireParam>& list = *model->getHireParamList();
  for (int i = 0; i < kPositions && i < static_cast<int>(list.size()); ++i) {
    HireParam* h = &list[static_cast<size_t>(i)];
    const int el = freeTipElement(h->tShopGainSageInfo.iMallID);
    if (el < 0 || !h->updateFlag) continue;
    if (!h->hasTime()) h->updateFlag = false;
    const orect area = element(el);
    if (!m_freeTips[i]) {
      auto* s = new StringItem(false);
      s->setFontHeightZoom(std::max(area.geth(), 1));
      s->setFrontColor(kHireTipColour);
      s->setFocusable(false);
      s->setPosition(area.iax, area.iay);
      append(s);
      m_freeTips[i] = s;
    }
    StringItem* s = m_freeTips[i];
    s->setSize(area.getw(), area.geth());
    s->setAlign(1);
    s->setMultiLine(false);
    const std::string text = makeFreeTips(h);
    s->setString(text.c_str());
    const int w = StringItem::getGBKStringWidth(text.c_str(), static_cast<unsigned>(s->getFontHeight()));
    s->setPosition(area.iax + (area.getw() - w) / 2, area.iay);
  }
}

void HiringScene::updatePrice() {
  HireModel* model = HireModel::sharedModel();
  if (!model) return;
  std::vector<HireParam>& list = *model->getHireParamList();
  for (int i = 0; i < kPositions && i < static_cast<int>(list.size()); ++i) {
    HireParam* h = &list[static_cast<size_t>(i)];
    const orect area = element(kHirePriceElements[i]);
    // The kind's own currency, by the mark every price of the shop shows
    // for it: a price names what it costs.
    const int currency = h->tShopGainSageInfo.iCurryType;
    if (currency != m_shownCurrencies[i]) {
      m_shownCurrencies[i] = currency;
      removeAndDelete(this, m_currencies[i]);
      const GameDBConfigProto::TCurrency* row = DBSearcher::sharedInstance()->searchCurrency(currency);
      m_currencies[i] = row ? ShopConst::searchTableByColumn(m_shop, kHireCurrencyTable, row->iIcon,
                                                             kHireCurrencyKey, kHireCurrencyAction)
                            : nullptr;
      if (m_currencies[i]) {
        m_currencies[i]->setFocusable(false);
        m_currencies[i]->setPosition(area.iax - m_currencies[i]->getWidth(), area.iay);
        append(m_currencies[i]);
      }
    }
    if (!m_prices[i]) {
      auto* s = new StringItem(false);
      s->setFontHeightZoom(std::max(area.geth(), 1));
      s->setFrontColor(kHirePriceColour);
      s->setFocusable(false);
      append(s);
      m_prices[i] = s;
    }
    const int price = h->tShopGainSageInfo.iPrice;
    if (price != m_shownPrices[i]) {
      m_shownPrices[i] = price;
      const std::string text = std::to_string(price);
      m_prices[i]->setString(text.c_str());
      m_prices[i]->setSize(StringItem::getGBKStringWidth(text.c_str(), static_cast<unsigned>(area.geth())),
                           area.geth());
      m_prices[i]->setPosition(area.iax, area.iay);
    }
    const bool free = h->hasFreeOppotunities() && !h->hasTime();
    m_prices[i]->setVisible(!free);
    if (m_currencies[i]) m_currencies[i]->setVisible(!free);
  }
}

void HiringScene::netMsgNotifyCallBack(std::vector<GameSvrClientProto::TGameHeroInfo>& heroes,
                                       std::vector<GameSvrClientProto::TUserHeroSoul>& souls) {
  if (heroes.empty() && souls.empty()) return;
  zelReachMilestone("shop-hired");
  std::vector<int> ids;
  for (const GameSvrClientProto::TGameHeroInfo& h : heroes) ids.push_back(h.iID);
  const bool known = heroes.empty() ? SoulModel::getSoulParam(souls[0].iSoulID) != nullptr
                                    : HeroModel::getHeroParam(heroes[0].iID) != nullptr;
  if (!known) {
    screenkit::toast("出错了，找不到英雄或者魂魄信息");
    if (heroes.size() < 2) return;
  }
  HireShowQueue::shared().play(std::move(ids), souls.empty() ? 0 : souls[0].iSoulID);
}

}  // namespace zelframe
