#include "client/Scene/LordScene/LordScenePosition.h"

#include <string>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Icon/HeroCardIcon.h"
#include "client/Scene/LordScene/LordPositionModel.h"
#include "client/Scene/LordScene/LordScenePositionHeroSelect.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

// The card's dialog lies over the root, which frees it when it goes first
// (at exit, or a test stopped mid-animation): it tells the screen so.
class PositionCardDialog : public StudioDialog {
 public:
  PositionCardDialog(StudioDialog** owner, StudioWindow** card) : m_owner(owner), m_card(card) {}
  ~PositionCardDialog() override {
    if (m_owner && *m_owner == this) {
      *m_owner = nullptr;
      *m_card = nullptr;
    }
  }
  // The screen lets go of it first: disposed, it no longer reaches back.
  void forgetOwner() { m_owner = nullptr; }

 private:
  StudioDialog** m_owner;
  StudioWindow** m_card;
};

const char* const kPositionLogTag = "LordPosition";
const int kPositionLayoutLayer = 0, kPositionSpriteLayer = 1;
const int kPositionPortraitTable = 0, kPositionPortraitKey = 0, kPositionPortraitValue = 2;
const int kPositionArrowOn = 0, kPositionArrowOff = 1;
// The prestige text without its element's own style.
const int kPrestigeFont = 26, kPrestigeStrokeWidth = 2;
const int kPrestigeColour = static_cast<int>(0xFFFFFFFFu), kPrestigeStroke = static_cast<int>(0xFF000000u);
const size_t kPositionTextMax = 127;
const int kShakeActionTag = 0x10108;
const int kShakeBackColour = static_cast<int>(0xFF000000u);
const char* const kPositionSetMilestone = "lord-position-set";

TLordParam* positionLord() {
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  return lord ? &lord->lordParam() : nullptr;
}

int positionPrestige() {
  TLordParam* lord = positionLord();
  return lord ? lord->iCurPrestige : 0;
}

CSprite* positionLayoutSprite(StudioWindow* w, int id) {
  return dynamic_cast<CSprite*>(w->getBaseInLayout(kPositionSpriteLayer, id));
}

void positionSpriteFrame(CSprite* s, int frame) {
  if (s && frame >= 0 && frame < s->GetActionCount()) s->SetSubIndex(frame);
}

// A copy of package sprite `id` at `frame`, not focusable; null without it.
CSprite* positionSpriteCopy(CProject* p, int id, int frame) {
  CSprite* s = copyPackageSprite(p, id);
  if (!s) return nullptr;
  positionSpriteFrame(s, frame);
  s->setFocusable(false);
  return s;
}

// The portrait of an icon id, clipped to the height of `element`; null
// when the table has no picture for it.
Component* positionPortrait(CProject* characters, int iconId, CABase* element, CAction** picture) {
  CAction* a = AbstractIcon::searchTableByColumn(characters, kPositionPortraitTable, iconId,
                                                 kPositionPortraitKey, kPositionPortraitValue);
  if (picture) *picture = a;
  if (!a) return nullptr;
  auto* holder = new Component();
  const int w = element ? element->getWidth() : a->getWidth();
  const int h = element ? element->getHeight() : a->getHeight();
  holder->initBound(0, 0, w, h);
  holder->setClipRectSetting(true);
  holder->setFocusable(false);
  a->setPosition((w - a->getWidth()) / 2, 0);
  a->setFocusable(false);
  holder->append(a);
  holder->addToRecycleList(a);
  return holder;
}

// The tree of combiner `id` built into one action with the nodes bound,
// or null (the tree missing or building nothing).
ZCFiniteTimeAction* positionCombiner(CProject* p, int id, std::initializer_list<screenkit::NodeBinding> bind,
                                     int qualityNode = -1, int qualityFrame = 0) {
  auto* c = p ? dynamic_cast<CCombiner*>(p->GetObject(id, ATYPE_COMBINER)) : nullptr;
  ZCAction* tree = c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
  if (!tree) {
    log(kPositionLogTag, "combiner %d of %s is missing: its step is skipped", id,
        LordScenePosition::kPackage);
    return nullptr;
  }
  for (const screenkit::NodeBinding& b : bind)
    if (auto* n = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, b.node)))
      n->setComponent(b.component, false);
  if (qualityNode >= 0)
    if (auto* n = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, qualityNode)))
      positionSpriteFrame(dynamic_cast<CSprite*>(n->getComponent()), qualityFrame);
  ZCFiniteTimeAction* built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
  zcDiscardUnowned(tree);
  if (!built)
    log(kPositionLogTag, "combiner %d of %s builds nothing: its step is skipped", id,
        LordScenePosition::kPackage);
  return built;
}

}  // namespace

constexpr int LordScenePosition::kSlotAnchors[];

// ---- the slot

LordScenePositionItem::LordScenePositionItem() {
  m_characters = m_kit.loadPackage(LordScenePosition::kCharacterPackage);
  CProject* lord = m_kit.loadPackage(kPackage);
  setProject(lord);
  // A copy of its own: nine slots show the scene at once.
  if (lord) loadMapScene(kScene, true);
  for (int id : {kFrameSprite, kNameSprite, kLockSprite})
    if (CABase* e = getBaseInLayout(kPositionSpriteLayer, id)) e->setFocusable(false);
}

LordScenePositionItem::~LordScenePositionItem() {
  removeAndDelete(this, m_portraitHolder);
  removeAll();
}

void LordScenePositionItem::setPositionId(int id) {
  m_positionId = id;
  positionSpriteFrame(positionLayoutSprite(this, kNameSprite), id - 1);
}

void LordScenePositionItem::setHeaderIcon(int iconId, int frame) {
  removeAndDelete(this, m_portraitHolder);
  m_portrait = nullptr;
  if (iconId >= PositionItemInfo::kNoIcon) {
    CABase* e = getBaseInLayout(kPositionLayoutLayer, kPortraitElement);
    m_portraitHolder = positionPortrait(m_characters, iconId, e, &m_portrait);
    if (m_portraitHolder) {
      if (e) m_portraitHolder->setPosition(e->getX(), e->getY());
      append(m_portraitHolder);
    }
  }
  positionSpriteFrame(positionLayoutSprite(this, kFrameSprite), frame);
}

void LordScenePositionItem::setLocked(bool locked) {
  if (CABase* lock = getBaseInLayout(kPositionSpriteLayer, kLockSprite)) lock->setVisible(locked);
}

bool LordScenePositionItem::isLocked() const {
  CABase* lock = const_cast<LordScenePositionItem*>(this)->getBaseInLayout(kPositionSpriteLayer, kLockSprite);
  return lock && lock->isVisible();
}

int LordScenePositionItem::frameShown() const {
  CSprite* s = positionLayoutSprite(const_cast<LordScenePositionItem*>(this), kFrameSprite);
  return s ? s->GetSubIndex() : -1;
}

int LordScenePositionItem::nameShown() const {
  CSprite* s = positionLayoutSprite(const_cast<LordScenePositionItem*>(this), kNameSprite);
  return s ? s->GetSubIndex() : -1;
}

// ---- the positions tab

LordScenePosition::LordScenePosition(LordScene* owner) : m_owner(owner), m_control(this) {
  m_characters = m_kit.loadPackage(kCharacterPackage);
  m_lord = m_kit.loadPackage(kPackage);
  setProject(m_lord);
  if (m_lord) loadMapScene(kScene);
  setOpaque(true);  // its background fills the panel
  setSlop(0);
  m_kit.listenReconnection(this);
  m_kit.observeModel<LordPositionModel>(this);
  if (CSprite* left = screenkit::sceneSprite(this, kLeftSprite))
    left->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&LordScenePosition::onLeftClicked));
  if (CSprite* right = screenkit::sceneSprite(this, kRightSprite))
    right->registerItemActionCallback(this,
                                      static_cast<SEL_ComponentAction>(&LordScenePosition::onRightClicked));
  if (CSprite* help = screenkit::sceneSprite(this, kHelpSprite))
    help->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&LordScenePosition::onHelpClicked));
  setArrows();
  // Drawn from what is known until the table comes.
  initDisplay(-1);
}

LordScenePosition::~LordScenePosition() {
  if (m_shaking) {
    if (Component* root = SystemManager::getRoot()) root->stopActionByTag(kShakeActionTag);
    onShakeScreenEnd();
  }
  if (m_flight) {
    m_flight->remvoveAllActions();
    removeAndDelete(this, m_flight);
  }
  if (m_dialog) m_dialog->remvoveAllActions();
  disposeCardDialog();
  for (LordScenePositionItem*& item : m_items) removeAndDelete(this, item);
  removeAndDelete(this, m_prestige);
  removeAll();
}

void LordScenePosition::showNotify() {
  StudioWindow::showNotify();
  m_shown = true;
  m_control.requestPositionInfo();
}

void LordScenePosition::hideNotify() {
  StudioWindow::hideNotify();
  m_shown = false;
}

void LordScenePosition::replaySuccess() {
  if (m_shown) m_control.requestPositionInfo();
}

void LordScenePosition::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (p && p->id == LordPositionModel::kNotifyDesignated) {
    LordPositionModel* model = LordPositionModel::sharedModel();
    initDisplay(model ? model->newPosition() : -1);
    if (m_animSlot < 0) playAssignedMilestone();
    return;
  }
  initDisplay(-1);
  if (GuideCenter* guide = GuideCenter::existingInstance()) guide->onLordPositionShowed();
}

std::string LordScenePosition::packageText(int row) const {
  std::string text;
  TableDataSearcher::searchValue(m_lord, kTextTable, 0, row, kTextColumn, DTYPE_STRING, text);
  return text;
}

void LordScenePosition::initDisplay(int newPositionId) {
  LordPositionModel* model = LordPositionModel::sharedModel();
  const int prestige = positionPrestige();
  for (int i = 0; i < kSlots; ++i) {
    const int p = m_page * kSlots + 1 + i;
    const int holder = model ? model->getPositionHero(p) : -1;
    THeroParam* hero = holder > 0 ? HeroModel::getHeroParam(holder) : nullptr;
    PositionItemInfo info;
    info.positionId = p;
    info.iconId = hero ? hero->iconID : PositionItemInfo::kNoIcon;
    info.category = hero ? hero->category : -1;
    info.evolutionLevel = hero ? hero->rank : -1;
    const int need = model ? model->getPrestigeCount(p) : -1;
    info.locked = need < 0 || prestige < need;
    if (p == newPositionId)
      showAssignAnimation(i, info);
    else
      setPositionItem(i, info);
  }
  setCurrentPrestige(prestige);
}

void LordScenePosition::setPositionItem(int slot, const PositionItemInfo& info) {
  if (slot < 0 || slot >= kSlots) return;
  LordScenePositionItem*& item = m_items[slot];
  if (!item) {
    item = new LordScenePositionItem();
    if (CABase* anchor = getBaseInLayout(kPositionLayoutLayer, kSlotAnchors[slot]))
      item->setPosition(anchor->getX(), anchor->getY());
    item->setFocusable(true);  // the tap lands on the slot itself
    item->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&LordScenePosition::onItemClicked));
    append(item);
  }
  item->setPositionId(info.positionId);
  item->setHeaderIcon(info.locked ? PositionItemInfo::kNoIcon : info.iconId,
                      info.positionId > kSlots ? 1 : 0);
  item->setLocked(info.locked);
}

void LordScenePosition::setCurrentPrestige(int prestige) {
  if (!m_prestige) {
    m_prestige = StringItemUtils::createElementString(
        std::string(), getBaseInLayout(kPositionLayoutLayer, kPrestigeElement),
        {kPrestigeFont, kPrestigeColour, kPrestigeStroke, kPrestigeStrokeWidth}, Graphics_HCENTER);
    append(m_prestige);
  }
  m_prestige->setString(
      screenkit::formatText(packageText(kPrestigeRow), {prestige}, kPositionTextMax).c_str());
}

void LordScenePosition::setArrows() {
  const struct {
    int sprite;
    bool on;
  } arrows[] = {{kLeftSprite, m_page > 0}, {kRightSprite, m_page < kPages - 1}};
  for (const auto& a : arrows) {
    CSprite* s = positionLayoutSprite(this, a.sprite);
    if (!s) continue;
    positionSpriteFrame(s, a.on ? kPositionArrowOn : kPositionArrowOff);
    s->setFocusable(a.on);
  }
}

bool LordScenePosition::onLeftClicked(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_page != 0) {
    m_page = 0;
    initDisplay(-1);
  }
  setArrows();
  return true;
}

bool LordScenePosition::onRightClicked(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_page != 1) {
    m_page = 1;
    initDisplay(-1);
  }
  setArrows();
  return true;
}

bool LordScenePosition::onHelpClicked(ZelNode* sender, ZelNode*) {
  if (GuideCenter* guide = GuideCenter::existingInstance()) return guide->onHelpGuide(sender, this);
  return true;
}

bool LordScenePosition::onItemClicked(ZelNode* sender, ZelNode*) {
  auto* item = dynamic_cast<LordScenePositionItem*>(static_cast<ZelObject*>(sender));
  if (!item) return false;
  screenkit::playPress();
  m_selectedPosition = item->getPositionId();
  LordPositionModel* model = LordPositionModel::sharedModel();
  const int need = model ? model->getPrestigeCount(m_selectedPosition) : -1;
  if (positionPrestige() < need) {
    screenkit::toastGbk(screenkit::formatText(packageText(kLockedRow), {need}, kPositionTextMax));
    return true;
  }
  std::vector<int> excluded;
  const int holder = model ? model->getPositionHero(m_selectedPosition) : -1;
  if (holder > 0) excluded.push_back(holder);
  const std::string hint = packageText(kHintRow);
  auto* picker =
      new LordScenePositionHeroSelect(-1, {}, excluded, 1, E_HERO_COMPARATOR_1, true, false, hint.c_str());
  picker->setOkNotify(this, static_cast<SelectOkHandler>(&LordScenePosition::onHeroSelected));
  const int buff = model ? model->getPositionBuff(m_selectedPosition) : -1;
  DBSearcher* db = DBSearcher::sharedInstance();
  if (const GameDBConfigProto::TBuff* row = db ? db->searchBuf(buff) : nullptr)
    picker->setPropertyAdd(row->iProperty, row->fValue);
  picker->setPositionName(m_selectedPosition);
  if (RootScene::isInitialized())
    RootScene::shareRootScene()->replaceMainUI(picker, static_cast<PosMainUI>(0), opoint(0, 0), false, false);
  else
    delete picker;
  return true;
}

void LordScenePosition::onHeroSelected(std::vector<int>& ids) {
  const int position = m_selectedPosition;
  m_selectedPosition = -1;
  if (position <= 0) return;
  if (ids.size() == 1) {
    m_control.requestPositionAssign(position, ids[0]);
    return;
  }
  LordPositionModel* model = LordPositionModel::sharedModel();
  // Confirming with nothing checked empties a held position.
  if (model && model->getPositionHero(position) > 0) m_control.requestPositionAssign(position, -1);
}

void LordScenePosition::showAssignAnimation(int slot, PositionItemInfo& info) {
  m_animInfo = info;
  m_animSlot = slot;
  PositionItemInfo empty = info;
  empty.locked = false;
  empty.iconId = PositionItemInfo::kNoPortrait;
  setPositionItem(slot, empty);
  Component* root = SystemManager::getRoot();
  if (!m_dialog && root) {
    m_dialog = new PositionCardDialog(&m_dialog, &m_cardWindow);
    m_dialog->setShowPriority(kCardDialogPriority);
    // The card's stage is the combiner's own size, in the root's middle.
    auto* c = m_lord ? dynamic_cast<CCombiner*>(m_lord->GetObject(kCardCombiner, ATYPE_COMBINER)) : nullptr;
    Component* shown = c ? c->getComponent() : nullptr;
    const int w = shown ? shown->getWidth() : 0, h = shown ? shown->getHeight() : 0;
    m_dialog->setSize(w, h);
    m_dialog->setPosition((root->getWidth() - w) / 2, (root->getHeight() - h) / 2);
    m_dialog->show(root);
  }
  ZCFiniteTimeAction* built = nullptr;
  if (m_dialog) {
    m_cardWindow = new StudioWindow();
    m_cardWindow->setProject(m_characters);
    if (m_characters) m_cardWindow->loadMapScene(0);
    THeroHeadCardParam card;
    card.iconID = info.iconId;
    card.category = info.category;
    card.evolutionLevel = info.evolutionLevel;
    // The card's picture lies in the card window's recycle list: the card goes first.
    auto* icon = new HeroCardIcon(m_cardWindow, m_cardWindow, card);
    m_dialog->addToRecycleList(m_cardWindow);
    m_dialog->addToRecycleList(icon);
    CSprite* plate = positionSpriteCopy(m_lord, kPlateSprite, info.positionId >= kSlots + 1 ? 1 : 0);
    CSprite* name = positionSpriteCopy(m_lord, kNameSprite, info.positionId - 1);
    for (Component* c : {static_cast<Component*>(plate), static_cast<Component*>(name)})
      if (c) m_dialog->addToRecycleList(c);
    icon->setFocusable(false);
    const int quality = info.evolutionLevel < 1 ? info.category : info.category + 1;
    built =
        positionCombiner(m_lord, kCardCombiner, {{kCardNode, icon}, {kPlateNode, plate}, {kNameNode, name}},
                         kQualityNode, quality);
  }
  if (!built) {
    // Nothing to play: no dialog is left over the root, the next step runs now.
    disposeCardDialog();
    onBigHeaderAnimationEnd();
    return;
  }
  m_dialog->runAction(ZCSequence::create(
      built, ZCCallFunc::create(this, callfunc_selector(LordScenePosition::onBigHeaderAnimationEnd)),
      nullptr));
}

void LordScenePosition::onBigHeaderAnimationEnd() {
  LordScenePositionItem* item = slot(m_animSlot);
  CABase* e =
      item ? item->getBaseInLayout(kPositionLayoutLayer, LordScenePositionItem::kPortraitElement) : nullptr;
  if (m_flight) {
    m_flight->remvoveAllActions();
    removeAndDelete(this, m_flight);
  }
  m_flight = new Component();
  m_flight->setFocusable(false);
  if (item) m_flight->setPosition(item->getX() + (e ? e->getX() : 0), item->getY() + (e ? e->getY() : 0));
  append(m_flight);
  Component* first = positionPortrait(m_characters, m_animInfo.iconId, e, nullptr);
  Component* second = positionPortrait(m_characters, m_animInfo.iconId, e, nullptr);
  for (Component* c : {first, second})
    if (c) m_flight->addToRecycleList(c);
  ZCFiniteTimeAction* built =
      positionCombiner(m_lord, kPortraitCombiner, {{kPortraitNode, first}, {kSecondPortraitNode, second}});
  shakeScreen();
  if (!built) {
    onSmallHeader1AnimationEnd();
    return;
  }
  m_flight->runAction(ZCSequence::create(
      built, ZCCallFunc::create(this, callfunc_selector(LordScenePosition::onSmallHeader1AnimationEnd)),
      nullptr));
}

void LordScenePosition::shakeScreen() {
  Component* root = SystemManager::getRoot();
  SystemManager* sys = SystemManager::getSystemInstance();
  ZCFiniteTimeAction* shake = root ? positionCombiner(m_lord, kShakeCombiner, {}) : nullptr;
  if (!shake) return;
  if (sys) sys->setBackColor(kShakeBackColour);
  ZCAction* run = ZCSequence::create(
      shake, ZCCallFunc::create(this, callfunc_selector(LordScenePosition::onShakeScreenEnd)), nullptr);
  run->setTag(kShakeActionTag);
  m_shaking = true;
  root->runAction(run);
}

void LordScenePosition::onShakeScreenEnd() {
  m_shaking = false;
  if (Component* root = SystemManager::getRoot()) root->setPosition(0, 0);
  if (SystemManager* sys = SystemManager::getSystemInstance()) sys->setBackColor(0);
}

void LordScenePosition::disposeCardDialog() {
  if (!m_dialog) return;
  static_cast<PositionCardDialog*>(m_dialog)->forgetOwner();
  m_dialog->dispose();
  m_dialog = nullptr;
  m_cardWindow = nullptr;
}

void LordScenePosition::onSmallHeader1AnimationEnd() {
  disposeCardDialog();
  if (m_flight) {
    // Its own action may be the caller: deleted after the frame.
    remove(m_flight);
    SystemManager::deleteGC(m_flight);
    m_flight = nullptr;
  }
  const int done = m_animSlot;
  m_animSlot = -1;
  setPositionItem(done, m_animInfo);
  playAssignedMilestone();
}

void LordScenePosition::playAssignedMilestone() { zelReachMilestone(kPositionSetMilestone); }

}  // namespace zelframe
