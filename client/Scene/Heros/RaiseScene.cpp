#include "client/Scene/Heros/RaiseScene.h"

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/ResManager.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Icon/HeroCardIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/BlockSwitcher.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/HeroFactory.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

using namespace GameEnum;

namespace herotraining {
const char* const kTrainedSound = "Effect/xisui.ogg";
const char* const kNoDevelopRow = "培养表找不到信息";
const char* const kDoubledVip = "达到【VIP5】才能开启该功能。";
const char* const kTopVip = "达到【VIP7】才能开启该功能。";
const char* const kTrainTop = "已经达到培养上限，继续培养将不会增加属性";
const char* const kTrainFailed = "培养失败";
const char* const kLackBefore = "当前";
const char* const kLackPillsText = "培养丹";
const char* const kLackIngotsText = "金条";
const char* const kLackAfter = "不足，无法进行培养。";
const char* const kCaption = "消耗:";
const char* const kRaiseOwned = "拥有";
constexpr int kDoubledVipError = 100, kTopVipError = 101;
constexpr unsigned kRaiseCaptionColour = 0xFF659F92, kNeededColour = 0xFFFFF799;
constexpr unsigned kRaiseLackColour = 0xFFB73411, kRaiseLackStroke = 0xFF252A2B,
                   kRaiseOwnedColour = 0xFF7B7B7B, kRaiseOwnedStroke = 0xFF242828;
constexpr int kRaiseStrokeWidth = 2;
constexpr int kMaxVip = 20;
constexpr float kValueSetDelay = 0.2f;
// Sub-images of the kind markers and of the train button.
constexpr int kMarkerOff = 0, kMarkerOn = 1, kMarkerLocked = 2;
constexpr int kRaiseButtonEnabled = 0, kButtonDisabled = 2;

std::string errorTextOr(int code, const char* utf8) {
  DBSearcher* db = DBSearcher::sharedInstance();
  GameDBConfigProto::TErrorInfo* row = db ? db->searchError(code) : nullptr;
  return row ? row->sErrorDesc : screenkit::gbk(utf8);
}

float vipColumn(const GameDBConfigProto::TVIP& row, int level) {
  const float columns[kMaxVip + 1] = {row.fVIP0,  row.fVIP1,  row.fVIP2,  row.fVIP3,  row.fVIP4,  row.fVIP5,
                                      row.fVIP6,  row.fVIP7,  row.fVIP8,  row.fVIP9,  row.fVIP10, row.fVIP11,
                                      row.fVIP12, row.fVIP13, row.fVIP14, row.fVIP15, row.fVIP16, row.fVIP17,
                                      row.fVIP18, row.fVIP19, row.fVIP20};
  return columns[level];
}

CSprite* copySpriteOf(CProject* project, int id) {
  CSprite* source = packageSprite(project, id);
  if (!source) return nullptr;
  auto* copy = new CSprite(project);
  copy->CopyFrom(source);
  return copy;
}
}  // namespace herotraining

using namespace herotraining;
using heroitem::kHerosPackage;

RaiseScene::RaiseScene(THeroParam* hero)
    : KitComponent(m_kit), m_characters(m_kit.loadPackage(kCharacterPackage)) {
  setProject(m_kit.loadPackage(kHerosPackage));
  loadMapScene(kRaiseScene);
  setHasPlayerInfo(false);
  sethasFuncBar(false);
  setHeroParam(hero);
  init();
  m_kit.observe(this, []() -> Observable* {
    DataCenter* dc = DataCenter::sharedDataCenter();
    return dc ? &dc->itemsDataSource : nullptr;
  });
  m_kit.observeModel<MainModel>(this);
  m_kit.onReply<msg::GeneralTrain>(this, &RaiseScene::onTrained);
  m_kit.listenReconnection(this);
}

RaiseScene::~RaiseScene() {
  for (StringItem*& t : m_texts) removeAndDelete(this, t);
  removeAndDelete(this, m_card);
  delete m_cardWindow;
  removeAndDelete(this, m_switcher);
  for (CSprite*& m : m_kindMarkers) removeAndDelete(this, m);
  deleteValueMarkers();
  remvoveAllActions();
}

void RaiseScene::setHeroParam(THeroParam* hero) {
  if (m_hero) m_previous = *m_hero;
  m_hero = hero;
  m_gHeroID = hero ? hero->gHeroID : 0;
}

void RaiseScene::init() {
  CScene* scene = getScene();
  if (CABase* back = scene ? scene->GetSprite(kBackSprite) : nullptr)
    back->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&RaiseScene::cancelSelItemAction));
  m_trainButton = dynamic_cast<CSprite*>(scene ? scene->GetSprite(kTrainSprite) : nullptr);
  if (m_trainButton)
    m_trainButton->registerItemActionCallback(this,
                                              static_cast<SEL_ComponentAction>(&RaiseScene::okSelItemAction));
  CABase* area = heroitem::element(this, 0, kSwitchArea);
  CABase* knob = heroitem::sprite(this, kKnobSprite);
  if (area && knob) {
    m_switcher = new BlockSwitcher(area, knob, BLOCK_THREE, BLOCK_LEFT);
    m_switcher->setTouchIntercept(false);
    m_switcher->setPadding(getSlop(), getSlop(), 0, 0);
    m_switcher->setOnSwitcherChangeCallBack(
        this, static_cast<BlockSwitcher::ChangeCallback>(&RaiseScene::tabSwitchItemAction));
    append(m_switcher);
  }
  setCardIcon();
  changeRaiseState(m_kind);
  setInfoPanel();
  GuideCenter::attachHelpButton(scene ? scene->GetSprite(kHelpSprite) : nullptr);
}

void RaiseScene::setCardIcon() {
  THeroHeadCardParam card;
  card.setValueWithHeroParam(m_hero);
  if (!m_cardWindow) {
    m_cardWindow = new StudioWindow();
    m_cardWindow->setProject(m_characters);
    m_cardWindow->loadMapScene(0);
  }
  if (!m_card) {
    m_card = new HeroCardIcon(this, m_cardWindow, card);
    if (CABase* e = heroitem::element(this, 0, kCardElement)) m_card->setPosition(e->getX(), e->getY());
    append(m_card);
  }
}

int RaiseScene::playerVip() const {
  MainModel* main = MainModel::sharedModel();
  return main ? main->getMainParam()->vipLevel : -1;
}

int RaiseScene::playerIngots() const {
  MainModel* main = MainModel::sharedModel();
  return main ? main->getMainParam()->ingotLeftAmount : -1;
}

bool RaiseScene::canRaiseWithVIP(E_VIP_INDEX index, int vipLevel) {
  if (vipLevel < 0 || vipLevel > kMaxVip) return false;
  DBSearcher* db = DBSearcher::sharedInstance();
  GameDBConfigProto::TVIP* row = db ? db->searchVip(index) : nullptr;
  return row && vipColumn(*row, vipLevel) == 1.0f;
}

bool RaiseScene::refusedByVip(E_GENERAL_TRAIN_TYPE kind) const {
  if (kind == E_GENERAL_TRAIN_TYPE_DOUBLED)
    return !canRaiseWithVIP(E_VIP_INDEX_GENERAL_TRAIN_DOUBLED, playerVip());
  if (kind == E_GENERAL_TRAIN_TYPE_TOP) return !canRaiseWithVIP(E_VIP_INDEX_GENERAL_TRAIN_TOP, playerVip());
  return false;
}

void RaiseScene::changeRaiseState(E_GENERAL_TRAIN_TYPE kind) {
  CABase* area = heroitem::element(this, 0, kSwitchArea);
  CABase* knob = heroitem::sprite(this, kKnobSprite);
  const int ids[3] = {kCommonMarker, kDoubledMarker, kTopMarker};
  for (int i = 0; i < 3; ++i) {
    if (m_kindMarkers[i] || !area) continue;
    m_kindMarkers[i] = copySpriteOf(getProject(), ids[i]);
    CSprite* m = m_kindMarkers[i];
    if (!m) continue;
    m->setFocusable(false);
    const int knobW = knob ? knob->getWidth() : m->getWidth();
    int x = area->getX() + (knobW - m->getWidth()) / 2;
    if (i == 1) x = area->getX() + (area->getWidth() - m->getWidth()) / 2;
    if (i == 2) x = area->getX() + area->getWidth() - (knobW - m->getWidth()) / 2 - m->getWidth();
    m->setPosition(x, area->getY() + (area->getHeight() - m->getHeight()) / 2);
    append(m);
  }
  for (CSprite* m : m_kindMarkers)
    if (m) m->SetSubIndex(kMarkerOff);
  CSprite* chosen = kind >= 1 && kind <= 3 ? m_kindMarkers[kind - 1] : nullptr;
  if (chosen) chosen->SetSubIndex(kMarkerOn);
  bool enabled;
  if (refusedByVip(kind)) {
    if (chosen) chosen->SetSubIndex(kMarkerLocked);
    enabled = false;
  } else {
    enabled = getConsumeState() == 0;
  }
  m_trainEnabled = enabled;
  if (m_trainButton) {
    m_trainButton->SetSubIndex(enabled ? kRaiseButtonEnabled : kButtonDisabled);
    m_trainButton->setClickAni(enabled);
  }
}

std::pair<int, int> RaiseScene::getConsumeCount(E_GENERAL_TRAIN_TYPE kind, int count) {
  DBSearcher* db = DBSearcher::sharedInstance();
  GameDBConfigProto::TDevelop* row = db ? db->searchDevelop(kind) : nullptr;
  if (!row) {
    screenkit::toastGbk(screenkit::gbk(kNoDevelopRow));
    return {0, 0};
  }
  return {count * row->iCurryNum, count * row->iItemNum};
}

int RaiseScene::getItemID(E_GENERAL_TRAIN_TYPE kind) {
  DBSearcher* db = DBSearcher::sharedInstance();
  GameDBConfigProto::TDevelop* row = db ? db->searchDevelop(kind) : nullptr;
  return row ? row->iItemID : -1;
}

int RaiseScene::getItemCount() {
  const int id = getItemID(m_kind);
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return 0;
  for (const GameSvrClientProto::TUserItemInfo& item : dc->itemsDataSource.getData().vecItems)
    if (item.iItemID == id) return item.iCount;
  return 0;
}

int RaiseScene::getConsumeState() {
  const std::pair<int, int> need = getConsumeCount(m_kind, m_trainCount);
  int state = 0;
  if (getItemCount() < need.second) state |= kLackPills;
  const int ingots = playerIngots();
  if (ingots >= 0 && ingots < need.first) state |= kLackIngots;
  return state;
}

void RaiseScene::setInfoPanel() {
  if (!m_texts[0]) {
    m_texts[0] = HeroFactory::makeSingleText(heroitem::element(this, 0, kCaptionElement),
                                             screenkit::gbk(kCaption).c_str(), (int)kRaiseCaptionColour);
    append(m_texts[0]);
  }
  const std::pair<int, int> need = getConsumeCount(m_kind, m_trainCount);
  const int pills = getItemCount(), ingots = playerIngots();
  auto replace = [this](int slot, StringItem* text) {
    removeAndDelete(this, m_texts[slot]);
    m_texts[slot] = text;
    if (text) append(text);
  };
  auto owned = [](CABase* e, int have, int needed) {
    const bool lack = have < needed;
    return HeroFactory::makeSingleStrokeText(e, (screenkit::gbk(kRaiseOwned) + std::to_string(have)).c_str(),
                                             (int)(lack ? kRaiseLackColour : kRaiseOwnedColour),
                                             (int)(lack ? kRaiseLackStroke : kRaiseOwnedStroke),
                                             kRaiseStrokeWidth);
  };
  replace(1, HeroFactory::makeSingleText(heroitem::element(this, 0, kPillsNeeded),
                                         std::to_string(need.second).c_str(), (int)kNeededColour));
  replace(2, owned(heroitem::element(this, 0, kPillsOwned), pills, need.second));
  replace(3, HeroFactory::makeSingleText(heroitem::element(this, 0, kIngotsNeeded),
                                         std::to_string(need.first).c_str(), (int)kNeededColour));
  replace(4, ingots >= 0 ? owned(heroitem::element(this, 0, kIngotsOwned), ingots, need.first) : nullptr);
}

void RaiseScene::showTips(int lack) {
  std::string text = screenkit::gbk(kLackBefore);
  if (lack & kLackPills) text += screenkit::gbk(kLackPillsText);
  if (lack & kLackIngots) text += screenkit::gbk(kLackIngotsText);
  screenkit::toastGbk(text + screenkit::gbk(kLackAfter));
}

void RaiseScene::tabSwitchItemAction(Component*, void* position) {
  screenkit::playPress();
  if (!position) return;
  const int p = *static_cast<int*>(position);
  if (p >= 0 && p <= 2) m_kind = static_cast<E_GENERAL_TRAIN_TYPE>(p + 1);
  changeRaiseState(m_kind);
  setInfoPanel();
}

bool RaiseScene::okSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_kind == E_GENERAL_TRAIN_TYPE_DOUBLED && refusedByVip(m_kind)) {
    screenkit::toastGbk(errorTextOr(kDoubledVipError, kDoubledVip));
    return true;
  }
  if (m_kind == E_GENERAL_TRAIN_TYPE_TOP && refusedByVip(m_kind)) {
    screenkit::toastGbk(errorTextOr(kTopVipError, kTopVip));
    return true;
  }
  const int state = getConsumeState();
  if (state != 0) {
    showTips(state);
    return true;
  }
  sendTrainReq(m_gHeroID, m_kind, m_trainCount);
  return true;
}

bool RaiseScene::cancelSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene::isInitialized()) RootScene::shareRootScene()->returnMainUI();
  return true;
}

void RaiseScene::sendTrainReq(int heroId, int kind, int count) {
  MsgEncoder e;
  e.encodeTrain(heroId, kind, count);
  ScreenKit::send<msg::GeneralTrain>(e, ScreenKit::Wait::Show);
}

bool RaiseScene::onTrained(const GameSvrClientProto::TGeneralTrainedRsp* rsp) {
  if (!rsp) {
    WaitingAnimation::notifyDispose();
    return true;
  }
  switch (rsp->iReturn) {
    case kResultTrainTop:
      DialogUtil::showComfirmDialogCloseAuto(errorTextOr(kResultTrainTop, kTrainTop).c_str());
      WaitingAnimation::notifyDispose();
      return true;
    case GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL: MainModel::handleTokenInvalid(); return true;
    case 0: break;
    default:
      screenkit::toastGbk(serverErrorText(rsp->iReturn, screenkit::gbk(kTrainFailed)));
      WaitingAnimation::notifyDispose();
      return true;
  }
  DataCenter* dc = DataCenter::sharedDataCenter();
  std::vector<GameSvrClientProto::TGameHeroInfo> hero{rsp->stGameHeroInfo};
  std::vector<GameSvrClientProto::TUserItemInfo> pills{rsp->stUserItemInfo};
  const int ingots = rsp->iIngotLeftAmount;
  dc->heroDataSource.updateData(hero);
  dc->itemsDataSource.updateData(pills, true);
  if (ingots >= 0) {
    dc->mainCityDataSource.getData().iIngotLeftAmount = ingots;
    dc->mainCityDataSource.notifyObservers(nullptr);
  }
  setHeroParam(HeroModel::getHeroParam(m_gHeroID));
  showAnimation();
  PLAY_EFFECT(kTrainedSound);
  WaitingAnimation::notifyDispose();
  return true;
}

void RaiseScene::deleteValueMarkers() {
  for (CAction*& m : m_valueMarkers) {
    if (!m) continue;
    m->remvoveAllActions();
    if (getComponentIndexOf(m) >= 0) remove(m);
    delete m;
    m = nullptr;
  }
}

void RaiseScene::clearAnimation() { deleteValueMarkers(); }

void RaiseScene::showAnimation() {
  deleteValueMarkers();
  if (!m_hero) return;
  const int now[3] = {m_hero->getHP(), m_hero->getAttack(), m_hero->getDefence()};
  const int before[3] = {m_previous.getHP(), m_previous.getAttack(), m_previous.getDefence()};
  const orect areas[3] = {m_card ? m_card->getBloodRect() : orect(),
                          m_card ? m_card->getAttackRect() : orect(),
                          m_card ? m_card->getDefenceRect() : orect()};
  for (int i = 0; i < 3; ++i) {
    if (now[i] == before[i]) continue;
    CABase* object = packageSprite(getProject(), now[i] > before[i] ? kRoseObject : kFellObject);
    CAction* first = object ? dynamic_cast<CAction*>(object->GetAction(0)) : nullptr;
    if (!first) continue;
    CAction* marker = copyAction(first, getProject());
    marker->StartAnim(false);
    m_valueMarkers[i] = marker;
    const int cardX = m_card ? m_card->getX() : 0, cardY = m_card ? m_card->getY() : 0;
    opoint at(cardX + areas[i].iax + (areas[i].getw() - marker->getWidth()) / 2,
              cardY + areas[i].iay + (areas[i].geth() - marker->getHeight()) / 2);
    marker->setPosition(at.ix, at.iy);
    marker->runAction(TimeAction::create(marker->GetActionTotalTimeOfSecond(), this, marker, &at, nullptr,
                                         false, true, false));
  }
  runAction(ZCSequence::create(ZCDelayTime::create(kValueSetDelay),
                               ZCCallFunc::create(this, callfunc_selector(RaiseScene::onValueSet)), nullptr));
}

void RaiseScene::onValueSet() { updateHeroImage(); }

void RaiseScene::updateHeroImage() {
  if (!m_card || !m_hero) return;
  THeroHeadCardParam card;
  card.setValueWithHeroParam(m_hero);
  m_card->updateAttribute(card);
}

void RaiseScene::updateSelf(void*) {
  changeRaiseState(m_kind);
  setInfoPanel();
}

void RaiseScene::replaySuccess() {
  THeroParam* hero = HeroModel::getHeroParam(m_gHeroID);
  if (!hero) return;
  m_hero = hero;
  m_previous = *hero;
  updateHeroImage();
}

}  // namespace zelframe
