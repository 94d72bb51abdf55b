#include "client/Scene/ActivityConsume/ActivityConsumeScene.h"

#include <string>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Protocol/GameEnum.h"
#include "client/Scene/ActivityConsume/ActivityConsumeController.h"
#include "client/Scene/ActivityConsume/ActivityConsumeModel.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace gs = GameSvrClientProto;

namespace {

const char* const kConsumeDigits = "0123456789";
const size_t kConsumeNumberMax = 31;
const unsigned int kConsumeNameFallback = 0xffffffffu;

CSprite* consumeSpriteAt(CProject* p, int id, int x, int y) {
  CSprite* s = copyPackageSprite(p, id);
  if (!s) return nullptr;
  s->setPosition(x, y);
  s->setFocusable(false);
  return s;
}

}  // namespace

// --- RewardItemInfo -------------------------------------------------------------

RewardItemInfo::RewardItemInfo(const gs::TAccumulateInfo& record, ActivityConsumeScene* page)
    : m_record(record), m_page(page) {
  setProject(page->getProject());
  initUI();
}

RewardItemInfo::~RewardItemInfo() {
  removeAndDelete(m_page, m_mark);
  removeAndDelete(m_page, m_number);
  removeAll();
}

void RewardItemInfo::initUI() {
  loadMapScene(kScene);
  CProject* p = getProject();
  ActivityConsumeModel* model = m_page->getModel();
  const gs::TItemBriefCfgInfo& goods = m_record.stItemBriefCfgInfo;
  const orect iconAt = screenkit::layoutRect(this, kIconItem);
  if ((m_icon = IconBuilder::createSimpleIcon(this, iconAt, goods.iIcon, goods.iQuality, IconBuilder::kItem,
                                              0, -1))) {
    m_icon->setSize(iconAt.getw(), iconAt.geth());
    if (m_record.iRewardGetState == gs::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_NO)
      m_icon->registerItemActionCallback(this,
                                         static_cast<SEL_ComponentAction>(&RewardItemInfo::onClickCallBack));
    else
      m_icon->setFocusable(false);
  }
  if (model && model->isCanReceive(goods.iID)) {
    const orect at = screenkit::layoutRect(this, kCanTakeItem);
    if ((m_canTake = consumeSpriteAt(p, ActivityConsumeScene::kCanTakeSprite, at.iax, at.iay))) {
      append(m_canTake);
      addToRecycleList(m_canTake);
    }
  }
  if (m_record.iRewardGetState == gs::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_OK) {
    const orect at = screenkit::layoutRect(this, kTakenItem);
    if ((m_taken = consumeSpriteAt(p, ActivityConsumeScene::kTakenSprite, at.iax, at.iay))) {
      append(m_taken);
      addToRecycleList(m_taken);
    }
  }
  unsigned int colour = kConsumeNameFallback;
  screenkit::tableColour(p, ActivityConsumeScene::kNameColourTable, 0, 1, colour);
  StringItemUtils::appendString(this, goods.sName, screenkit::layoutRect(this, kNameItem),
                                static_cast<int>(colour), 1, true);
  const int count = model ? model->getCurAccumulateCount() : 0;
  const bool below = count < m_record.iAccumulateCount;
  if ((m_mark = copyPackageSprite(p, ActivityConsumeScene::kMarkSprite))) {
    m_mark->SetSubIndex(below ? 1 : 0);
    m_mark->setFocusable(false);
    m_page->append(m_mark);
  }
  if (CSprite* digits = copyPackageSprite(
          p, below ? ActivityConsumeScene::kBelowDigits : ActivityConsumeScene::kReachedDigits)) {
    const std::string text = screenkit::formatText("%d", {m_record.iAccumulateCount}, kConsumeNumberMax);
    m_number =
        StringItemUtils::createImageText(text.c_str(), orect(), const_cast<char*>(kConsumeDigits), digits,
                                         ImageText::ALIGN_CENTER, ActivityConsumeScene::kDigitSpacing);
    m_number->setFocusable(false);
    m_page->append(m_number);
  }
}

bool RewardItemInfo::onClickCallBack(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (ActivityConsumeController* c = m_page->getController())
    c->sendDetailMsg(m_record.stItemBriefCfgInfo.iID);
  return true;
}

// --- ActivityConsumeScene -------------------------------------------------------

ActivityConsumeScene::ActivityConsumeScene(int activityId, const char* package)
    : AccumulatePage(activityId, gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_CONSUME, kLabelItem) {
  buildOn(package, kPackage);
}

ActivityConsumeScene::~ActivityConsumeScene() {
  clearUI();
  // The fill is the package's own sprite: the frame must not draw it after.
  if (m_frame) m_frame->setBackground(nullptr);
  removeAndDelete(this, m_amount);
  removeAll();
}

void ActivityConsumeScene::showNotify() {
  AccumulatePage::showNotify();
  if (getX() != 0) return;
  ActivityConsumeModel* model = getModel();
  if (model->getAccumulateType() == gs::E_ACCUMULATE_CONSUME_GOLDBAR && !model->getGoldChanged()) {
    initUI();
    scheduleTimeCountDownStart(0);
  } else {
    getController()->sendGetAccumulateInfoReq();
  }
}

void ActivityConsumeScene::clearUI() {
  for (RewardItemInfo*& item : m_items) removeAndDelete(this, item);
  m_items.clear();
}

void ActivityConsumeScene::initUI() {
  clearUI();
  ActivityConsumeModel* model = getModel();
  CProject* p = getProject();
  if (!m_amount) {
    m_amount = new ImageNumber();
    append(m_amount);
  }
  const orect amountAt = screenkit::layoutRect(this, kAmountItem);
  m_amount->setNumberComp(model->getCurAccumulateCount(), p, kAmountDigits, false);
  m_amount->setPosition(amountAt.iax, amountAt.iay);
  m_frame = getBaseInLayout(1, kFrameSprite);
  m_fill = packageSprite(p, kFillSprite);
  if (!m_frame || !m_fill) return;
  m_fill->setPosition(kFillX, kFillY);
  m_fill->setScaleCenter(0, 0);
  m_frame->setBackground(m_fill);
  const int baseX = m_frame->getX() + m_fill->getX(), baseY = m_frame->getY() + m_fill->getY();
  const std::vector<gs::TAccumulateInfo>& records = model->getAccumulateInfo();
  const int n = static_cast<int>(records.size());
  const int step = n > 1 ? m_fill->getWidth() / (n - 1) : 0;
  for (int i = 0; i < n; ++i) {
    auto* item = new RewardItemInfo(records[static_cast<size_t>(i)], this);
    const int markX = baseX + step * i, markY = baseY;
    int numberH = 0;
    if (CSprite* mark = item->getMark()) {
      mark->setPosition(markX, markY);
      if (i == 0 || i == n - 1) mark->setVisible(false);
    }
    if (ImageText* number = item->getNumber()) {
      numberH = number->getHeight();
      number->setPosition(markX - number->getWidth() / 2, markY - kNumberGap - numberH);
    }
    item->setPosition(markX - item->getWidth() / 2, markY + numberH + kItemGap);
    append(item);
    m_items.push_back(item);
  }
  m_fill->setScaleX(model->getProcessValue());
  zelReachMilestone("activity-shown");
}

}  // namespace zelframe
