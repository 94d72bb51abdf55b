#include "client/Scene/Heros/HireAnimation.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Icon/HeroCardIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Share/ShareManager.h"
#include "client/Scene/Share/TLShare.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"
#include "client/Utils/GameRandom.h"

namespace zelframe {

namespace {
const char* const kRecruitPackage = "Recruit.pakx";
const char* const kHiredSound = "Effect/zhaomu.ogg";
const int kPercent = 100;
const int kStageCountColumn = 0;
const int kFirstFireColumn = 4;
const int kFireKinds = 3;
// The two project sprites of each fire kind.
const int kFireSprites[kFireKinds][2] = {{7, 8}, {3, 4}, {5, 6}};
const unsigned kBriefColour = 0xFFC49F57;
const unsigned kLordNameColour = 0xFFCEB991;
const int kLordNameHeight = 28;
const int kLordNameAlign = 2;
const int kSnapshotPriority = 10;

// Node numbers of the effect trees (below).
const int kFirstFireNode = 23, kSecondFireNode = 27, kNodesPerStage = 14;
const int kLightNode = 23, kCardNode = 29, kBorderNode = 36;

bool cell(CProject* project, int row, int column, int& value) {
  return TableDataSearcher::searchValue(project, HireAnimation::kStageTable, row, column, DTYPE_INT, value);
}

int rowCount(CProject* project) {
  CTableData* t = TableDataSearcher::table(project, HireAnimation::kStageTable);
  return t ? t->GetRowCount() : -1;
}

// The first of the weighted ranges [sum, sum + weight) that holds a draw
// below 100, or -1: weights that are missing or below 1 get no range.
int drawWeighted(const std::vector<int>& weights) {
  const int r = static_cast<int>(GameRandom::next() % kPercent);
  int sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] < 1) continue;
    if (r >= sum && r < sum + weights[i]) return static_cast<int>(i);
    sum += weights[i];
  }
  return -1;
}
}  // namespace

HireAnimation* HireAnimation::create(bool noShare) { return new HireAnimation(noShare); }

HireAnimation::HireAnimation(bool noShare) : m_noShare(noShare) {
  m_recruit = m_kit.loadPackage(kRecruitPackage);
  setProject(m_recruit);
  loadMapScene(kScene);
  SystemManager* s = SystemManager::getSystemInstance();
  if (s && getWidth() == 0) initBound(0, 0, s->getWidth(), s->getHeight());
  init();
}

void HireAnimation::init() {
  m_character = m_kit.loadPackage(kCharacterPackage);
  m_cardWindow = new StudioWindow();
  m_cardWindow->setProject(m_character);
  m_cardWindow->loadMapScene(0);
  // For a stages: the combiner a - 1, both fires of each stage, the light,
  // the card and the border.
  m_nodes.assign(kNodeTableSize, 0);
  for (int a = 1; a <= kStageCounts; ++a) {
    int at = a * a + 3 * a - 4;
    m_nodes[at++] = a - 1;
    for (int i = 0; i < a; ++i) {
      m_nodes[at++] = kFirstFireNode + kNodesPerStage * i;
      m_nodes[at++] = kSecondFireNode + kNodesPerStage * i;
    }
    m_nodes[at++] = kLightNode + kNodesPerStage * a;
    m_nodes[at++] = kCardNode + kNodesPerStage * a;
    m_nodes[at] = kBorderNode + kNodesPerStage * a;
  }
  CallFuncManager* calls = CallFuncManager::sharedInstance();
  if (!calls->isExist(screenkit::kCloseCall)) {
    ScudCallFuncAction* call = ScudCallFuncAction::create(
        0, screenkit::kCloseCall, ZCCallFunc::create(this, callfunc_selector(HireAnimation::onCloseCallBack)),
        nullptr);
    if (!m_kit.namedCall<CallFuncManager>(screenkit::kCloseCall, this, call)) zcDiscardUnowned(call);
  }
  // The close button waits for the effect's "close".
  if (CABase* close = getBaseInChipSet(kCloseChipSet, kCloseBase)) close->setVisible(false);
}

HireAnimation::~HireAnimation() {
  if (m_endTarget && m_endFn) {
    Component* target = m_endTarget;
    m_endTarget = nullptr;
    (target->*m_endFn)(this);
  }
  // The share window holds the share card, and the snap node's flow calls
  // the manager: both go before the card and the manager.
  removeShareWindow();
  m_shareManager.reset();
  // The effect's nodes let go of the fires and the light first.
  if (m_container) {
    m_container->remvoveAllActions();
    remove(m_container);
    delete m_container;
  }
  releaseFires();
  delete m_light;
  delete m_border;
  delete m_card;
  delete m_shareCard;
  m_shareCard = nullptr;
  delete m_cardWindow;
  if (m_brief) {
    remove(m_brief);
    delete m_brief;
  }
}

const int* HireAnimation::getCombinerInfoWithCategory(int stages) const {
  if (stages < 1 || stages > kStageCounts || m_nodes.size() != static_cast<size_t>(kNodeTableSize))
    return nullptr;
  return &m_nodes[static_cast<size_t>(stages * stages + 3 * stages - 4)];
}

void HireAnimation::releaseFires() {
  for (auto& f : m_fires) {
    delete f.first;
    delete f.second;
  }
  m_fires.clear();
  m_fireKinds.clear();
}

int HireAnimation::getLocationWithCategory(E_CATEGORY category) {
  const int column = category == CATEGORY_BING  ? 3
                     : category == CATEGORY_YI  ? 2
                     : category == CATEGORY_JIA ? 1
                                                : 0;
  const int rows = rowCount(m_recruit);
  std::vector<int> weights;
  for (int row = 0; row < rows; ++row) {
    int w = 0;
    weights.push_back(cell(m_recruit, row, column, w) ? w : 0);
  }
  const int hit = drawWeighted(weights);
  int stages = 0;
  if (hit >= 0) cell(m_recruit, hit, kStageCountColumn, stages);
  return stages;
}

void HireAnimation::makeFireInf(int stages, E_CATEGORY category) {
  if (rowCount(m_recruit) < 0 || stages < 1) return;
  int lastKind = -1;
  for (int s = 0; s < stages; ++s) {
    std::vector<int> weights;
    for (int k = 0; k < kFireKinds; ++k) {
      int w = 0;
      weights.push_back(cell(m_recruit, s, kFirstFireColumn + k, w) ? w : 0);
    }
    int kind = drawWeighted(weights);
    if (kind < 0) continue;
    if (s == stages - 1) {
      if (category == CATEGORY_BING)
        kind = 2;
      else if (category == CATEGORY_YI)
        kind = 1;
      else if (category == CATEGORY_JIA)
        kind = 0;
      else
        kind = lastKind >= 0 ? lastKind : stages - 1;
      if (kind >= kFireKinds) continue;  // nothing to show: the stage stays without fire
    }
    m_fires.emplace_back(copyPackageSprite(m_recruit, kFireSprites[kind][0]),
                         copyPackageSprite(m_recruit, kFireSprites[kind][1]));
    m_fireKinds.push_back(kind);
    lastKind = kind;
  }
}

void HireAnimation::showAnimation(THeroParam* hero) {
  if (!hero) return;
  m_description = hero->getHeroBrief();
  if (m_container) m_container->remvoveAllActions();
  releaseFires();
  const E_CATEGORY category = static_cast<E_CATEGORY>(hero->category);
  const int stages = getLocationWithCategory(category);
  makeFireInf(stages, category);
  const int* record = getCombinerInfoWithCategory(stages);
  if (!m_container) {
    m_container = new Component();
    append(m_container);
  }
  CCombiner* combiner = record && m_recruit
                            ? dynamic_cast<CCombiner*>(m_recruit->GetObject(record[0], ATYPE_COMBINER))
                            : nullptr;
  ZCAction* tree = combiner && combiner->getBaseZCActionTree()
                       ? combiner->getBaseZCActionTree()->getCopyChilds()
                       : nullptr;
  if (!tree) {
    screenkit::toast("出错了， 找不到动画");
    // Nothing will call the page's end: it goes back at once, so that a
    // missing effect or package never leaves the player on it.
    m_container->runAction(ZCCallFunc::create(this, callfunc_selector(HireAnimation::onAnimationEnd)));
    return;
  }
  Component* shown = combiner->getComponent();
  const int w = shown ? shown->getWidth() : 0, h = shown ? shown->getHeight() : 0;
  m_container->setPosition((getWidth() - w) / 2, (getHeight() - h) / 2);
  auto bind = [&](int node, Component* c) {
    if (auto* n = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, node)))
      n->setComponent(c, false);
  };
  for (int i = 0; i < stages && i < static_cast<int>(m_fires.size()); ++i) {
    bind(record[1 + 2 * i], m_fires[static_cast<size_t>(i)].first);
    bind(record[2 + 2 * i], m_fires[static_cast<size_t>(i)].second);
  }
  const int lightNode = record[1 + 2 * stages], cardNode = record[2 + 2 * stages],
            borderNode = record[3 + 2 * stages];
  delete m_light;
  m_light = nullptr;
  const int lightSprite =
      category == CATEGORY_BING || category == CATEGORY_YI ? kLightSprite : kGodLightSprite;
  if (CSprite* light = packageSprite(m_recruit, lightSprite))
    m_light = copyAction(light->GetAction(0), m_recruit);
  if (m_light) {
    m_light->resetAction();
    bind(lightNode, m_light);
  }
  delete m_border;
  // The factory hands out the package's own frame: the page binds a copy.
  m_border = copyAction(HeroFactory::makeHeadBorderBigLight(packageSprite(m_recruit, kBorderSprite),
                                                            hero->category, hero->rank != 0),
                        m_recruit);
  if (m_border) bind(borderNode, m_border);
  THeroHeadCardParam card;
  card.iconID = hero->iconID;
  card.category = hero->category;
  card.evolutionLevel = hero->rank;
  // A soul's record (a copper hire) carries no icon: the card shows the
  // general it recruits, as a soul's head does.
  if (const auto* soul = dynamic_cast<const TSoulParam*>(hero))
    if (const GameDBConfigProto::TGeneral* general =
            DBSearcher::sharedInstance()->searchHeroGeneral(soul->tSoul.iGeneral))
      card.iconID = general->iIcon;
  // The card's picture lies in this page's recycle list: the card goes first.
  delete m_card;
  m_card = new HeroCardIcon(this, m_cardWindow, card);
  bind(cardNode, m_card);
  if (!m_noShare && !m_shareCard) m_shareCard = new HeroCardIcon(this, m_cardWindow, card);
  ZCFiniteTimeAction* built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
  zcDiscardUnowned(tree);
  if (!built) {
    m_container->runAction(ZCCallFunc::create(this, callfunc_selector(HireAnimation::onAnimationEnd)));
    return;
  }
  ZCAction* sequence = ZCSequence::create(
      built, ZCCallFunc::create(this, callfunc_selector(HireAnimation::onAnimationEnd)), nullptr);
  sequence->setTag(kSequenceTag);
  m_container->runAction(sequence);
}

void HireAnimation::setHireAniCallBack(Component* target, EndCallback fn) {
  m_endTarget = target;
  m_endFn = fn;
}

bool HireAnimation::running() const { return m_container && m_container->getActionByTag(kSequenceTag); }

void HireAnimation::end() {
  if (m_ended) return;
  m_ended = true;
  if (m_endTarget && m_endFn) {
    Component* target = m_endTarget;
    m_endTarget = nullptr;
    (target->*m_endFn)(this);
  }
  if (RootScene* root = RootScene::shareRootScene()) root->returnMainUI();
}

void HireAnimation::onAnimationEnd() { end(); }

bool HireAnimation::closeBtnCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  end();
  return true;
}

void HireAnimation::onCloseCallBack() {
  PLAY_EFFECT(kHiredSound);
  initBriefAndBtn();
  initShareSprite();
}

void HireAnimation::initBriefAndBtn() {
  if (!m_brief) {
    orect r = screenkit::layoutRect(this, kBriefRect);
    const int height = r.geth() / 2;
    m_brief = screenkit::makeText(m_description, r, height, static_cast<int>(kBriefColour));
    m_brief->setFocusable(false);
    m_brief->setSize(r.getw(), height);
    m_brief->setPosition(r.iax, r.iay + r.geth() - height);
    append(m_brief);
  }
  CABase* close = getBaseInChipSet(kCloseChipSet, kCloseBase);
  if (!close) return;
  orect at = screenkit::layoutRect(this, kCloseRect);
  close->setPosition(at.iax + (at.getw() - close->getWidth()) / 2,
                     at.iay + (at.geth() - close->getHeight()) / 2);
  close->setVisible(true);
  close->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&HireAnimation::closeBtnCallback));
  if (getComponentIndexOf(close) < 0) append(close);
}

bool HireAnimation::callBackNoInstall(ZelNode*, ZelNode*) {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  if (sys && sys->getAppStartPlatform() == kLumoStart) screenkit::toast("请安装最新版本手机Lumo");
  return true;
}

namespace {
// Steps a running action by `seconds`; an interval that has not ticked yet
// drops its first step, so it gets one more.
void stepBy(ZCAction* action, float seconds) {
  auto* interval = dynamic_cast<ZCActionInterval*>(action);
  if (interval && interval->isFirstTick()) action->step(0);
  action->step(seconds);
}
}  // namespace

bool HireAnimation::touchEventUp(int x, int y) {
  if (!StudioWindow::touchEventUp(x, y) && m_container)
    if (ZCAction* sequence = m_container->getActionByTag(kSequenceTag)) stepBy(sequence, kSkipSeconds);
  return true;
}

bool HireAnimation::keyPressed(int key) {
  if (StudioWindow::keyPressed(key)) return true;
  if (key != kBackKey) return false;
  if (m_container)
    if (ZCAction* sequence = m_container->getActionByTag(kSequenceTag)) stepBy(sequence, kSkipSeconds);
  return true;
}

// ---- sharing ----

void HireAnimation::initShareSprite() {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  if (!sys || sys->getAppStartPlatform() != kLumoStart || m_noShare || shareButton) return;
  CSprite* button = copyPackageSprite(m_recruit, kShareSprite);
  if (!button) return;
  orect r = screenkit::layoutRect(this, kShareRect);
  button->setPosition(r.iax, r.iay);
  append(button);
  addToRecycleList(button);
  shareButton = button;
  if (TLShare::canShareToSarn()) {
    ShareManager::setShareListener(this);
    shareManager()->registerSpriteItemAction(button);
  } else {
    button->registerItemActionCallback(this,
                                       static_cast<SEL_ComponentAction>(&HireAnimation::callBackNoInstall));
  }
}

ShareManager* HireAnimation::shareManager() {
  if (!m_shareManager) m_shareManager.reset(new ShareManager());
  return m_shareManager.get();
}

void HireAnimation::appendShareWindow() {
  if (!shareWindow) {
    shareWindow = new StudioWindow();
    shareWindow->setProject(ResManager::sharedInstance()->loadRes(kRecruitPackage));
    shareWindow->loadMapScene(kShareScene);
    shareWindow->setPosition(0, getHeight() - shareWindow->getHeight());
    shareWindow->setFocusable(false);
    append(shareWindow);
  }
  if (!shareText) {
    orect r = screenkit::layoutRect(shareWindow, kShareNameRect);
    std::string name;
    if (ModelManager* mm = ModelManager::existingInstance())
      if (LordModel* lord = mm->getLordModel()) name = lord->getLordParam().sName;
    shareText = screenkit::makeText(name, r, kLordNameHeight, static_cast<int>(kLordNameColour));
    shareText->setSize(r.getw(), r.geth());
    shareText->setAlign(kLordNameAlign);
    shareText->setFocusable(false);
    shareWindow->append(shareText);
  }
  if (m_shareCard && shareWindow->getComponentIndexOf(m_shareCard) < 0) {
    orect r = screenkit::layoutRect(shareWindow, kShareCardRect);
    m_shareCard->setPosition(r.iax, r.iay);
    m_shareCard->setScaleCenter(0, 0);
    if (m_shareCard->getWidth() > 0 && m_shareCard->getHeight() > 0) {
      m_shareCard->setScaleX(static_cast<float>(r.getw()) / static_cast<float>(m_shareCard->getWidth()));
      m_shareCard->setScaleY(static_cast<float>(r.geth()) / static_cast<float>(m_shareCard->getHeight()));
    }
    shareWindow->append(m_shareCard);
  }
}

void HireAnimation::runSnapAnimation(ZCAction* action) {
  if (snapNode) {
    zcDiscardUnowned(action);  // a flow already runs
    return;
  }
  snapNode = new Component();
  snapNode->setPosition(0, 0);
  snapNode->setShowPriority(kSnapshotPriority);
  snapNode->setFocusable(false);
  append(snapNode);
  sortSubComponent();
  if (action) snapNode->runAction(action);
}

void HireAnimation::removeShareWindow() {
  const bool shown = shareWindow != nullptr;
  if (shareWindow && m_shareCard) shareWindow->remove(m_shareCard);
  dropShareWindow(this);
  if (shown) ResManager::sharedInstance()->releaseRes(kRecruitPackage);
}

}  // namespace zelframe
