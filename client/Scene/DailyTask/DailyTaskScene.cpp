#include "client/Scene/DailyTask/DailyTaskScene.h"

#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DailyTask/DailyTaskController.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/DailyTask/model/DailyTaskModel.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ShopScene/ShopGoodsIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

const char* const kDailyTaskLogTag = "DailyTask";
const char* const kDailyDigits = "0123456789";
const char* const kDailyCountDigits = "0123456789/";
const int kDailyFallbackColour = static_cast<int>(0xffffffffu);
const int kDailyNoStroke = -1;
// Task ids of the jumps.
enum DailyTaskJump { kJumpAdventure = 1, kJumpLadder = 2, kJumpShop = 3, kJumpLord = 4, kJumpFriends = 5 };

DailyTaskModel* dailyModel() { return DailyTaskModel::sharedModel(); }

// A copy of package sprite `id` at the rectangle's top-left, or null.
CSprite* dailySpriteAt(CProject* project, int id, int x, int y) {
  CSprite* s = copyPackageSprite(project, id);
  if (s) s->setPosition(x, y);
  return s;
}

void dailyAdopt(StudioWindow* window, Component* c) {
  if (!c) return;
  window->append(c);
  window->addToRecycleList(c);
}

// The feature a task jumps to, unless the tutorial has it locked: then its
// lock text of table 3 with the unlock level, as a toast.
bool dailyLocked(CProject* project, int lockRow, bool enabled, int level) {
  if (enabled) return false;
  std::string format;
  if (TableDataSearcher::searchValue(project, DailyTaskScene::kLockTable, lockRow, 1, DTYPE_STRING, format))
    screenkit::toastGbk(screenkit::formatText(format, {level}, DailyTaskScene::kLockTextMax));
  return true;
}

}  // namespace

int DailyTaskScene::colourOf(CProject* project, int row) {
  unsigned int colour = static_cast<unsigned int>(kDailyFallbackColour);
  screenkit::tableColour(project, kColourTable, row, 1, colour);
  return static_cast<int>(colour);
}

// --- TaskReward -------------------------------------------------------------

TaskReward::TaskReward(int rewardId) : m_rewardId(rewardId) {
  if (CProject* p = m_kit.loadPackage(DailyTaskScene::kPackage)) setProject(p);
  initUI();
}

TaskReward::~TaskReward() { removeAll(); }

void TaskReward::initUI() {
  loadMapScene(kScene);
  CProject* p = getProject();
  setIcon();
  const orect claimed = screenkit::layoutRect(this, kClaimedItem);
  if ((m_claimed = dailySpriteAt(p, DailyTaskScene::kClaimedSprite, claimed.iax, claimed.iay))) {
    m_claimed->setFocusable(false);
    dailyAdopt(this, m_claimed);
  }
  const orect icon = screenkit::layoutRect(this, kIconItem);
  if ((m_glow = dailySpriteAt(p, DailyTaskScene::kGlowSprite, icon.iax + kGlowDx, icon.iay + kGlowDy))) {
    m_glow->setFocusable(false);
    dailyAdopt(this, m_glow);
  }
  std::string name;
  if (DailyTaskModel* model = dailyModel())
    if (const DailyTaskRewardInfo* r = model->searchTaskRewardById(m_rewardId))
      name = r->detail.tGoodsBriefInfo.sName;
  StringItemUtils::appendString(this, name, screenkit::layoutRect(this, kNameItem),
                                DailyTaskScene::colourOf(p, DailyTaskScene::kRewardNameColourRow), 1, true);
  registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&TaskReward::onClickCallBack));
  updateState();
}

void TaskReward::setIcon() {
  DailyTaskModel* model = dailyModel();
  const DailyTaskRewardInfo* r = model ? model->searchTaskRewardById(m_rewardId) : nullptr;
  if (!r || !r->hasGoods) return;
  const ShopSvrClientProto::TGoodsBriefInfo& goods = r->detail.tGoodsBriefInfo;
  // Fragments and any kind above currencies show no icon.
  if (goods.iGoodsType < kGoodsHero || goods.iGoodsType > kGoodsCurrency) return;
  m_icon = IconBuilder::createSimpleIcon(this, screenkit::layoutRect(this, kIconItem), r->detail.iconID,
                                         r->detail.quality, simpleIconTypeOfGoods(goods.iGoodsType),
                                         goods.iCount, -1);
}

void TaskReward::updateState() {
  DailyTaskModel* model = dailyModel();
  const DailyTaskRewardInfo* r = model ? model->searchTaskRewardById(m_rewardId) : nullptr;
  const bool received = r && r->iReceived == 1;
  m_claimable = r && r->iReceived == 0 && model->getActiveValue() >= r->iRequired;
  if (m_claimed) m_claimed->setVisible(received);
  if (m_glow) m_glow->setVisible(m_claimable);
  setFocusable(m_claimable);
}

bool TaskReward::onClickCallBack(ZelNode*, ZelNode*) {
  if (!m_claimable) return true;
  screenkit::playPress();
  DailyTaskController::sendGetTaskReward(m_rewardId);
  return true;
}

// --- TaskIcon ---------------------------------------------------------------

TaskIcon::TaskIcon(DailyTaskScene* scene) : m_scene(scene) {
  if (CProject* p = m_kit.loadPackage(DailyTaskScene::kPackage)) setProject(p);
  loadMapScene(kScene);
}

TaskIcon::~TaskIcon() { removeAll(); }

void TaskIcon::setTaskIcon(int taskId) {
  m_taskId = taskId;
  m_tile = TableDataSearcher::searchAndCopyComponent<CSprite>(getProject(), DailyTaskScene::kTaskSpriteTable,
                                                              0, taskId, 1, ATYPE_SPRITE);
  if (!m_tile) return;  // no row: no picture and no jump
  m_tile->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&TaskIcon::taskJumpCallBack));
  dailyAdopt(this, m_tile);
}

void TaskIcon::setTaskCount(int current, int target) {
  CProject* p = getProject();
  if (current == target) {
    const orect at = screenkit::layoutRect(this, kDoneItem);
    if ((m_done = dailySpriteAt(p, DailyTaskScene::kDoneSprite, at.iax, at.iay))) {
      m_done->setFocusable(false);
      dailyAdopt(this, m_done);
    }
    return;
  }
  CSprite* digits = copyPackageSprite(p, DailyTaskScene::kTaskDigits);
  if (!digits) return;
  const std::string text = screenkit::formatText("%d/%d", {current, target}, 31);
  m_count = StringItemUtils::createImageText(text.c_str(), screenkit::layoutRect(this, kCountItem),
                                             const_cast<char*>(kDailyCountDigits), digits,
                                             ImageText::ALIGN_CENTER, DailyTaskScene::kDigitSpacing);
  dailyAdopt(this, m_count);
}

void TaskIcon::setTaskAddValue(int points) {
  CProject* p = getProject();
  StringItem* text = StringItemUtils::createStringItem(
      screenkit::formatText("+%d", {points}, 31), screenkit::layoutRect(this, kPointsItem),
      DailyTaskScene::colourOf(p, DailyTaskScene::kActivityColourRow),
      DailyTaskScene::colourOf(p, DailyTaskScene::kStrokeColourRow), 0, false);
  dailyAdopt(this, text);
  const orect at = screenkit::layoutRect(this, kActivityIconItem);
  CSprite* icon = dailySpriteAt(p, DailyTaskScene::kActivityIconSprite, at.iax, at.iay);
  if (icon) icon->setFocusable(false);
  dailyAdopt(this, icon);
}

bool TaskIcon::taskJumpCallBack(ZelNode*, ZelNode*) {
  screenkit::playPress();
  RootScene* root = RootScene::shareRootScene();
  GuideCenter* guide = GuideCenter::existingInstance();
  CProject* p = getProject();
  DailyTaskScene* scene = m_scene;
  switch (m_taskId) {
    case kJumpAdventure:
      if (!(guide && dailyLocked(p, DailyTaskScene::kAdventureLockRow, guide->isAdventureEnabled(),
                                 guide->getAdventureEnabledLevel())) &&
          root)
        root->gotoAdventure(1);
      break;
    case kJumpLadder:
      if (!(guide && dailyLocked(p, DailyTaskScene::kPvpLockRow, guide->isPVPEnabled(),
                                 guide->getPVPEnabledLevel())) &&
          root)
        root->gotoAlliance();
      break;
    case kJumpShop:
      if (!(guide && dailyLocked(p, DailyTaskScene::kShopLockRow, guide->isShopEnabled(),
                                 guide->getShopEnabledLevel())) &&
          root)
        root->gotoShop(SHOP_TAB_HIRE);
      break;
    case kJumpLord:
      if (root) root->gotoSelf(LORD_TAB_INFO);
      break;
    case kJumpFriends:
      if (root) root->gotoFriend();
      break;
    default: break;
  }
  if (scene) scene->dispose();
  return true;
}

// --- DailyTaskScene ---------------------------------------------------------

DailyTaskScene::DailyTaskScene() {
  if (CProject* p = m_kit.loadPackage(kPackage)) setProject(p);
  m_kit.observeModel<DailyTaskModel>(this);
  setModuleDialog(false);
  initUI();
  if (!DailyTaskController::receivedTaskInfoMsg) DailyTaskController::sendGetTaskInfo();
}

DailyTaskScene::~DailyTaskScene() {
  clearUI();
  // The fill is the package's own sprite: the frame must not draw it after.
  if (m_barFrame) m_barFrame->setBackground(nullptr);
  removeAll();
}

void DailyTaskScene::initUI() {
  loadMapScene(kScene);
  CProject* p = getProject();
  m_activeText = StringItemUtils::appendString(this, "", screenkit::layoutRect(this, kActiveTextItem),
                                               colourOf(p, kActivityColourRow), 1, false);
  m_barFrame = getBaseInLayout(1, kBarFrameSprite);
  m_fill = packageSprite(p, kFillSprite);
  if (m_fill && m_barFrame) {
    m_fill->setPosition(kFillX, 0);
    m_fill->setScaleCenter(0, 0);
    m_barFrame->setBackground(m_fill);
  }
  if (CSprite* close = screenkit::sceneSprite(this, kCloseSprite))
    close->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&DailyTaskScene::callBackClose));
  m_head = packageSprite(p, kHeadSprite);
  updateUI();
}

void DailyTaskScene::updateSelf(void*) { updateUI(); }

void DailyTaskScene::updateUI() {
  clearUI();
  setRewardUI();
  setTaskIcon();
  setProcessValue();
  setActiveValue();
}

void DailyTaskScene::clearUI() {
  if (m_head) remove(m_head);  // the package's own: taken off, never deleted
  for (RewardUI& r : m_rewardUIs) {
    removeAndDelete(this, r.button);
    removeAndDelete(this, r.marker);
    removeAndDelete(this, r.number);
  }
  m_rewardUIs.clear();
  for (TaskIcon*& t : m_taskIcons) removeAndDelete(this, t);
  m_taskIcons.clear();
}

void DailyTaskScene::setActiveValue() {
  DailyTaskModel* model = dailyModel();
  if (m_activeText) m_activeText->setString(std::to_string(model ? model->getActiveValue() : 0).c_str());
}

void DailyTaskScene::setProcessValue() {
  DailyTaskModel* model = dailyModel();
  if (!m_fill || !m_barFrame) return;
  const float scale = model ? model->getProcessValue() : 0.0f;
  m_fill->setScaleX(scale);
  if (!m_head) return;
  const float x = m_barFrame->getX() + m_fill->getX() + m_fill->getWidth() * scale - m_head->getWidth() / 2;
  m_head->setPosition(static_cast<int>(x), m_barFrame->getY() + m_fill->getY() + kHeadDy);
  append(m_head);
}

void DailyTaskScene::setRewardUI() {
  DailyTaskModel* model = dailyModel();
  if (!model) return;
  CProject* p = getProject();
  const std::vector<DailyTaskRewardInfo>& rewards = model->getRewards();
  const int points = model->getActiveValue();
  for (size_t i = 0; i < rewards.size(); ++i) {
    const int at = kFirstRewardItem + static_cast<int>(i), numberAt = kFirstNumberItem + static_cast<int>(i);
    if (!getBaseInLayout(0, at) || !getBaseInLayout(0, numberAt)) {
      log(kDailyTaskLogTag, "the dialog has room for %d rewards; %d are not shown", static_cast<int>(i),
          static_cast<int>(rewards.size() - i));
      break;
    }
    const DailyTaskRewardInfo& reward = rewards[i];
    // Held for the dialog's life: the next rebuild finds them loaded.
    holdIconPackage(kCharacterPackage);
    if (reward.hasGoods)
      holdIconPackage(
          IconBuilder::packageOf(simpleIconTypeOfGoods(reward.detail.tGoodsBriefInfo.iGoodsType)));
    const bool reached = points >= reward.iRequired;
    RewardUI ui;
    ui.button = new TaskReward(reward.iRewardId);
    const orect slot = screenkit::layoutRect(this, at);
    ui.button->setPosition(slot.iax, slot.iay);
    append(ui.button);
    const orect place = screenkit::layoutRect(this, numberAt);
    const int cx = place.iax + place.getw() / 2;
    if (CSprite* digits = copyPackageSprite(p, reached ? kReachedDigits : kPendingDigits)) {
      ui.number = StringItemUtils::createImageText(std::to_string(reward.iRequired).c_str(), place,
                                                   const_cast<char*>(kDailyDigits), digits,
                                                   ImageText::ALIGN_CENTER, kDigitSpacing);
      ui.number->setPosition(cx - ui.number->getWidth() / 2, place.iay);
      append(ui.number);
    }
    if (i > 0 && i + 1 < rewards.size() && m_barFrame) {
      if ((ui.marker = copyPackageSprite(p, kMarkerSprite))) {
        ui.marker->SetSubIndex(reached ? 0 : 1);
        ui.marker->setFocusable(false);
        ui.marker->setPosition(cx - ui.marker->getWidth() / 2, m_barFrame->getY());
        append(ui.marker);
      }
    }
    m_rewardUIs.push_back(ui);
  }
}

void DailyTaskScene::holdIconPackage(const char* name) {
  if (!name || m_iconPackages.count(name)) return;
  if (m_kit.loadPackage(name)) m_iconPackages.insert(name);
}

void DailyTaskScene::setTaskIcon() {
  DailyTaskModel* model = dailyModel();
  if (!model) return;
  const auto& tasks = model->getTasks();
  for (size_t i = 0; i < tasks.size(); ++i) {
    const int at = kFirstTaskItem + static_cast<int>(i);
    // Slots 0 to 4 hold tiles; the activity text sits at 5.
    if (at >= kActiveTextItem || !getBaseInLayout(0, at)) {
      log(kDailyTaskLogTag, "the dialog has room for %d tasks; %d are not shown", static_cast<int>(i),
          static_cast<int>(tasks.size() - i));
      break;
    }
    TaskIcon* tile = new TaskIcon(this);
    tile->setTaskIcon(tasks[i].iTaskID);
    tile->setTaskCount(tasks[i].iParam2, tasks[i].iParam1);
    tile->setTaskAddValue(tasks[i].iParam3);
    const orect slot = screenkit::layoutRect(this, at);
    tile->setPosition(slot.iax, slot.iay);
    append(tile);
    m_taskIcons.push_back(tile);
  }
  if (tasks.empty()) return;
  // The counts the tiles show are what the player did today, as the world holds them.
  Promise shown(kTasksShownMilestone);
  for (const auto& t : tasks) shown.endsAt(Promise::figureKey("task", t.iTaskID), t.iParam2);
  shown.log();
  zelReachMilestone(kTasksShownMilestone);
}

bool DailyTaskScene::callBackClose(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

}  // namespace zelframe
