#include "client/Scene/GroupScene/GroupScene.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/GroupScene/GroupSceneHooks.h"
#include "client/Scene/GroupScene/IconListPanel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Share/ShareManager.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

const char* const kGroupEquipmentPackage = "Equipment.pakx";
const char* const kGroupSkillPackage = "Skill.pakx";
const int kOwnScene = 3;
const int kShareScene = 5;
const int kOwnAreas = 0, kOwnSprites = 1;
// Sprites (layout 1) and areas (layout 0) of the own formation scene.
const int kCardFrame = 8;
const int kItemFrames[4] = {7, 6, 5, 4};  // weapon, armour, special, skill
const int kItemNames[4] = {2, 3, 4, 1};
const int kDestinyArea = 5;
const int kFirstDestinyLine = 6;
const int kGridArea = 12;
const int kCloseSprite = 11;
const int kOwnCloseArea = 15;
const int kHelpChip = 1;
const int kHelpArea = 17;
const int kUpgradeButton = 11;
const int kReplaceHeroButton = 3;
const int kShareButton = 2;
const int kShareCover = 0;
const int kCloseSlop = 30;
const int kTopPriority = 9;
const int kGridPriority = 5;
const int kFlashPriority = 10;
const int kOwnBackKey = 4;
const int kLumoPlatform = 2;
const int kUpgradeRaise = 200;
const unsigned kShareCaptionColour = 0xffceb991;
const int kShareCaptionHeight = 28;

CSprite* copiedSprite(CABase* source, CProject* project) {
  CSprite* from = dynamic_cast<CSprite*>(source);
  if (!from || !project) return nullptr;
  CSprite* s = new CSprite(project);
  s->CopyFrom(from);
  return s;
}

void logGroupHookOnce(bool& told, const char* what) {
  if (told) return;
  told = true;
  log("GroupScene", "%s is not built yet", what);
}

}  // namespace

GroupScene::GroupScene() {
  setProject(m_kit.loadPackage(kGroupScenePackage));
  // The shared model may go at logout: the kit then leaves it alone.
  setGroupModel(GroupModel::sharedModel(), [] { return GroupModel::sharedModel(); });
  // A registry made after the data arrived has sent no notice yet: the
  // places are built from the hero and lord models as they stand.
  if (m_groupModel) m_groupModel->convertWyz2UiData(nullptr);
  m_controller = new GroupController(this);
  m_kit.loadPackage(kGroupEquipmentPackage);
  m_kit.loadPackage(kGroupSkillPackage);
  initUI();
}

GroupScene::~GroupScene() {
  for (Component* ani : m_upgradeAnimations) {
    if (!hasPopComponent(ani)) continue;  // ended: it went by itself
    removePopComponent(ani);
    delete ani;
  }
  deleteSlots();
  if (m_listPanel) {
    remove(m_listPanel);
    delete m_listPanel;
    m_listPanel = nullptr;
  }
  delete m_controller;
  removeShareWindow();
}

void GroupScene::initUI() {
  loadMapScene(kOwnScene);
  initIconSlots();
  initDestiny();
  initSlotPanel();
  initBtn();
  initShareSprite();
}

void GroupScene::initIconSlots() { initSlots(kCardFrame, kItemFrames, kItemNames); }

void GroupScene::initDestiny() {
  Component* area = new Component();
  orect r = groupLayoutRect(this, kOwnAreas, kDestinyArea);
  area->initBound(r.iax, r.iay, r.getw(), r.geth());
  area->setIntValue(kGroupKindSlot, GROUP_ICON_DESTINY);
  area->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&GroupScene::callBackSlotAction));
  append(area);
  addToRecycleList(area);
  initDestinyLines(kFirstDestinyLine);
}

void GroupScene::initSlotPanel() {
  m_slotPanel = new SlotPanel(m_groupModel);
  orect r = groupLayoutRect(this, kOwnAreas, kGridArea);
  m_slotPanel->setPosition(r.iax, r.iay);
  m_slotPanel->setShowPriority(kGridPriority);
  m_slotPanel->addSlotListener(this);
  append(m_slotPanel);
  addToRecycleList(m_slotPanel);
}

void GroupScene::initBtn() {
  CProject* project = getProject();
  // Copies of the package's objects: the screen owns what it appends.
  if (CSprite* close =
          copiedSprite(project ? project->GetObject(kCloseSprite, ATYPE_SPRITE) : nullptr, project)) {
    orect r = groupLayoutRect(this, kOwnAreas, kOwnCloseArea);
    close->setPosition(r.iax, r.iay);
    close->setSlop(kCloseSlop);
    close->setShowPriority(kTopPriority);
    close->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&GroupScene::callBackClose));
    append(close);
    addToRecycleList(close);
    m_closeButton = close;
  }
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&GroupScene::callBackClose), kOwnBackKey);
  if (CABase* up = getBaseInLayout(kOwnSprites, kUpgradeButton))
    up->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&GroupScene::callBackUpgrade));
  if (CABase* replace = getBaseInLayout(kOwnSprites, kReplaceHeroButton))
    replace->registerItemActionCallback(this,
                                        static_cast<SEL_ComponentAction>(&GroupScene::callBackReplaceHero));
  if (CSprite* help = copiedSprite(getBaseInChipSet(kOwnSprites, kHelpChip), project)) {
    orect r = groupLayoutRect(this, kOwnAreas, kHelpArea);
    help->setPosition(r.iax, r.iay);
    help->setShowPriority(kTopPriority);
    help->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&GroupScene::callBackHelp));
    append(help);
    addToRecycleList(help);
  }
  sortSubComponent();
}

void GroupScene::initShareSprite() {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  if (!sys || sys->getAppStartPlatform() != kLumoPlatform) {
    // Off the Lumo platform the button keeps the package's look, and a tap
    // on it says what sharing needs.
    if (CABase* button = getBaseInLayout(kOwnSprites, kShareButton))
      button->registerItemActionCallback(this,
                                         static_cast<SEL_ComponentAction>(&GroupScene::callBackNoInstall));
    return;
  }
  if (CABase* cover = getBaseInLayout(kOwnSprites, kShareCover)) cover->setVisible(false);
  CABase* button = getBaseInLayout(kOwnSprites, kShareButton);
  if (!button) return;
  button->setVisible(true);
  GroupSceneHooks& h = groupSceneHooks();
  const bool canShare = h.canShareToSarn && h.canShareToSarn();
  if (canShare && h.registerShareButton) {
    shareButton = button;
    if (!m_shareRegistered) h.registerShareButton(this, button);
    m_shareRegistered = true;
  } else {
    if (!h.registerShareButton) {
      static bool told = false;
      logGroupHookOnce(told, "the share function");
    }
    button->registerItemActionCallback(this,
                                       static_cast<SEL_ComponentAction>(&GroupScene::callBackNoInstall));
  }
}

ShareManager* GroupScene::shareManager() {
  if (!m_shareManager) m_shareManager.reset(new ShareManager());
  return m_shareManager.get();
}

void GroupScene::runSnapAnimation(ZCAction* action) {
  if (snapNode) {
    zcDiscardUnowned(action);  // a flow already runs
    return;
  }
  snapNode = new Component();
  snapNode->setPosition(0, 0);
  snapNode->setShowPriority(kFlashPriority);
  snapNode->setFocusable(false);
  append(snapNode);
  sortSubComponent();
  if (action) snapNode->runAction(action);
}

void GroupScene::appendShareWindow() {
  if (!shareWindow) {
    shareWindow = new StudioWindow();
    shareWindow->setProject(getProject());
    shareWindow->loadMapScene(kShareScene);
    shareWindow->setPosition(0, getHeight() - shareWindow->getHeight());
    shareWindow->setFocusable(false);
    append(shareWindow);
  }
  if (!shareText) {
    shareText = new StringItem(false);
    shareText->setFrontColor(int(kShareCaptionColour));
    shareText->setFontHeight(kShareCaptionHeight);
    orect r = groupLayoutRect(shareWindow, kOwnAreas, 0);
    shareText->setPosition(r.iax, r.iay);
    shareText->setSize(r.getw(), r.geth());
    shareText->setAlign(2);
    ModelManager* mm = ModelManager::existingInstance();
    LordModel* lord = mm ? mm->getLordModel() : nullptr;
    shareText->setString(lord ? lord->getLordParam().sName.c_str() : "");
    shareWindow->append(shareText);
  }
  if (m_closeButton) m_closeButton->setVisible(false);
}

void GroupScene::removeShareWindow() {
  // Also when the screen goes before the flow put the window up.
  dropShareWindow(this);
  if (m_closeButton) m_closeButton->setVisible(true);
}

// The save stops the notices before it changes the data; the kit finds
// nothing left to undo when the screen goes.
void GroupScene::removeAllObservers() {
  GroupModel* model = GroupModel::sharedModel();
  if (model && model == m_groupModel) model->removeObserver(this);
}

void GroupScene::dispose() { AbstractGroupScene::dispose(); }

void GroupScene::showListPanel(int kind) {
  if (!m_listPanel) {
    m_listPanel = new IconListPanel(this);
    m_listPanel->show();
  }
  m_listPanel->initList(kind);
}

void GroupScene::disposeListPanel() {
  if (!m_listPanel) return;
  remove(m_listPanel);
  SystemManager::deleteGC(m_listPanel);
  m_listPanel = nullptr;
}

void GroupScene::showUpgradeAnimation() {
  GroupSceneHooks& h = groupSceneHooks();
  Component* ani = h.makeUpgradeAnimation ? h.makeUpgradeAnimation() : nullptr;
  if (!ani) {
    static bool told = false;
    logGroupHookOnce(told, "the strengthening animation");
    return;
  }
  ani->setShowPriority(kTopPriority);
  ani->setPosition(getX() + (getWidth() - ani->getWidth()) / 2,
                   getY() + (getHeight() - ani->getHeight()) / 2 + kUpgradeRaise);
  if (StudioDialog* dialog = dynamic_cast<StudioDialog*>(ani)) {
    dialog->show(this);
  } else {
    addPopComponent(ani);
  }
  m_upgradeAnimations.erase(std::remove_if(m_upgradeAnimations.begin(), m_upgradeAnimations.end(),
                                           [this](Component* c) { return !hasPopComponent(c); }),
                            m_upgradeAnimations.end());
  m_upgradeAnimations.push_back(ani);
}

void GroupScene::updateSelf(void* param) {
  ObserverParam* p = static_cast<ObserverParam*>(param);
  const int id = p ? p->id : UI_UPDATE_NONE;
  auto cardAndItems = [this] {
    setCard();
    setWeapon();
    setArmor();
    setSkill();
    setSpecial();
    setDestiny();
  };
  auto grid = [this] {
    if (m_slotPanel) m_slotPanel->updateSlotMap();
  };
  switch (id) {
    case UI_UPDATE_ALL:
      cardAndItems();
      grid();
      break;
    case UI_UPDATE_CARD_AND_EQUIP: cardAndItems(); break;
    case UI_UPDATE_SLOT: grid(); break;
    case UI_UPDATE_WEAPON:
      setWeapon();
      setCard();
      setDestiny();
      break;
    case UI_UPDATE_ARMOR:
      setArmor();
      setCard();
      setDestiny();
      break;
    case UI_UPDATE_SPECIAL:
      setSpecial();
      setCard();
      setDestiny();
      break;
    case UI_UPDATE_SKILL:
      setSkill();
      setCard();
      setDestiny();
      break;
    case UI_UPDATE_CARD_AND_SLOT:
      setCard();
      setDestiny();
      grid();
      break;
    default: break;
  }
}

void GroupScene::slotSelected(opoint pos) {
  if (!m_groupModel) return;
  m_groupModel->setCurGroupItemPos(pos);
  if (m_groupModel->getCurGroupItemModel()) {
    if (m_listPanel) m_listPanel->hide();
  } else {
    showListPanel(0);
  }
}

bool GroupScene::callBackSlotAction(ZelNode* sender, ZelNode* component) {
  screenkit::playPress();
  // The tapped node is the sender: a package sprite (its window comes as the
  // second node) or a component (an icon, the destiny area).
  Component* c = dynamic_cast<Component*>(static_cast<ZelObject*>(sender ? sender : component));
  if (c) showListPanel(c->getIntValue(kGroupKindSlot));
  return true;
}

bool GroupScene::onLongPressed(Component* component, Component*) {
  if (component)
    showGroupDetail(this, component->getIntValue(kGroupIdSlot), component->getIntValue(kGroupKindSlot));
  return true;
}

bool GroupScene::callBackClose(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (!m_groupModel || !m_groupModel->isChanged()) {
    if (GuideCenter* guide = GuideCenter::existingInstance()) guide->onGroupUpdated();
    dispose();
    return true;
  }
  std::vector<GameSvrClientProto::TUserBattle> entries = m_groupModel->convertToWyzData();
  m_controller->sendUpdateBattle(entries);
  return true;
}

bool GroupScene::callBackUpgrade(ZelNode*, ZelNode*) {
  screenkit::playPress();
  const int check = m_groupModel ? m_groupModel->upgradeCheck() : UPGRADE_CHECK_NO_EQUIP;
  switch (check) {
    case UPGRADE_CHECK_OK: m_controller->sendEquipUpLevelReq(); break;
    case UPGRADE_CHECK_NOT_ENOUGH_MONEY:
      DialogUtil::showComfirmDialogCloseAuto(screenkit::gbk("你的银两不足以继续强化了").c_str());
      break;
    case UPGRADE_CHECK_LEVEL_LIMIT:
      DialogUtil::showComfirmDialogCloseAuto(screenkit::gbk("所有装备已经达到等级上限").c_str());
      break;
    default: DialogUtil::showComfirmDialogCloseAuto(screenkit::gbk("没有可强化装备").c_str()); break;
  }
  return true;
}

bool GroupScene::callBackReplaceHero(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showListPanel(0);
  return true;
}

bool GroupScene::callBackHelp(ZelNode* sender, ZelNode*) {
  if (GuideCenter* guide = GuideCenter::existingInstance()) return guide->onHelpGuide(sender, this);
  screenkit::playPress();
  return true;
}

bool GroupScene::callBackNoInstall(ZelNode*, ZelNode*) {
  Toast::show(screenkit::gbk("请安装最新版本手机Lumo"), 1.0f, 0.0f);
  return true;
}

}  // namespace zelframe
