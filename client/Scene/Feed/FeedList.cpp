#include "client/Scene/Feed/FeedList.h"

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Feed/FeedListItem.h"
#include "client/Scene/Feed/FeedScene.h"
#include "client/Scene/Util/Setting.h"

namespace zelframe {

FeedList::FeedList() {
  m_template = new StudioWindow();
  if (CProject* p = m_kit.loadPackage(FeedScene::kPackage)) m_template->setProject(p);
  m_template->loadMapScene(kFeedScene);
  m_template->setVisible(false);
  updateList();
}

FeedList::~FeedList() {
  clearList();
  delete m_template;
}

void FeedList::updateList() {
  clearList();
  const int stamp = Setting::sharedInstance()->getFeedTimeStamp();
  const FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
  std::vector<Component*> rows;
  for (const VKFriendBean::TPVPMainFightInfo& fight : feed.vecMainFight) {
    auto* row = new FeedListItem(m_template, fight, stamp);
    row->initDisplay();
    rows.push_back(row);
  }
  if (!rows.empty()) static_cast<FeedListItem*>(rows.back())->hideSplitLine();
  setList(NONE, rows);
  if (!rows.empty()) bringItemToView(rows.front());
}

void FeedList::clearList() {
  std::vector<Component*> rows = getList();
  removeAllListItem();
  for (Component* row : rows) delete row;
}

}  // namespace zelframe
