#include "client/Scene/FightResult/FightResultScene.h"

#include <string>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/object/ZCArray.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/FightResult/UpgradePanel.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/RootController.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

constexpr int FightResultScene::kStarNodes[2];
constexpr int FightResultScene::kRewardNodes[4];

namespace {
const char* const kResultPackage = "FightRes.pakx";
const char* const kActionsPackage = "Actions.pakx";
const char* const kCommonPackage = "CommonScene.pakx";
const char* const kWinMusic = "Music/win.mp3";
const char* const kLoseMusic = "Music/lose.mp3";
const char* const kMenuMusic = "Music/menu.mp3";
const char* const kLevelUpMusic = "Music/levelup.mp3";
const char* const kPressSound = "Effect/press.ogg";
const char* const kShowUpLevelCall = "callBackShowUpLevel";
const char* const kShakeCall = "zhenping";
const char* const kEliteRefreshText = "精英关卡在每日24时刷新";
const char* const kDailyLimitText = "已达当日挑战次数上限";
// A stage the stage table does not know cannot be asked for again.
const char* const kNoStageText = "关卡数据缺失，无法再战";
const char* const kRoseText = "升至";
const char* const kLevelText = "级";
const int kPromptTextColumn = 1;
const int kConfirmButton = 0, kSecondButton = 1;

AbstractFightResultScene::StorySwitch& storySwitch() {
  static AbstractFightResultScene::StorySwitch on;
  return on;
}

FightResultScene::RewardIcon& rewardIcon() {
  static FightResultScene::RewardIcon make;
  return make;
}

std::string promptText(CProject* common, int row) {
  std::string text;
  TableDataSearcher::searchValue(common, 0, row, kPromptTextColumn, DTYPE_STRING, text);
  return text;
}

MainModel* mainModel() { return MainModel::sharedModel(); }

// Shows `screen` (the main screen, or the dialog's back screen while there
// is none) in place of the fight window, which then goes.
Component* leaveFight(Component* fight, Component* screen, Component* back) {
  if (!screen || screen == fight) screen = back != fight ? back : nullptr;
  // With nowhere to go the fight window stays rather than vanish under us.
  if (screen) SystemManager::show(screen);
  if (fight && screen) {
    fight->remvoveAllActions();
    SystemManager::deleteGC(fight);
    zelReachMilestone("fight-closed");
  }
  return screen;
}

}  // namespace

// Hands a prompt's button presses to the dialog, with the prompt.
class FightResultScene::PromptListener : public Component {
 public:
  explicit PromptListener(FightResultScene* owner) : m_owner(owner) {}
  bool itemAction(Component* source, Component*) override {
    return m_owner->itemAction(source, m_owner->m_prompt);
  }

 private:
  FightResultScene* m_owner;
};

namespace {}  // namespace

// ---- the common base --------------------------------------------------------

void AbstractFightResultScene::setStorySwitch(StorySwitch on) { storySwitch() = std::move(on); }

void AbstractFightResultScene::setTutorialEnabled(bool enabled) {
  if (GuideCenter* g = GuideCenter::existingInstance()) g->setGuideEnabled(enabled);
  if (storySwitch()) storySwitch()(enabled);
}

AbstractFightResultScene::AbstractFightResultScene() {
  CProject* own = m_kit.loadPackage(kResultPackage);
  m_kit.loadPackage(kActionsPackage);
  m_common = m_kit.loadPackage(kCommonPackage);
  setProject(own);
  setTutorialEnabled(true);
}

AbstractFightResultScene::~AbstractFightResultScene() {
  // The prompts and the lord's panel still up go with the dialog.
  std::vector<Component*> pops;
  for (int i = 0; i < getPopComponentsCount(); ++i) pops.push_back(getPopComponent(i));
  for (Component* p : pops) {
    removePopComponent(p);
    if (StudioDialog* d = dynamic_cast<StudioDialog*>(p)) {
      d->remvoveAllActions();
      delete d;
    }
  }
  remvoveAllActions();
  setProject(nullptr);
}

void AbstractFightResultScene::show(Component* parent) {
  StudioDialog::show(parent);
  zelReachMilestone(kShownMilestone);
  if (isWin) callBackShowWinAnimation();
  SoundEngine::sharedInstance()->stopBackgroundMusic();
  fightresult::playMusicOnce(isWin ? kWinMusic : kLoseMusic);
}

bool AbstractFightResultScene::keyPressed(int key) {
  if (key == kBackKey && m_backKeyHides) return callBackHide(nullptr, nullptr);
  return StudioDialog::keyPressed(key);
}

bool AbstractFightResultScene::callBackHide(ZelNode*, ZelNode*) {
  PLAY_EFFECT(kPressSound);
  setTutorialEnabled(true);
  // The return happens on the next action step, outside this touch.
  Component* on = getMotherWindow();
  if (on)
    on->runAction(ZCCallFunc::create(this, callfunc_selector(AbstractFightResultScene::callBackReturn)));
  else
    callBackReturn();
  return true;
}

void AbstractFightResultScene::callBackReturn() {
  PLAY_EFFECT(kPressSound);
  Component* fight = getMotherWindow();
  Component* back = getBackUI();
  leaveFight(fight, back && back != fight ? back : RootScene::shareRootScene(), nullptr);
  dispose();
  SoundEngine* sound = SoundEngine::sharedInstance();
  sound->stopBackgroundMusic();
  if (Setting::sharedInstance()->getCanPlayBackSound()) sound->playBackgroundMusic(kMenuMusic, true, false);
}

bool AbstractFightResultScene::callBackReplay(ZelNode*, ZelNode*) {
  PLAY_EFFECT(kPressSound);
  setTutorialEnabled(false);
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  RootScene* root = RootScene::shareRootScene();
  Component* back = getBackUI();
  const bool stored = fightType == PVE_FIGHT_TYPE || fightType == TERRITORY_FIGHT_TYPE;
  GameSvrClientProto::TFightSequence sequence;
  const GameSvrClientProto::TFightSequence* given = stored ? nullptr : FightRegistry::sequenceOf(fightType);
  if (given) {
    sequence = *given;
    sequence.iIsSkippable = 1;
    sequence.iSkipTime = 0;
  }
  FightGaugeScene* gauge = new FightGaugeScene(fightType == PVE_FIGHT_TYPE ? stageModel : nullptr,
                                               given ? &sequence : nullptr, fightType, true, false);
  gauge->setBackUI(back);
  // The ladder goes back under its own screen, the others under the main one.
  Component* fight = getMotherWindow();
  leaveFight(fight, fightType == PVP_FIGHT_TYPE && back ? back : root, back);
  if (game) gauge->show(game);
  if (stored) gauge->replayFightProgress();
  dispose();
  return true;
}

void AbstractFightResultScene::shakeScreenCallBack() {
  if (SystemManager* s = SystemManager::getSystemInstance()) {
    s->setPosition(0, 0);
    s->setBackColor(0);
  }
}

// ---- the campaign's dialog --------------------------------------------------

void FightResultScene::setRewardIcon(RewardIcon make) { rewardIcon() = std::move(make); }

FightResultScene::FightResultScene(FightResultModel* model, StageModel* stage) : m_model(model) {
  stageModel = stage;
  fightType = PVE_FIGHT_TYPE;
  if (m_model) m_model->convertWyz2UiData(nullptr);
  initUI();
  setCloseOnBackKey(false);
}

FightResultScene::FightResultScene() { setCloseOnBackKey(false); }

FightResultScene::FightResultScene(FightResultModel* model) : m_model(model) {
  if (m_model) m_model->convertWyz2UiData(nullptr);
  setCloseOnBackKey(false);
}

void FightResultScene::initIconWindow() {
  if (m_iconWindow) return;
  m_iconWindow = new StudioWindow();
  m_iconWindow->setProject(getProject());
  m_iconWindow->loadMapScene(kIconScene);
}

FightResultScene::~FightResultScene() {
  for (Component* h : {m_winHolder, m_levelUpHolder})
    if (h) h->remvoveAllActions();
  m_parts.clear();
  removeAndDelete(this, m_winHolder);
  removeAndDelete(this, m_levelUpHolder);
  delete m_iconWindow;
  delete m_model;
}

CSprite* FightResultScene::button(int id) {
  return dynamic_cast<CSprite*>(getBaseInLayout(kButtonLayer, id));
}

void FightResultScene::initUI() {
  isWin = m_model && m_model->isWin ? 1 : 0;
  auto bind = [this](int id, SEL_ComponentAction action) {
    if (CSprite* b = button(id)) b->registerItemActionCallback(this, action);
  };
  if (isWin) {
    loadMapScene(kWinScene);
    bind(kWinReplay, static_cast<SEL_ComponentAction>(&FightResultScene::callBackReplay));
    bind(kWinHide, static_cast<SEL_ComponentAction>(&FightResultScene::callBackHide));
    bind(kWinRechallenge, static_cast<SEL_ComponentAction>(&FightResultScene::callBackRechallenge));
    initIconWindow();
  } else {
    loadMapScene(kLoseScene);
    bind(kLoseReplay, static_cast<SEL_ComponentAction>(&FightResultScene::callBackReplay));
    bind(kLoseHide, static_cast<SEL_ComponentAction>(&FightResultScene::callBackHide));
    m_backKeyHides = true;
  }
  fightresult::centreOnScreen(this);
  if (m_model && m_model->lordUpgraded) {
    setButtonsFocusable(false);
  } else if (GuideCenter* g = GuideCenter::existingInstance()) {
    g->onFightResultShowed(fightType, m_model ? m_model->questId : -1, -1, isWin != 0);
  }
}

void FightResultScene::setButtonsFocusable(bool on) {
  for (int id : {kWinReplay, kWinHide, kWinRechallenge})
    if (CSprite* b = button(id)) b->setFocusable(on);
}

StudioWindow* FightResultScene::createDropItem(int index) {
  DropPropInfo* p = m_model ? m_model->getDropProp(index) : nullptr;
  if (!p || !m_iconWindow) return nullptr;
  StudioWindow* item = new StudioWindow();
  item->setProject(getProject());
  item->setSize(m_iconWindow->getWidth(), m_iconWindow->getHeight());
  const orect iconRect = fightresult::itemRect(m_iconWindow, 0, 0);
  const orect nameRect = fightresult::itemRect(m_iconWindow, 0, 1);
  if (rewardIcon()) rewardIcon()(item, iconRect, p->iconId, p->quality, p->type, p->count, p->id);
  int font = 0;
  TableDataSearcher::searchValue(getProject(), kTextTable, kRewardFontRow, 1, DTYPE_INT, font);
  const int colour = fightresult::tableColour(getProject(), kTextTable, kRewardColourRow);
  StringItem* name = fightresult::textItem(nameRect, colour, font > 0 ? font : nameRect.geth(), p->name);
  item->append(m_parts.own(name, item));
  return item;
}

void FightResultScene::callBackShowWinAnimation() {
  if (!m_winHolder) {
    m_winHolder = new Component();
    append(m_winHolder);
  }
  CProject* p = getProject();
  ZCFiniteTimeAction* action = fightresult::combinerAction(p, kWinCombiner, [this, p](ZCAction* tree) {
    ImageNumber* coin = m_parts.own(new ImageNumber(), m_winHolder);
    coin->setNumberComp(m_model ? m_model->coinGained : 0, p, kGlyphSprite, false);
    ImageNumber* exp = m_parts.own(new ImageNumber(), m_winHolder);
    exp->setNumberComp(m_model ? m_model->expGained : 0, p, kGlyphSprite, false);
    fightresult::bindNode(tree, kCoinNode, coin, false);
    fightresult::bindNode(tree, kExpNode, exp, false);
    const int stars = m_model ? m_model->stars : 1;
    const int frame = stars >= 3 ? 0 : stars == 2 ? 1 : 2;
    for (int node : kStarNodes)
      if (CSprite* star = copyPackageSprite(p, kStarSprite)) {
        star->SetSubIndex(frame);
        m_parts.own(star, m_winHolder);
        fightresult::bindNode(tree, node, star, false);
      }
    for (int i = 0; i < 4; ++i)
      if (StudioWindow* item = createDropItem(i)) {
        m_parts.own(item, m_winHolder);
        fightresult::bindNode(tree, kRewardNodes[i], item, false);
      }
  });
  CallFuncManager* calls = CallFuncManager::sharedInstance();
  auto named = [this, calls](const char* name, SEL_CallFunc selector) {
    if (calls->isExist(name)) return;
    ScudCallFuncAction* call =
        ScudCallFuncAction::create(0, name, ZCCallFunc::create(this, selector), nullptr);
    if (!m_kit.namedCall<CallFuncManager>(name, this, call)) zcDiscardUnowned(call);
  };
  named(kShowUpLevelCall, callfunc_selector(FightResultScene::callBackShowLevelUpAnimation));
  named(kShakeCall, callfunc_selector(FightResultScene::callBackShakeScreen));
  if (!action) {
    log(kFightLogTag, "no win combiner %d: the result shows no animation", kWinCombiner);
    return;
  }
  m_winHolder->runAction(m_parts.keep(action));
}

void FightResultScene::callBackShowLevelUpAnimation() {
  if (!m_levelUpHolder) {
    m_levelUpHolder = new Component();
    append(m_levelUpHolder);
  }
  CProject* p = getProject();
  int font = 0;
  TableDataSearcher::searchValue(p, kTextTable, kLevelUpFontRow, 1, DTYPE_INT, font);
  const int colour = fightresult::tableColour(p, kTextTable, kLevelUpColourRow);
  ZCArray* steps = ZCArray::create();
  const std::vector<LevelUpHeroInfo> heroes =
      m_model ? m_model->levelUpHeroes : std::vector<LevelUpHeroInfo>();
  for (const LevelUpHeroInfo& h : heroes) {
    const std::string text =
        h.heroName + screenkit::gbk(kRoseText) + std::to_string(h.level) + screenkit::gbk(kLevelText);
    ZCFiniteTimeAction* a = fightresult::combinerAction(p, kLevelUpCombiner, [&](ZCAction* tree) {
      auto* node = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, kLevelUpTextNode));
      if (!node) return;
      Component* shape = node->getComponent();
      orect r = shape ? orect(opoint(0, 0), osize(shape->getWidth(), shape->getHeight())) : orect();
      StringItem* s = fightresult::textItem(r, colour, font > 0 ? font : r.geth(), text);
      node->setComponent(m_parts.own(s, m_levelUpHolder), false);
    });
    if (a) steps->addObject(a);
  }
  if (!heroes.empty()) fightresult::playMusicOnce(kLevelUpMusic);
  const bool lord = m_model && m_model->lordUpgraded;
  ZCFiniteTimeAction* texts = steps->count() > 0 ? ZCSequence::create(steps) : nullptr;
  delete steps;  // the sequence holds the steps now
  ZCFiniteTimeAction* panel = nullptr;
  if (lord)
    panel = ZCSequence::create(ZCDelayTime::create(kLordPanelDelay),
                               ZCCallFunc::create(this, callfunc_selector(FightResultScene::lordPanelStep)),
                               nullptr);
  if (texts && panel)
    m_levelUpHolder->runAction(m_parts.keep(ZCSpawn::create(texts, panel, nullptr)));
  else if (texts || panel)
    m_levelUpHolder->runAction(m_parts.keep(texts ? texts : panel));
}

void FightResultScene::lordPanelStep() { lordUpgradeCallback(nullptr, nullptr); }

void FightResultScene::callBackShakeScreen() {
  SystemManager* s = SystemManager::getSystemInstance();
  if (!s) return;
  s->setBackColor(static_cast<int>(kShakeBackground));
  ZCFiniteTimeAction* shake = fightresult::combinerAction(getProject(), kShakeCombiner);
  ZCFiniteTimeAction* end =
      ZCCallFunc::create(this, callfunc_selector(FightResultScene::shakeScreenCallBack));
  s->runAction(shake ? static_cast<ZCFiniteTimeAction*>(ZCSequence::create(shake, end, nullptr)) : end);
}

void FightResultScene::lordUpgradeCallback(Component*, void*) {
  if (m_lordPanel) return;
  UpgradePanel* panel = new UpgradePanel(m_model, fightType);
  panel->setPosition((getWidth() - panel->getWidth()) / 2, (getHeight() - panel->getHeight()) / 2);
  panel->show(this);
  m_lordPanel = panel;
  setButtonsFocusable(true);
}

bool FightResultScene::callBackRechallenge(ZelNode*, ZelNode*) {
  PLAY_EFFECT(kPressSound);
  if (!stageModel) return true;
  if (stageModel->isSpecialBossStage() && stageModel->isCD) {
    screenkit::toast(kEliteRefreshText);
    return true;
  }
  MainModel* main = mainModel();
  if (!main || !main->hasEnoughForage(1)) {
    showBuyForageMsgBox();
    return true;
  }
  if (stageModel->changedCount >= stageModel->changedLimit && stageModel->changedLimit > 0) {
    screenkit::toast(kDailyLimitText);
    return true;
  }
  const int quest = m_model ? m_model->questId : -1;
  if (quest == -1) {
    screenkit::toast(kNoStageText);
    return true;
  }
  setTutorialEnabled(false);
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  FightGaugeScene* gauge = new FightGaugeScene(stageModel, nullptr, PVE_FIGHT_TYPE, false, false);
  gauge->setBackUI(getBackUI());
  leaveFight(getMotherWindow(), RootScene::shareRootScene(), getBackUI());
  if (game) gauge->show(game);
  MsgEncoder e;
  e.encodePVEFightMsg(quest);
  ScreenKit::send<msg::PveFight>(e);
  dispose();
  return true;
}

void FightResultScene::showBuyForageMsgBox() {
  MainModel* main = mainModel();
  TMainParam* m = main ? main->getMainParam() : nullptr;
  CProject* common = m_common;
  const int price = m ? m->iNowIngotForageAmount : 0;
  closePrompt();
  if (price != 0) {
    const std::string text = screenkit::formatText(promptText(common, kPriceTextRow), {price}, kPriceTextMax);
    m_prompt = DialogUtil::showPayTipsDialog(text.c_str(), common, this, promptListener(), kPriceTips);
    m_promptType = kPriceTips;
  } else {
    const std::string text = promptText(common, kInfoTextRow);
    m_prompt = DialogUtil::showPayTipsDialog(text.c_str(), common, this, promptListener(), kInfoTips);
    m_promptType = kInfoTips;
  }
}

Component* FightResultScene::promptListener() {
  if (!m_promptListener) m_promptListener.reset(new PromptListener(this));
  return m_promptListener.get();
}

StudioDialog* FightResultScene::getPrompt() {
  // A prompt closed by a tap outside it is gone without telling us.
  if (m_prompt && !hasPopComponent(m_prompt)) m_prompt = nullptr;
  return m_prompt;
}

void FightResultScene::closePrompt() {
  if (getPrompt()) m_prompt->dispose();
  m_prompt = nullptr;
  m_promptType = -1;
}

void FightResultScene::buyForage() { RootController::requestBuyForage(kForageGoodsId); }

bool FightResultScene::itemAction(Component* source, Component* sub) {
  if (!getPrompt() || sub != m_prompt) return AbstractFightResultScene::itemAction(source, sub);
  const int pressed = DialogUtil::pressedButtonId(source);
  const int type = m_promptType;
  MainModel* main = mainModel();
  TMainParam* m = main ? main->getMainParam() : nullptr;
  closePrompt();
  if (type == kPriceTips) {
    if (pressed != kConfirmButton) return true;
    // Too few ingots for the price is refused as having no purchase left
    // is: with the shop's prompt, not in silence.
    if (m && m->iNowLeftIngotBuyForageTimes >= 1 && m->ingotLeftAmount >= m->iNowIngotForageAmount) {
      buyForage();
    } else {
      m_prompt = DialogUtil::showPayTipsDialog(promptText(m_common, kShopTextRow).c_str(), m_common, this,
                                               promptListener(), kShopTips);
      m_promptType = kShopTips;
    }
  } else if (type == kShopTips) {
    if (pressed != kConfirmButton) return true;
    RootScene* root = RootScene::shareRootScene();
    leaveFight(getMotherWindow(), root, getBackUI());
    if (root) root->gotoShop(SHOP_TAB_VIP);
    dispose();
  } else if (type == kInfoTips) {
    if (pressed == kConfirmButton) buyForage();
    (void)kSecondButton;  // the second button only closes
  }
  return true;
}

}  // namespace zelframe
