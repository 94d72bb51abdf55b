#include "client/Scene/Feed/FeedScene.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/util/zelLog.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Feed/FeedList.h"
#include "client/Scene/Feed/FeedListItem.h"
#include "client/Scene/Feed/model/FeedModel.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/Setting.h"

namespace zelframe {

namespace {
FeedScene::RequesterFactory& requesterFactory() {
  static FeedScene::RequesterFactory make;
  return make;
}
const int kEmptyStroke = 2;
}  // namespace

void FeedScene::setRequesterFactory(RequesterFactory make) { requesterFactory() = std::move(make); }

FeedScene::FeedScene() {
  if (CProject* p = m_kit.loadPackage(kPackage)) setProject(p);
  loadMapScene(kFeedScene);
  m_kit.observeModel<FeedModel>(this);
  m_kit.listenReconnection(this);
  if (requesterFactory()) m_requester = requesterFactory()();
  request();
  if (CSprite* close = screenkit::sceneSprite(this, kCloseSprite))
    close->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&FeedScene::closeAction));
  if (CSprite* empty = screenkit::sceneSprite(this, kEmptySprite)) empty->setVisible(false);
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&FeedScene::closeAction), kBackKey);
  setModuleDialog(false);
}

FeedScene::~FeedScene() {
  removeAndDelete(this, m_list);
  removeAndDelete(this, m_emptyText);
  removeAndDelete(this, m_summary);
  removeAndDelete(this, m_mask);
  removeAll();
}

void FeedScene::request() {
  if (m_requester)
    m_requester->sendGetPVPFeedInfoReq();
  else
    log("feed", "no requester for the battle feed");
}

bool FeedScene::closeAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

void FeedScene::dispose() {
  Setting::sharedInstance()->setFeedTimeStamp(
      DataCenter::sharedDataCenter()->feedDataSource.getData().iTimeStamp);
  StudioDialog::dispose();
}

void FeedScene::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (!p || p->id != FeedModel::PVP_FEED_INFO_UPDATE) return;
  initFeedList();
  initFeedBoard();
  initFeedListMask();
}

void FeedScene::replaySuccess() { m_refresh = true; }

void FeedScene::handle(float dt) {
  StudioDialog::handle(dt);
  if (!m_refresh) return;
  m_refresh = false;
  request();
}

void FeedScene::initFeedList() {
  removeAndDelete(this, m_emptyText);
  removeAndDelete(this, m_list);
  const FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
  CSprite* decoration = screenkit::sceneSprite(this, kEmptySprite);
  if (feed.vecMainFight.empty()) {
    if (decoration) decoration->setVisible(true);
    CABase* base = getBaseInLayout(0, kEmptyText);
    const orect r = screenkit::layoutRect(this, kEmptyText);
    m_emptyText = new StringItem(false);
    m_emptyText->setFontHeightZoom(base ? base->getUserDefinedInt(0) : r.geth());
    if (base) {
      m_emptyText->setFrontColor(base->getUserDefinedInt(1));
      m_emptyText->setStrokeEffect(base->getUserDefinedInt(2), kEmptyStroke);
    }
    m_emptyText->setMultiLine(false);
    m_emptyText->setString(screenkit::gbk("暂无争霸日志！").c_str());
    m_emptyText->setWidth(r.getw());
    m_emptyText->setAlign(1);
    m_emptyText->setFocusable(false);
    m_emptyText->setClipRectSetting(false);
    m_emptyText->setPosition(r.iax, r.iay);
    append(m_emptyText);
    return;
  }
  if (decoration) decoration->setVisible(false);
  const orect r = screenkit::layoutRect(this, kListArea);
  m_list = new FeedList();
  m_list->initBound(r.iax, r.iay, r.getw(), r.geth());
  append(m_list);
}

void FeedScene::initFeedBoard() {
  const FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
  const int count = feed.tMinorFight.iParam1;
  if (count <= 0) {
    removeAndDelete(this, m_summary);
    return;
  }
  const orect r = screenkit::layoutRect(this, kSummary);
  if (!m_summary) {
    m_summary = new StringItem(false);
    m_summary->setFontHeightZoom(r.geth());
    m_summary->setFrontColor(kSummaryColour);
    m_summary->setMultiLine(false);
    m_summary->setFocusable(false);
    m_summary->setClipRectSetting(false);
    m_summary->setSupportRichTxt(true);
    m_summary->setPosition(r.iax + kSummaryIndent, r.iay);
    append(m_summary);
  }
  m_summary->setString(feedtext::summaryText(count, feed.tMinorFight.sName).c_str(), r.getw(), true);
  m_summary->setWidth(r.getw());
}

void FeedScene::initFeedListMask() {
  removeAndDelete(this, m_mask);
  if (!m_list || m_list->empty()) return;
  CSprite* sprite = packageSprite(getProject(), kMaskSprite);
  if (!sprite || !(m_mask = copyAction(sprite->GetAction(0), getProject()))) return;
  m_mask->setFocusable(false);
  m_mask->setPosition(m_list->getX() + kMaskX,
                      m_list->getY() + m_list->getHeight() - m_mask->getHeight() + kMaskDrop);
  append(m_mask);
}

}  // namespace zelframe
