#include "client/Scene/Friend/FriendList.h"

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Friend/FriendAddScene.h"
#include "client/Scene/Friend/FriendListItem.h"
#include "client/Scene/Friend/FriendNotifyScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/ComponentUtil.h"

#include <algorithm>

namespace zelframe {

namespace {
const char* const kFriendListPackage = "Friend.pakx";
const int kFriendListNoChoice = -1;
bool friendListHolds(const Component* parent, const Component* child) {
  if (!parent || !child) return false;
  const std::vector<Component*>& c = parent->getChildren();
  return std::find(c.begin(), c.end(), child) != c.end();
}
}  // namespace

FriendList::FriendList(FriendControler* controller) : m_controller(controller) {
  m_project = m_kit.loadPackage(kFriendListPackage);
  initDisplay();
}

FriendList::~FriendList() {
  m_controller = nullptr;
  clearList();
  delete m_badge;
  removeAll();
}

void FriendList::initDisplay() {
  if (m_template || !m_project) return;
  m_template = new StudioWindow();
  m_template->setProject(m_project);
  m_template->loadMapScene(kRowScene);
  addToRecycleList(m_template);
}

void FriendList::clearList() {
  if (friendListHolds(m_footer, m_badge)) m_footer->remove(m_badge);
  StudioWindow* footer = m_footer;
  clearRows();
  delete footer;
  m_footer = nullptr;
  m_records.clear();
  m_branded.clear();
}

void FriendList::clearAllListAction() {
  std::vector<Component*>& rows = getList();
  for (size_t i = 0; i < rows.size(); ++i)
    if (recordOfRow(int(i)) >= 0 && recordOfRow(int(i)) < kAnimatedRows)
      if (auto* row = dynamic_cast<FriendListItem*>(rows[i])) row->clearListItemAction();
}

Component* FriendList::makeRow() { return new FriendListItem(m_controller, m_template); }

void FriendList::bindRow(Component* c, int record) {
  auto* row = static_cast<FriendListItem*>(c);
  if (record < 0 || size_t(record) >= m_records.size()) return;
  const Record& r = m_records[size_t(record)];
  row->clearListItemAction();
  row->initDisplay(&r.info, r.isNew);
  if (DataCenter* dc = DataCenter::sharedDataCenter()) {
    const auto& garrison = dc->friendDataSource.getData().garrisonInfo;
    auto g = garrison.find(r.info.iUin);
    if (g != garrison.end())
      row->updateFriendAssistBtnState(g->second.vecGarrisonUin, g->second.iCityNum, g->second.iGarrisonNum);
  }
  if (size_t(record) < m_branded.size() && !m_branded[size_t(record)]) {
    m_branded[size_t(record)] = true;
    row->createBrandAnimation(r.info.iFightStatus, record, float(record) * kBrandStep);
  }
}

void FriendList::unbindRow(Component* c) { static_cast<FriendListItem*>(c)->clearListItemAction(); }

void FriendList::buildFooter() {
  m_footer = new StudioWindow();
  m_footer->setProject(m_project);
  m_footer->loadMapScene(kFooterScene);
  CSprite* requests = screenkit::sceneSprite(m_footer, kRequestsSprite);
  CSprite* add = screenkit::sceneSprite(m_footer, kAddSprite);
  if (requests && add) {
    requests->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&FriendList::itemCallbackFriendNotify));
    add->registerItemActionCallback(this,
                                    static_cast<SEL_ComponentAction>(&FriendList::itemCallbackAddFriend));
  }
}

void FriendList::showRecords() {
  if (!m_footer) buildFooter();
  const int height = m_template ? m_template->getHeight() : 0;
  setRowSource(this, int(m_records.size()), height, {m_footer});
}

int FriendList::recordOf(uint32_t uin) const {
  for (size_t i = 0; i < m_records.size(); ++i)
    if (m_records[i].info.iUin == uin) return int(i);
  return -1;
}

void FriendList::updateList(const std::vector<VKFriendBean::TFriendInfo>* friends,
                            const std::vector<VKFriendBean::TFriendAddNotify>* requests) {
  if (!friends) return;
  m_records.clear();
  m_records.reserve(friends->size());
  for (const auto& f : *friends) m_records.push_back(Record{f, false});
  m_branded.assign(std::min(friends->size(), size_t(kAnimatedRows)), false);
  showRecords();
  updateFriendNotifyUi(requests);
}

void FriendList::addFriendToList(const std::vector<VKFriendBean::TFriendInfo>* friends) {
  if (!friends || friends->empty()) return;
  if (!hasRowSource()) showRecords();
  for (const auto& f : *friends) {
    const int held = recordOf(f.iUin);
    if (held >= 0) {
      m_records[size_t(held)] = Record{f, true};
      if (FriendListItem* row = searchFriendItemByLumoNum(f.iUin)) row->initDisplay(&f, true);
    } else {
      m_records.insert(m_records.begin(), Record{f, true});
      // The brands still to come belong to the rows they were for.
      m_branded.insert(m_branded.begin(), true);
      if (m_branded.size() > size_t(kAnimatedRows)) m_branded.resize(size_t(kAnimatedRows));
      insertRecord(0);
    }
  }
  RootScene* root = RootScene::shareRootScene();
  if (root && dynamic_cast<FriendAddScene*>(root->getMainUI())) root->returnMainUI();
  resetList();
}

void FriendList::deleteFriendFromList(const std::vector<uint32_t>* uins) {
  if (!uins) return;
  for (uint32_t uin : *uins) {
    const int record = recordOf(uin);
    if (record < 0) continue;
    m_records.erase(m_records.begin() + record);
    if (size_t(record) < m_branded.size()) m_branded.erase(m_branded.begin() + record);
    removeRecord(record);
  }
}

void FriendList::updateFriendAssistBtnState() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return;
  // The rows in view; the others take the state when they are bound.
  const auto& garrison = dc->friendDataSource.getData().garrisonInfo;
  for (Component* c : getList())
    if (auto* row = dynamic_cast<FriendListItem*>(c)) {
      auto g = garrison.find(row->getUin());
      if (g != garrison.end())
        row->updateFriendAssistBtnState(g->second.vecGarrisonUin, g->second.iCityNum, g->second.iGarrisonNum);
    }
}

FriendListItem* FriendList::searchFriendItemByLumoNum(uint32_t uin) {
  std::vector<Component*>& rows = getList();
  for (size_t i = 0; i < rows.size(); ++i)
    if (recordOfRow(int(i)) >= 0)
      if (auto* row = dynamic_cast<FriendListItem*>(rows[i]))
        if (row->getUin() == uin) return row;
  return nullptr;
}

void FriendList::updateFriendNotifyUi(const std::vector<VKFriendBean::TFriendAddNotify>* requests) {
  bool pending = false;
  if (requests)
    for (const auto& n : *requests) pending = pending || n.iStatus == 0;
  showNotifyNew(pending);
}

bool FriendList::badgeShown() const { return friendListHolds(m_footer, m_badge); }

void FriendList::showNotifyNew(bool show) {
  if (!m_footer) return;
  if (!m_badge) m_badge = copyPackageSprite(m_project, kBadgeSprite);
  const orect place = screenkit::layoutRect(m_footer, kBadgeElement);
  if (!m_badge || place.getw() == 0) return;
  if (show) {
    if (friendListHolds(m_footer, m_badge)) return;
    m_badge->setPosition(place.iax, place.iay);
    m_badge->setFocusable(false);
    m_footer->append(m_badge);
  } else if (friendListHolds(m_footer, m_badge)) {
    m_footer->remove(m_badge);
  }
}

void FriendList::showFriendNotifyScene() {
  if (RootScene* root = RootScene::shareRootScene())
    root->replaceMainUI(new FriendNotifyScene(m_controller), POS_IN_MIDDLE, opoint(0, 0), false, false);
}

void FriendList::notifyAddFriendSuccess(const std::vector<VKFriendBean::TFriendInfo>* friends) {
  RootScene* root = RootScene::shareRootScene();
  if (auto* page = root ? dynamic_cast<FriendNotifyScene*>(root->getMainUI()) : nullptr)
    page->onFriendAddSuccess(friends);
}

bool FriendList::itemCallbackFriendNotify(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showFriendNotifyScene();
  showNotifyNew(false);
  return true;
}

bool FriendList::itemCallbackAddFriend(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene* root = RootScene::shareRootScene())
    root->replaceMainUI(new FriendAddScene(m_controller), POS_IN_MIDDLE, opoint(0, 0), false, false);
  return true;
}

}  // namespace zelframe
