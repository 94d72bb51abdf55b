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
  std::vector<Component*> rows = getList();
  removeAllListItem();
  for (Component* c : rows) delete c;
  m_footer = nullptr;
}

void FriendList::clearAllListAction() {
  std::vector<Component*>& rows = getList();
  for (size_t i = 0; i < rows.size() && i < size_t(kAnimatedRows); ++i)
    if (auto* row = dynamic_cast<FriendListItem*>(rows[i])) row->clearListItemAction();
}

FriendListItem* FriendList::newRow(const VKFriendBean::TFriendInfo& info, bool isNew) {
  auto* row = new FriendListItem(m_controller, m_template);
  row->initDisplay(&info, isNew);
  return row;
}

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

void FriendList::updateList(const std::vector<VKFriendBean::TFriendInfo>* friends,
                            const std::vector<VKFriendBean::TFriendAddNotify>* requests) {
  if (!friends) return;
  clearList();
  std::vector<Component*> rows;
  for (size_t i = 0; i < friends->size(); ++i) {
    FriendListItem* row = newRow((*friends)[i], false);
    if (i < size_t(kAnimatedRows))
      row->createBrandAnimation((*friends)[i].iFightStatus, int(i), float(i) * kBrandStep);
    rows.push_back(row);
  }
  buildFooter();
  rows.push_back(m_footer);
  setList(kFriendListNoChoice, rows);
  updateFriendNotifyUi(requests);
}

void FriendList::addFriendToList(const std::vector<VKFriendBean::TFriendInfo>* friends) {
  if (!friends || friends->empty()) return;
  for (const auto& f : *friends) {
    if (FriendListItem* held = searchFriendItemByLumoNum(f.iUin)) {
      held->initDisplay(&f, true);
    } else {
      insertListItem(newRow(f, true), 0);
    }
  }
  if (m_footer) {
    removeListItem(m_footer);
    insertListItem(m_footer, int(getList().size()));
  }
  RootScene* root = RootScene::shareRootScene();
  if (root && dynamic_cast<FriendAddScene*>(root->getMainUI())) root->returnMainUI();
  if (!getList().empty()) bringItemToView(getList().front());
}

void FriendList::deleteFriendFromList(const std::vector<uint32_t>* uins) {
  if (!uins) return;
  for (uint32_t uin : *uins) {
    if (FriendListItem* row = searchFriendItemByLumoNum(uin)) {
      removeListItem(row);
      delete row;
    }
  }
}

void FriendList::updateFriendAssistBtnState() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return;
  for (const auto& entry : dc->friendDataSource.getData().garrisonInfo)
    if (FriendListItem* row = searchFriendItemByLumoNum(entry.first))
      row->updateFriendAssistBtnState(entry.second.vecGarrisonUin, entry.second.iCityNum,
                                      entry.second.iGarrisonNum);
}

FriendListItem* FriendList::searchFriendItemByLumoNum(uint32_t uin) {
  for (Component* c : getList())
    if (auto* row = dynamic_cast<FriendListItem*>(c))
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
