#include "client/Scene/Feed/TerritoryFeedScene.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Feed/FeedControler.h"
#include "client/Scene/Feed/FeedListItem.h"
#include "client/Scene/Feed/model/FeedModel.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {

const char* const kTerritoryFeedPackage = "Territory.pakx";
const char* const kFeedOrange = "[meta fontColor=\"0xffcb4c14\" fontSize=\"22\"/]";
const char* const kFeedBrown = "[meta fontColor=\"0xff68623c\" fontSize=\"22\"/]";
const int kFeedMessageHeight = 20, kFeedEmptyStroke = 2, kFeedSplitX = 12;
const int kFeedKindTaken = 1, kFeedKindLost = 2;

int feedUserInt(CABase* b, int i, int fallback) {
  return b && b->getUserDefinedIntLength() > i ? b->getUserDefinedInt(i) : fallback;
}

orect feedRect(CABase* b) {
  return b ? orect(b->getX(), b->getY(), b->getX() + b->getWidth(), b->getY() + b->getHeight()) : orect();
}

CAction* feedAction(CProject* project, int sprite, int action) {
  CSprite* s = packageSprite(project, sprite);
  return s ? copyAction(s->GetAction(action), project) : nullptr;
}

}  // namespace

namespace territoryfeed {

std::string messageText(const TerritoryComm::TExpeditionFeedInfo& entry) {
  const std::string name = entry.sName.empty() ? screenkit::gbk("敌军") : feedtext::plainGbk(entry.sName);
  const std::string o = kFeedOrange, b = kFeedBrown;
  if (entry.iType == kFeedKindLost)
    return o + name + b + screenkit::gbk("攻下你") + std::to_string(entry.iCityCount) + b +
           screenkit::gbk("个城池，掠走银两") + o + std::to_string(entry.iSilver);
  if (entry.iType == kFeedKindTaken)
    return b + screenkit::gbk("你攻打了") + o + name + b + std::to_string(entry.iCityCount) + b +
           screenkit::gbk("个城池，获得银两") + std::to_string(entry.iSilver) + b + screenkit::gbk("，荣誉") +
           std::to_string(entry.iHonor);
  return std::string();
}

std::string honourText(int colour, int size, int honour) {
  return "[meta fontColor=\"" + std::to_string(colour) + "\"fontSize=\"" + std::to_string(size) + "\"/]" +
         screenkit::gbk("今天支援好友共获得荣誉") + kFeedOrange + std::to_string(honour);
}

}  // namespace territoryfeed

// ---- row ----

TerritoryFeedListItem::TerritoryFeedListItem(StudioWindow* templateWindow) : m_template(templateWindow) {
  setProject(m_kit.loadPackage(kTerritoryFeedPackage));
}

TerritoryFeedListItem::~TerritoryFeedListItem() {
  hideSplitLine();
  removeAll();
}

void TerritoryFeedListItem::initDisplay(TerritoryComm::TExpeditionFeedInfo* entry) {
  if (!entry || !m_template) return;
  CABase* row = m_template->getBaseInLayout(0, kRowItem);
  if (row) setSize(row->getWidth(), row->getHeight());
  if (entry->sName.empty()) entry->sName = screenkit::gbk("敌军");
  setFeedString(row, m_template->getBaseInLayout(0, kMessageItem),
                territoryfeed::messageText(*entry).c_str());
  setFeedItemIcon(row, m_template->getBaseInLayout(0, kIconItem), entry);
  initSplitLine(row);
  initFeedTime(row, m_template->getBaseInLayout(0, kTimeItem), entry->iTime);
}

void TerritoryFeedListItem::setFeedString(CABase* row, CABase* box, const char* text) {
  if (!row || !box) return;
  if (!m_message) {
    m_message = new StringItem(false);
    m_message->setPosition(box->getX() - row->getX(), box->getY() - row->getY());
    m_message->setFrontColor(static_cast<int>(0xFFFFFFFFu));
    m_message->setFocusable(false);
    m_message->setFontHeight(kFeedMessageHeight);
    m_message->setSupportRichTxt(true);
    m_message->setMultiLine(true);
    append(m_message);
    addToRecycleList(m_message);
  }
  m_messageSource = text ? text : "";
  m_message->setString(m_messageSource.c_str(), box->getWidth(), true);
  m_message->setWidth(box->getWidth());
}

void TerritoryFeedListItem::setFeedItemIcon(CABase* row, CABase* box,
                                            TerritoryComm::TExpeditionFeedInfo* entry) {
  if (!row || !box || m_icon) return;
  const int action = entry->iType == kFeedKindLost ? 1 : entry->iType == kFeedKindTaken ? 0 : -1;
  if (action < 0 || !(m_icon = feedAction(getProject(), kKindSprite, action))) return;
  m_icon->setFocusable(false);
  m_icon->setPosition(box->getX() - row->getX(), box->getY() - row->getY());
  append(m_icon);
  addToRecycleList(m_icon);
}

void TerritoryFeedListItem::initSplitLine(CABase* row) {
  hideSplitLine();
  if (!row || !(m_splitLine = feedAction(getProject(), kSplitSprite, 0))) return;
  m_splitLine->setFocusable(false);
  m_splitLine->setPosition(kFeedSplitX, row->getHeight() - m_splitLine->getHeight());
  append(m_splitLine);
}

void TerritoryFeedListItem::initFeedTime(CABase* row, CABase* box, int time) {
  if (!row || !box) return;
  if (!m_time) {
    m_time = new StringItem(false);
    m_time->setPosition(box->getX() - row->getX(), box->getY() - row->getY());
    m_time->setFontHeightZoom(feedUserInt(box, 0, box->getHeight()));
    m_time->setFrontColor(feedUserInt(box, 1, -1));
    m_time->setFocusable(false);
    m_time->setClipRectSetting(false);
    m_time->setMultiLine(false);
    append(m_time);
    addToRecycleList(m_time);
  }
  const int now = DataCenter::sharedDataCenter()->feedDataSource.getData().iTerritoryFeedTime;
  m_time->setString(screenkit::gbk(feedtext::ageText(now, time)).c_str());
  m_time->setWidth(box->getWidth());
}

void TerritoryFeedListItem::hideSplitLine() { removeAndDelete(this, m_splitLine); }

// ---- list ----

TerritoryFeedList::TerritoryFeedList() {
  m_kit.loadPackage(kTerritoryFeedPackage);
  initDisplay();
}

TerritoryFeedList::~TerritoryFeedList() {
  clearList();
  delete m_template;
}

void TerritoryFeedList::initDisplay() {
  if (!m_template) {
    m_template = new StudioWindow();
    if (CProject* p = m_kit.loadPackage(kTerritoryFeedPackage)) m_template->setProject(p);
    m_template->loadMapScene(kScene);
    m_template->setVisible(false);
  }
  updateList();
}

void TerritoryFeedList::updateList() {
  clearList();
  FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
  std::vector<Component*> rows;
  for (TerritoryComm::TExpeditionFeedInfo& entry : feed.vecExpeditionFeed) {
    auto* row = new TerritoryFeedListItem(m_template);
    row->initDisplay(&entry);
    rows.push_back(row);
  }
  if (!rows.empty()) static_cast<TerritoryFeedListItem*>(rows.back())->hideSplitLine();
  setList(NONE, rows);
  if (!rows.empty()) bringItemToView(rows.front());
}

void TerritoryFeedList::clearList() {
  std::vector<Component*> rows = getList();
  removeAllListItem();
  for (Component* row : rows) delete row;
}

// ---- dialog ----

TerritoryFeedScene::TerritoryFeedScene() {
  m_controller = new FeedControler();
  setProject(m_kit.loadPackage(kTerritoryFeedPackage));
  loadMapScene(kScene);
  m_kit.observeModel<FeedModel>(this);
  m_kit.listenReconnection(this);
  FeedControler::sendGetTerritoryFeedInfoReq();
  if (CSprite* close = screenkit::sceneSprite(this, kCloseSprite))
    close->registerItemActionCallback(this,
                                      static_cast<SEL_ComponentAction>(&TerritoryFeedScene::callBackClose));
  if (CSprite* empty = screenkit::sceneSprite(this, kEmptySprite)) empty->setVisible(false);
  setCloseOnBackKey(true);
  setModuleDialog(false);
}

TerritoryFeedScene::~TerritoryFeedScene() {
  removeAndDelete(this, m_mask);
  removeAndDelete(this, m_emptyText);
  removeAndDelete(this, m_list);
  m_kit.releaseAll();
  removeAll();
  delete m_controller;
}

void TerritoryFeedScene::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (!p || p->id != FeedDataSource<FeedData>::kNotifyTerritoryFeed) return;
  initFeedList();
  initFeedListMask();
  zelReachMilestone("territory-feed");
}

bool TerritoryFeedScene::callBackClose(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

void TerritoryFeedScene::handle(float dt) {
  StudioDialog::handle(dt);
  if (!m_resend) return;
  m_resend = false;
  FeedControler::sendGetTerritoryFeedInfoReq();
}

void TerritoryFeedScene::initFeedList() {
  removeAndDelete(this, m_emptyText);
  removeAndDelete(this, m_list);
  const FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
  CSprite* decoration = screenkit::sceneSprite(this, kEmptySprite);
  if (feed.vecExpeditionFeed.empty()) {
    if (decoration) decoration->setVisible(true);
    CABase* base = getBaseInLayout(0, kEmptyItem);
    const orect r = feedRect(base);
    m_emptyText = new StringItem(false);
    m_emptyText->setFontHeightZoom(feedUserInt(base, 0, r.geth()));
    m_emptyText->setFrontColor(feedUserInt(base, 1, -1));
    m_emptyText->setStrokeEffect(feedUserInt(base, 2, 0), kFeedEmptyStroke);
    m_emptyText->setFocusable(false);
    m_emptyText->setClipRectSetting(false);
    m_emptyText->setMultiLine(false);
    m_emptyText->setString(screenkit::gbk("暂无疆域日志！").c_str());
    m_emptyText->setAlign(1);
    m_emptyText->setWidth(r.getw());
    m_emptyText->setPosition(r.iax, r.iay);
    append(m_emptyText);
  } else {
    if (decoration) decoration->setVisible(false);
    const orect r = screenkit::layoutRect(this, kListItem);
    m_list = new TerritoryFeedList();
    m_list->initBound(r.iax, r.iay, r.getw(), r.geth());
    append(m_list);
    ++m_listsMade;
  }
  setTotalGlory(feed.iTerritoryHonourToday);
}

void TerritoryFeedScene::setTotalGlory(int honour) {
  CABase* base = getBaseInLayout(0, kHonourItem);
  if (!base) return;
  const std::string text =
      territoryfeed::honourText(feedUserInt(base, 1, -1), feedUserInt(base, 0, 22), honour);
  if (!m_honourLine) {
    m_honourLine = new StringItem(false);
    m_honourLine->setPosition(base->getX(), base->getY());
    m_honourLine->setFocusable(false);
    m_honourLine->setMultiLine(true);
    m_honourLine->setSupportRichTxt(true);
    append(m_honourLine);
    addToRecycleList(m_honourLine);
  }
  m_honourSource = text;
  m_honourLine->setString(text.c_str(), base->getWidth(), true);
  m_honourLine->setWidth(base->getWidth());
}

void TerritoryFeedScene::initFeedListMask() {
  removeAndDelete(this, m_mask);
  if (!m_list || m_list->getList().empty()) return;
  if (!(m_mask = feedAction(getProject(), kMaskSprite, 0))) return;
  m_mask->setFocusable(false);
  m_mask->setPosition(m_list->getX() + kMaskX,
                      m_list->getY() + m_list->getHeight() - m_mask->getHeight() + kMaskDrop);
  append(m_mask);
}

}  // namespace zelframe
