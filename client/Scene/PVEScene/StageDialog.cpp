#include "client/Scene/PVEScene/StageDialog.h"

#include <algorithm>
#include <map>
#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/RootController.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/Story/StoryCenter.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/StringItemUtils.h"
#include "client/Scene/Util/Toast.h"

namespace zelframe {
namespace pve {

namespace {
const int kStageLayoutLayer = 0;
const int kAlignLeft = 0, kAlignCentre = 1;

orect rectOf(CABase* e) {
  return orect(e->getX(), e->getY(), e->getX() + e->getWidth(), e->getY() + e->getHeight());
}
}  // namespace

// ---- AbstractStageDialog ---------------------------------------------------

AbstractStageDialog::AbstractStageDialog(StageModel* stage) : stageModel(stage) {
  if (CProject* p = m_kit.loadPackage(kPackage)) setProject(p);
  characterProject = m_kit.loadPackage(kCharacterPackage);
  commonProject = m_kit.loadPackage(kCommonPackage);
}

AbstractStageDialog::~AbstractStageDialog() { removeAll(); }

bool AbstractStageDialog::closeDialog(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

void AbstractStageDialog::hideNotify() {
  StudioDialog::hideNotify();
  // No fight started from here: the campaign tutorial goes on.
  if (guideOnHide) GuideCenter::shareInstance()->onPVESceneShowed();
}

bool AbstractStageDialog::checkFight() {
  screenkit::playPress();
  if (!stageModel) return false;
  MainModel* main = MainModel::sharedModel();
  if (!main || !main->hasEnoughForage(stageModel->powerConsume)) {
    showBuyForageMsgBox();
    return false;
  }
  if (stageModel->changedCount >= stageModel->changedLimit) {
    screenkit::toast(kDailyLimitText);
    return false;
  }
  return true;
}

Promise AbstractStageDialog::rewardsPromise(const StageModel* stage) {
  Promise p(kFightResultMilestone);
  if (!stage) return p;
  // The wallet's figures by currency kind (silver, ingots, grain, orders,
  // experience, prestige), the grain less the fight's cost.
  long long wallet[kCurrencyKinds + 1] = {};
  wallet[kSilverCurrency] = stage->money;
  wallet[kExperienceCurrency] = stage->exp;
  wallet[kGrainCurrency] = -stage->powerConsume;
  std::map<std::string, long long> drops;
  for (int i = 0; i < StageDialog::kShownDrops && i < stage->getDropPropSize(); ++i) {
    const PropInfo* d = stage->getDropPropInfo(i);
    if (!d || d->goodsId < 0) continue;
    const long long count = d->count > 0 ? d->count : 1;
    switch (d->type) {
      case PROP_CURRENCY:
        if (d->goodsId >= 1 && d->goodsId <= kCurrencyKinds) wallet[d->goodsId] += d->count;
        break;
      case PROP_SOUL: drops[Promise::figureKey("soul", d->goodsId)] += count; break;
      case PROP_EQUIPMENT: drops[Promise::figureKey("piece", d->goodsId)] += 1; break;
      // The wash pill is the lord's count, not an item row.
      case PROP_ITEM:
        drops[d->goodsId == kWashPill ? "pills" : Promise::figureKey("item", d->goodsId)] += count;
        break;
      case PROP_EQUIP_DEBRIS: drops[Promise::figureKey("debris", d->goodsId)] += 1; break;
      default: break;  // heroes and skills: no figure to hold them to
    }
  }
  p.movesBy("grain", wallet[kGrainCurrency]).movesBy("silver", wallet[kSilverCurrency]);
  p.movesBy("exp", wallet[kExperienceCurrency]);
  const std::pair<int, const char*> others[] = {{2, "ingots"}, {4, "orders"}, {6, "prestige"}};
  for (const auto& o : others)
    if (wallet[o.first] != 0) p.movesBy(o.second, wallet[o.first]);
  for (const auto& d : drops) p.movesBy(d.first, d.second);
  return p;
}

void AbstractStageDialog::fight() {
  if (DataCenter* dc = DataCenter::sharedDataCenter())
    dc->pveFightDataSource.getData().questId = stageModel->id;
  // What the dialog listed and the grain it named are what the win leaves.
  rewardsPromise(stageModel).log();
  guideOnHide = false;
  if (!StoryCenter::shareInstance()->playPVEStoryStart(stageModel)) StoryCenter::startStageFight(stageModel);
  dispose();
}

bool AbstractStageDialog::startFight(ZelNode*, ZelNode*) {
  if (checkFight()) fight();
  return true;
}

StudioDialog* AbstractStageDialog::showOffer(int row, int tipsType, const std::string& text) {
  (void)row;
  closeOffer();
  m_offer = DialogUtil::showPayTipsDialog(text.c_str(), commonProject, this, this, tipsType);
  m_offerScene = DialogUtil::payTipsScene(tipsType);
  return m_offer;
}

void AbstractStageDialog::closeOffer() {
  // An offer closed by a tap outside it is gone without telling us.
  if (m_offer && hasPopComponent(m_offer)) m_offer->dispose();
  m_offer = nullptr;
  m_offerScene = -1;
}

void AbstractStageDialog::showBuyForageMsgBox() {
  MainModel* main = MainModel::sharedModel();
  const int price = main ? main->getMainParam()->iNowIngotForageAmount : 0;
  std::string text;
  if (price != 0) {
    TableDataSearcher::searchValue(commonProject, kOfferTable, kPriceRow, kOfferColumn, DTYPE_STRING, text);
    // The row is the package's text: its number goes in through the safe formatter.
    showOffer(kPriceRow, kPriceTips, screenkit::formatText(text, {price}, kPriceTextMax));
  } else {
    TableDataSearcher::searchValue(commonProject, kOfferTable, kFreeRow, kOfferColumn, DTYPE_STRING, text);
    showOffer(kFreeRow, kFreeTips, text);
  }
}

bool AbstractStageDialog::itemAction(Component* source, Component* sub) {
  if (StudioDialog::itemAction(source, sub)) return true;
  if (!m_offer || !hasPopComponent(m_offer)) return false;
  const int pressed = DialogUtil::pressedButtonId(source);
  // Only a button of the open offer counts.
  CScene* offerScene = m_offer->getScene();
  if (pressed < 0 || (sub != m_offer && (!offerScene || offerScene->GetSprite(pressed) != source)))
    return false;
  const int scene = m_offerScene;
  MainModel* main = MainModel::sharedModel();
  TMainParam* m = main ? main->getMainParam() : nullptr;
  if (scene == kPriceScene) {
    closeOffer();
    if (pressed != kConfirmButton || !m) return true;
    if (m->iNowLeftIngotBuyForageTimes < 1) {
      std::string text;
      TableDataSearcher::searchValue(commonProject, kOfferTable, kNoMoreRow, kOfferColumn, DTYPE_STRING,
                                     text);
      showOffer(kNoMoreRow, kNoMoreTips, text);
    } else if (m->ingotLeftAmount >= m->iNowIngotForageAmount) {
      RootController::requestBuyForage(kForageGoodsId);
    }
  } else if (scene == kFreeScene) {
    if (pressed == kConfirmButton) {
      RootController::requestBuyForage(kForageGoodsId);
      closeOffer();
    } else if (pressed == kFreeCancelButton) {
      closeOffer();
    }
  } else if (scene == kNoMoreScene) {
    closeOffer();
    if (pressed != kConfirmButton) return true;
    if (RootScene* root = RootScene::shareRootScene()) {
      SystemManager::show(root);
      root->gotoShop(SHOP_TAB_VIP);
    }
    dispose();
  }
  return true;
}

CAction* AbstractStageDialog::characterAction(int table, int keyColumn, int key, int valueColumn) {
  CAction* found = TableDataSearcher::searchComponent<CAction>(characterProject, table, keyColumn, key,
                                                               valueColumn, ATYPE_ACTION);
  if (!found) return nullptr;
  CAction* copy = new CAction(characterProject);
  copy->CopyFrom(found);
  return copy;
}

// ---- StageDialog -------------------------------------------------------------

StageDialog::StageDialog(StageModel* stage) : AbstractStageDialog(stage) { initUI(); }

void StageDialog::appendStringItem(const std::string& gbkText, int colour, int align, int index,
                                   bool oneLine) {
  if (CABase* e = getBaseInLayout(kStageLayoutLayer, index))
    StringItemUtils::appendString(this, gbkText, rectOf(e), colour, align, oneLine);
}

void StageDialog::initUI() {
  loadMapScene(kScene);
  int colourA = 0, colourB = 0;
  TableDataSearcher::searchValue(getProject(), kColourTable, kColourARow, kColourColumn, DTYPE_INT, colourA);
  TableDataSearcher::searchValue(getProject(), kColourTable, kColourBRow, kColourColumn, DTYPE_INT, colourB);
  StageModel* s = stageModel;
  CScene* scene = getScene();
  auto sprite = [scene](int id) { return scene ? dynamic_cast<CSprite*>(scene->GetSprite(id)) : nullptr; };
  if (s) {
    // The chief's portrait hangs on (1, 1), over the place and size of (0, 0).
    CABase* place = getBaseInLayout(kStageLayoutLayer, kPortraitElement);
    CABase* holder = getBaseInLayout(kPortraitHolderLayer, kPortraitHolder);
    CAction* portrait =
        place && holder ? characterAction(kChiefTable, kChiefKeyColumn, s->chiefIconId, kChiefPortraitColumn)
                        : nullptr;
    if (portrait) {
      portrait->setScaleCenter(0, 0);
      if (portrait->getWidth() > 0 && portrait->getHeight() > 0) {
        portrait->setScaleX(static_cast<float>(place->getWidth()) / static_cast<float>(portrait->getWidth()));
        portrait->setScaleY(static_cast<float>(place->getHeight()) /
                            static_cast<float>(portrait->getHeight()));
      }
      portrait->setPosition(place->getX() - holder->getX(), place->getY() - holder->getY());
      holder->append(portrait);
    }
    appendStringItem(std::to_string(s->exp), colourB, kAlignLeft, kExpElement, false);
    appendStringItem(std::to_string(s->money), colourB, kAlignLeft, kMoneyElement, false);
    if (CSprite* stars = sprite(kStarsSprite)) {
      stars->setClickAni(false);
      if (s->evaluation > 0) stars->SetSubIndex(StageModel::kMaxEvaluation - std::min(s->evaluation, 3));
      stars->setVisible(s->evaluation > 0);
    }
    if (CSprite* none = sprite(kNoDropsSprite)) none->setVisible(s->getDropPropSize() == 0);
    for (int i = 0; i < kShownDrops && i < s->getDropPropSize(); ++i) {
      PropInfo* p = s->getDropPropInfo(i);
      if (CABase* e = getBaseInLayout(kStageLayoutLayer, kFirstDropIcon + i))
        IconBuilder::createSimpleIcon(this, rectOf(e), p->id, p->quality, p->type, p->count, p->debrisId);
      appendStringItem(p->name, colourA, kAlignCentre, kFirstDropName + i, true);
    }
  }
  const bool open = s && !s->isLock;
  if (CSprite* f = sprite(kFightSprite)) {
    f->SetSubIndex(open ? kFightOpen : kFightLocked);
    f->setClickAction(open);
    f->setFocusable(open);
    f->setVisible(true);
    f->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&StageDialog::startFight));
  }
  if (open) {
    appendStringItem(
        screenkit::gbk(kCountLabel) + std::to_string(s->changedCount) + "/" + std::to_string(s->changedLimit),
        colourB, kAlignCentre, kCountElement, false);
  }
  // The grain a fight takes, told before it is fought (a package without
  // the element shows none).
  if (s) appendStringItem(std::to_string(s->powerConsume), colourB, kAlignLeft, kCostElement, false);
  if (CSprite* c = sprite(kCloseSprite))
    c->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&StageDialog::closeDialog));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&StageDialog::closeDialog), kBackKey);
  if (s) GuideCenter::shareInstance()->onStageDialogShowed(s->id);
}

}  // namespace pve
}  // namespace zelframe
