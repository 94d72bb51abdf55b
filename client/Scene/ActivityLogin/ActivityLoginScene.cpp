#include "client/Scene/ActivityLogin/ActivityLoginScene.h"

#include <string>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Protocol/GameEnum.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ActivityConsume/ActivityConsumeController.h"
#include "client/Scene/ActivityConsume/ActivityConsumeModel.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace gs = GameSvrClientProto;

namespace {

const char* const kLoginDigits = "0123456789";
const char* const kLoginDefaultName = "商品名字";
const char* const kTooManyRewardsText = "奖励物品个数大于资源切片数目，多余的将不显示！";
const int kLoginDefaultIcon = 60001;
// User-defined ints of the name label's layout item.
enum LoginNameStyle { kLoginNameFont = 0, kLoginNameColour = 1, kLoginNameStroke = 2, kLoginNameBold = 3 };
const int kLoginMarkPriority = 3;

CSprite* loginChipCopy(StudioWindow* w, int chip) {
  auto* source = dynamic_cast<CSprite*>(w->getBaseInChipSet(1, chip));
  if (!source || !w->getProject()) return nullptr;
  auto* s = new CSprite(w->getProject());
  s->CopyFrom(source);
  return s;
}

// Equal shares of the bar between thresholds; a single threshold fills it
// once reached.
float loginProgress(const std::vector<int>& t, int v) {
  if (t.empty() || v < t.front()) return 0.0f;
  size_t b = 0;
  while (b + 1 < t.size() && t[b + 1] <= v) ++b;
  if (t.size() == 1) return 1.0f;
  const float gaps = static_cast<float>(t.size() - 1);
  float p = static_cast<float>(b) / gaps;
  if (b + 1 < t.size() && v > t[b] && v < t[b + 1])
    p += static_cast<float>(v - t[b]) / static_cast<float>(t[b + 1] - t[b]) / gaps;
  return p;
}

orect loginBounds(CABase* b) {
  return b ? orect(b->getX(), b->getY(), b->getX() + b->getWidth(), b->getY() + b->getHeight()) : orect();
}

}  // namespace

// --- ActivityLoginRewardItem --------------------------------------------------

ActivityLoginRewardItem::ActivityLoginRewardItem() {
  if (CProject* p = m_kit.loadPackage(ActivityLoginScene::kPackage)) setProject(p);
  m_packages.load(m_kit);
  loadMapScene(kScene, true);
  setIconById(kGoodsItem, kLoginDefaultIcon);
  setIconBorder(0);
  setGoodName(screenkit::gbk(kLoginDefaultName).c_str());
}

ActivityLoginRewardItem::~ActivityLoginRewardItem() {
  removeAndDelete(this, m_border);
  removeAndDelete(this, m_icon);
  removeAndDelete(this, m_mark);
  removeAll();
}

void ActivityLoginRewardItem::setEventCallback(Component* target, SEL_ActivityLoginRewardItemEvent callback) {
  m_target = target;
  m_callback = callback;
}

void ActivityLoginRewardItem::setIconById(int kind, int iconId) {
  removeAndDelete(this, m_icon);
  // Only the kinds with an icon table; fragments are not rewards here.
  if (kind < kGoodsHero || kind > kGoodsCurrency) return;
  if (!(m_icon = goodsrow::makeIcon(m_packages, kind, iconId))) return;
  m_icon->setShowPriority(0);
  goodsrow::centreOn(m_icon, screenkit::layoutRect(this, kIconItem));
  append(m_icon);
}

void ActivityLoginRewardItem::setIconBorder(int quality) {
  removeAndDelete(this, m_border);
  if (!(m_border = goodsrow::makeBorder(m_packages, quality))) return;
  m_border->setShowPriority(1);
  m_border->setFocusable(m_clickable);
  m_border->registerItemActionCallback(
      this, static_cast<SEL_ComponentAction>(&ActivityLoginRewardItem::onItemShowDetailCallback));
  goodsrow::centreOn(m_border, screenkit::layoutRect(this, kIconItem));
  append(m_border);
}

void ActivityLoginRewardItem::setGoodName(const char* gbkName) {
  if (!m_name) {
    CABase* item = getBaseInLayout(0, kNameItem);
    m_name = new StringItem();
    m_name->setMultiLine(false);
    m_name->setAlign(1);
    m_name->setFocusable(false);
    if (item) {
      if (item->getUserDefinedInt(kLoginNameFont) > 0)
        m_name->setFontHeight(item->getUserDefinedInt(kLoginNameFont));
      m_name->setFrontColor(item->getUserDefinedInt(kLoginNameColour));
      m_name->setStrokeEffect(item->getUserDefinedInt(kLoginNameStroke), 1);
      m_name->setFontBold(item->getUserDefinedInt(kLoginNameBold) == 1);
      m_name->setPosition(item->getX(), item->getY());
      m_name->setSize(item->getWidth(), item->getHeight());
    }
    append(m_name);
    addToRecycleList(m_name);
  }
  m_name->setString(gbkName ? gbkName : "");
}

void ActivityLoginRewardItem::setGoodStatus(eActivityLoginRewardItemStatus status) {
  removeAndDelete(this, m_mark);
  m_status = status;
  int chip = -1, at = kIconItem;
  switch (status) {
    case kActivityLoginRewardNotYet: m_clickable = true; break;
    case kActivityLoginRewardCanTake:
      m_clickable = true;
      chip = kCanTakeChip;
      break;
    case kActivityLoginRewardTaken:
      m_clickable = false;
      chip = kTakenChip;
      at = kTakenItem;
      break;
  }
  if (m_border) m_border->setFocusable(m_clickable);
  if (chip < 0 || !(m_mark = loginChipCopy(this, chip))) return;
  m_mark->setFocusable(false);
  m_mark->setShowPriority(kLoginMarkPriority);
  m_mark->setVisible(true);
  goodsrow::centreOn(m_mark, screenkit::layoutRect(this, at));
  append(m_mark);
}

bool ActivityLoginRewardItem::onItemShowDetailCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_target && m_callback) (m_target->*m_callback)(kActivityLoginRewardShowDetail, m_goodsId);
  return true;
}

// --- ActivityLoginScene -------------------------------------------------------

ActivityLoginScene::ActivityLoginScene(int activityId, const char* package)
    : AccumulatePage(activityId, gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_LOGIN, kLabelItem) {
  buildOn(package, kPackage);
  initUI();
  m_kit.listenReconnection(this);
  m_midnight.setListener(this);
}

ActivityLoginScene::~ActivityLoginScene() {
  m_midnight.setListener(nullptr);
  removeAndDelete(this, m_value);
  clearNumbers();
  for (ActivityLoginRewardItem*& item : m_items) removeAndDelete(this, item);
  m_items.clear();
  removeAll();
}

void ActivityLoginScene::initUI() {
  if ((m_bar = dynamic_cast<CSprite*>(getBaseInLayout(1, kBarSprite)))) {
    m_barWidth = m_bar->getWidth();
    m_barHeight = m_bar->getHeight();
    if (m_barWidth == 0 || m_barHeight == 0)
      m_bar = nullptr;
    else
      m_bar->setClipRectSetting(true);
  }
  for (int i = 0;; ++i) {
    auto* s = dynamic_cast<CSprite*>(getBaseInLayout(1, i));
    if (!s) break;
    if (s->getUserDefinedInt(kMarkerRoleInt) != kMarkerRole) continue;
    s->setFocusable(false);
    m_markers.push_back(s);
  }
  for (int i = 0;; ++i) {
    CABase* b = getBaseInLayout(0, i);
    if (!b) break;
    const int role = b->getUserDefinedInt(kItemRoleInt);
    if (role == kSlotRole) m_slots.push_back(loginBounds(b));
    if (role == kPlaceRole) m_places.push_back(loginBounds(b));
  }
}

void ActivityLoginScene::showNotify() {
  AccumulatePage::showNotify();
  if (getX() != 0) return;
  ActivityConsumeModel* model = getModel();
  const int type = model->getAccumulateType();
  if (type == gs::E_ACCUMULATE_LOGIN ||
      (type == gs::E_ACCUMULATE_CONSUME_GOLDBAR && !model->getGoldChanged())) {
    initDisplay();
    scheduleTimeCountDownStart(0);
  } else {
    getController()->sendGetAccumulateInfoReq();
  }
}

void ActivityLoginScene::handle(float dt) {
  AccumulatePage::handle(dt);
  if (m_reconnected) {
    m_reconnected = false;
    getController()->sendGetAccumulateInfoReq();
  }
  if (m_midnightDue) {
    m_midnightDue = false;
    getController()->sendGetAccumulateInfoReq();
  }
}

bool ActivityLoginScene::activityLoginRewardItemEventCallback(eActivityLoginRewardItemEvent event,
                                                              int goodsId) {
  if (event == kActivityLoginRewardShowDetail) getController()->sendDetailMsg(goodsId);
  return true;
}

void ActivityLoginScene::initDisplay() {
  ActivityConsumeModel* model = getModel();
  m_thresholds.clear();
  for (const gs::TAccumulateInfo& r : model->getAccumulateInfo()) m_thresholds.push_back(r.iAccumulateCount);
  setListItemData(model->getAccumulateInfo());
  setCurrentValue(model->getCurAccumulateCount());
  zelReachMilestone("activity-shown");
}

ActivityLoginRewardItem* ActivityLoginScene::newItemIn(size_t slot) {
  auto* item = new ActivityLoginRewardItem();
  const orect& r = m_slots[slot];
  item->setPosition(r.iax + (r.getw() - item->getWidth()) / 2, r.iay + (r.geth() - item->getHeight()) / 2);
  append(item);
  m_items.push_back(item);
  return item;
}

void ActivityLoginScene::setListItemData(const std::vector<gs::TAccumulateInfo>& records) {
  if (m_items.empty()) {
    size_t made = 0;
    for (size_t k = 0; k < records.size(); ++k) {
      if (k >= m_slots.size()) {
        screenkit::toast(kTooManyRewardsText);
        break;
      }
      if (records[k].stItemBriefCfgInfo.iShow != 1) continue;
      newItemIn(k);
      setItemData(static_cast<unsigned>(made++), records[k]);
    }
    return;
  }
  for (ActivityLoginRewardItem* item : m_items) item->setVisible(false);
  unsigned j = 0;
  for (const gs::TAccumulateInfo& r : records) {
    if (r.stItemBriefCfgInfo.iShow != 1) continue;
    if (j < m_items.size()) {
      m_items[j]->setVisible(true);
    } else if (j < m_slots.size()) {
      newItemIn(j);
    } else {
      break;
    }
    setItemData(j++, r);
  }
}

void ActivityLoginScene::setItemData(unsigned index, const gs::TAccumulateInfo& record) {
  if (index >= m_items.size()) return;
  ActivityLoginRewardItem* item = m_items[index];
  const gs::TItemBriefCfgInfo& goods = record.stItemBriefCfgInfo;
  item->setItemId(goods.iID);
  item->setIconById(kGoodsItem, goods.iIcon);
  item->setIconBorder(goods.iQuality);
  item->setGoodName(goods.sName.c_str());
  item->setEventCallback(this, static_cast<SEL_ActivityLoginRewardItemEvent>(
                                   &ActivityLoginScene::activityLoginRewardItemEventCallback));
  if (record.iRewardGetState == gs::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_OK)
    item->setGoodStatus(kActivityLoginRewardTaken);
  else if (record.iRewardGetState == gs::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_NO)
    item->setGoodStatus(getModel()->isCanReceive(goods.iID) ? kActivityLoginRewardCanTake
                                                            : kActivityLoginRewardNotYet);
}

ImageText* ActivityLoginScene::numberAt(const char* text, const orect& place, int chip) {
  CSprite* digits = loginChipCopy(this, chip);
  if (!digits) return nullptr;
  ImageText* number = StringItemUtils::createImageText(text, place, const_cast<char*>(kLoginDigits), digits,
                                                       ImageText::ALIGN_CENTER, kDigitSpacing);
  number->setFocusable(false);
  if (place.getw() > 0) number->setWidth(place.getw());
  append(number);
  return number;
}

void ActivityLoginScene::clearNumbers() {
  for (ImageText*& n : m_numbers) removeAndDelete(this, n);
  m_numbers.clear();
}

void ActivityLoginScene::setCurrentValue(int v) {
  if (v == m_shownValue) return;
  removeAndDelete(this, m_value);
  const std::string text = screenkit::formatText("%d", {v}, kTextMax);
  m_value = numberAt(text.c_str(), screenkit::layoutRect(this, kValueItem), kValueChip);
  clearNumbers();
  for (size_t i = 0; i < m_thresholds.size(); ++i) {
    const int t = m_thresholds[i];
    if (i < m_markers.size()) m_markers[i]->SetSubIndex(v < t ? 0 : (v > t ? 1 : 2));
    if (i < m_places.size()) {
      const std::string number = screenkit::formatText("%d", {t}, kTextMax);
      if (ImageText* n = numberAt(number.c_str(), m_places[i], v >= t ? kReachedChip : kBelowChip))
        m_numbers.push_back(n);
    }
  }
  setProgress(loginProgress(m_thresholds, v));
  m_shownValue = v;
}

void ActivityLoginScene::setProgress(float p) {
  if (!m_bar) return;
  if (p < 0) p = 0;
  if (p > 1) p = 1;
  if (m_barWidth > m_barHeight)
    m_bar->setWidth(static_cast<int>(p * static_cast<float>(m_barWidth)));
  else
    m_bar->setHeight(static_cast<int>(p * static_cast<float>(m_barHeight)));
}

}  // namespace zelframe
