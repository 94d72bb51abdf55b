#include "client/Scene/Heros/TransitionScene.h"

#include <string>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/BlockSwitcher.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/HeroFactory.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

using namespace GameEnum;

namespace herotransfer {
namespace gs = GameSvrClientProto;
const char* const kTaughtSound = "Effect/xisui.ogg";
const char* const kTeachCaptionText = "传授:";
const char* const kCostCaptionText = "消耗:";
const char* const kOwned = "拥有";
const char* const kPickTeacher = "请选择传授者";
const char* const kPickHeir = "请选择继承者";
const char* const kLackAdvanced = "高级传授丹不足， 无法传授";
const char* const kAskTeach = "传授者将消失不见，是否继续?";
const char* const kTeachFailed = "传授失败";
const char* const kNoTeacher = "未上阵而且经验大于0的英雄才能被消耗";
constexpr unsigned kCaptionColour = 0xFF659F92, kCostColour = 0xFFFFF799;
constexpr unsigned kLackColour = 0xFFB73411, kLackStroke = 0xFF252A2B, kOwnedColour = 0xFF7B7B7B,
                   kOwnedStroke = 0xFF242828;
constexpr unsigned kHeirNameColour = 0xFF659F92, kNameStroke = 0xFF232B2A;
constexpr int kTransferStrokeWidth = 2;
constexpr int kLabelOff = 0, kLabelOn = 1;
constexpr int kButtonEnabled = 0, kButtonLacking = 2;
constexpr int kPositionLeft = 0, kPositionRight = 2;
constexpr int kOneHero = 1;

CSprite* copyOf(CProject* project, int id) {
  CSprite* source = packageSprite(project, id);
  if (!source) return nullptr;
  auto* copy = new CSprite(project);
  copy->CopyFrom(source);
  return copy;
}

void centreOn(StringItem* text, CABase* e) {
  if (!text || !e) return;
  text->setPosition(e->getX() + (e->getWidth() - text->getWidth()) / 2,
                    e->getY() + (e->getHeight() - text->getHeight()) / 2);
}
}  // namespace herotransfer

using namespace herotransfer;
using heroitem::kHerosPackage;

TransitionScene::TransitionScene()

    : KitComponent(m_kit),
      m_heros(m_kit.loadPackage(kHerosPackage)),
      m_characters(m_kit.loadPackage(kCharacterPackage)) {
  setProject(m_heros);
  loadMapScene(kTransitionScene);
  setHasPlayerInfo(false);
  sethasFuncBar(false);
  init();
  m_kit.onReply<msg::Teach>(this, &TransitionScene::onTaught);
  m_kit.observeModel<ItemsModel>(this);
  m_kit.listenReconnection(this);
}

TransitionScene::~TransitionScene() {
  remvoveAllActions();
  dropAnimation();
  clearTeacher();
  clearStudent();
  removeAndDelete(this, m_teachCaption);
  removeAndDelete(this, m_costCaption);
  removeAndDelete(this, m_costNumber);
  removeAndDelete(this, m_costItem);
  removeAndDelete(this, m_ownedCount);
  removeAndDelete(this, m_switcher);
  for (CSprite*& l : m_labels) removeAndDelete(this, l);
}

void TransitionScene::init() {
  CScene* scene = getScene();
  auto sceneSprite = [scene](int id) { return scene ? scene->GetSprite(id) : nullptr; };
  if (CABase* cancel = sceneSprite(kCancelSprite))
    cancel->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&TransitionScene::cancelSelItemAction));
  m_okButton = dynamic_cast<CSprite*>(sceneSprite(kOkSprite));
  if (m_okButton)
    m_okButton->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&TransitionScene::okSelItemAction));
  m_teacherSlot = sceneSprite(kTeacherSlot);
  if (m_teacherSlot) {
    m_teacherSlot->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&TransitionScene::teacherSelectItemAction));
    m_teacherSlot->setVisible(true);
  }
  m_heirSlot = sceneSprite(kHeirSlot);
  if (m_heirSlot) {
    m_heirSlot->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&TransitionScene::studentSelectItemAction));
    m_heirSlot->setVisible(true);
  }
  m_levelNote = dynamic_cast<CSprite*>(sceneSprite(kLevelNote));
  if (m_levelNote) m_levelNote->setFocusable(false);
  GuideCenter::attachHelpButton(sceneSprite(kHelpSprite));
  CABase* area = heroitem::element(this, 0, kSwitchArea);
  CABase* knob = heroitem::sprite(this, kKnobSprite);
  if (area && knob) {
    m_switcher = new BlockSwitcher(area, knob, BLOCK_TWO, BLOCK_RIGHT);
    m_switcher->setTouchIntercept(false);
    m_switcher->setPadding(getSlop(), getSlop(), 0, 0);
    m_switcher->setOnSwitcherChangeCallBack(
        this, static_cast<BlockSwitcher::ChangeCallback>(&TransitionScene::tabSwitchItemAction));
    append(m_switcher);
  }
  changeBlockSwitcherState(m_type);
  setLevelInfo();
  setMedicinePanel();
  setOkLook();
}

void TransitionScene::tabSwitchItemAction(Component*, void* position) {
  screenkit::playPress();
  if (!position) return;
  const int p = *static_cast<int*>(position);
  if (p == kPositionLeft) m_type = E_TEACH_TYPE_COMMON;
  if (p == kPositionRight) m_type = E_TEACH_TYPE_ADVANCED;
  changeBlockSwitcherState(m_type);
  setLevelInfo();
  setMedicinePanel();
  setOkLook();
}

void TransitionScene::changeBlockSwitcherState(E_TEACH_TYPE type) {
  CABase* area = heroitem::element(this, 0, kSwitchArea);
  CABase* knob = heroitem::sprite(this, kKnobSprite);
  const int ids[2] = {kCommonLabel, kAdvancedLabel};
  for (int i = 0; i < 2; ++i) {
    if (m_labels[i] || !area) continue;
    m_labels[i] = copyOf(getProject(), ids[i]);
    CSprite* l = m_labels[i];
    if (!l) continue;
    l->setFocusable(false);
    const int knobW = knob ? knob->getWidth() : l->getWidth();
    const int x = i == 0 ? area->getX() + (knobW - l->getWidth()) / 2
                         : area->getX() + area->getWidth() - (knobW - l->getWidth()) / 2 - l->getWidth();
    l->setPosition(x, area->getY() + (area->getHeight() - l->getHeight()) / 2);
    append(l);
  }
  for (CSprite* l : m_labels)
    if (l) l->SetSubIndex(kLabelOff);
  CSprite* chosen = type == E_TEACH_TYPE_COMMON     ? m_labels[0]
                    : type == E_TEACH_TYPE_ADVANCED ? m_labels[1]
                                                    : nullptr;
  if (chosen) chosen->SetSubIndex(kLabelOn);
}

void TransitionScene::setLevelInfo() {
  if (m_levelNote) m_levelNote->SetSubIndex(m_type == E_TEACH_TYPE_ADVANCED ? 1 : 0);
}

int TransitionScene::getItemCount(E_TEACH_TYPE type) {
  int id = -1;
  if (type == E_TEACH_TYPE_COMMON) id = E_ITEM_ID_COMMON_TEACH_MARTIALARTS;
  if (type == E_TEACH_TYPE_ADVANCED) id = E_ITEM_ID_ADVANCED_TEACH_MARTIALARTS;
  ItemsModel* items = ItemsModel::sharedModel();
  ItemsParam* item = id >= 0 && items ? items->getItem(id) : nullptr;
  return item ? item->itemInfo.iCount : 0;
}

bool TransitionScene::lacksPills() const {
  return m_type == E_TEACH_TYPE_ADVANCED && getItemCount(E_TEACH_TYPE_ADVANCED) < 1;
}

void TransitionScene::setOkLook() {
  if (!m_okButton) return;
  const bool lack = lacksPills();
  m_okButton->SetSubIndex(lack ? kButtonLacking : kButtonEnabled);
  m_okButton->setClickAni(!lack);
}

void TransitionScene::setMedicinePanel() {
  if (!m_teachCaption) {
    m_teachCaption =
        HeroFactory::makeSingleText(heroitem::element(this, 0, kTeachCaption),
                                    screenkit::gbk(kTeachCaptionText).c_str(), (int)kCaptionColour);
    if (m_teachCaption) append(m_teachCaption);
  }
  if (!m_costCaption) {
    m_costCaption =
        HeroFactory::makeSingleText(heroitem::element(this, 0, kCostCaption),
                                    screenkit::gbk(kCostCaptionText).c_str(), (int)kCaptionColour);
    if (m_costCaption) append(m_costCaption);
  }
  removeAndDelete(this, m_costNumber);
  m_costNumber = HeroFactory::makeSingleText(heroitem::element(this, 0, kCostNumber),
                                             m_type == E_TEACH_TYPE_ADVANCED ? "1" : "0", (int)kCostColour);
  if (m_costNumber) append(m_costNumber);
  removeAndDelete(this, m_costItem);
  const int pill = m_type == E_TEACH_TYPE_ADVANCED ? E_ITEM_ID_ADVANCED_TEACH_MARTIALARTS
                                                   : E_ITEM_ID_COMMON_TEACH_MARTIALARTS;
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TItem* row = db ? db->searcheItem(pill) : nullptr;
  if (row && heroitem::element(this, 0, kCostItem)) {
    m_costItem = HeroFactory::makeSingleText(heroitem::element(this, 0, kCostItem), row->sName.c_str(),
                                             (int)kCostColour);
    if (m_costItem) append(m_costItem);
  }
  removeAndDelete(this, m_ownedCount);
  const bool lack = lacksPills();
  const std::string owned = screenkit::gbk(kOwned) + std::to_string(getItemCount(m_type));
  m_ownedCount = HeroFactory::makeSingleStrokeText(
      heroitem::element(this, 0, kOwnedCount), owned.c_str(), (int)(lack ? kLackColour : kOwnedColour),
      (int)(lack ? kLackStroke : kOwnedStroke), kTransferStrokeWidth);
  if (m_ownedCount) append(m_ownedCount);
}

void TransitionScene::showTips(CABase const*, E_TEACH_TYPE) { screenkit::toast(kLackAdvanced); }

void TransitionScene::updateSelf(void*) {
  setMedicinePanel();
  setOkLook();
}

std::vector<int> TransitionScene::teacherLeftOut() const {
  std::vector<int> out;
  if (m_heirId != -1) out.push_back(m_heirId);
  if (HeroModel* model = HeroModel::sharedModel())
    for (THeroParam* h : model->getHeroParamList())
      if (h && (h->hasBattlePos() || !h->hasExp())) out.push_back(h->gHeroID);
  return out;
}

std::vector<int> TransitionScene::heirLeftOut() const {
  std::vector<int> out;
  if (m_teacherId != -1) out.push_back(m_teacherId);
  return out;
}

bool TransitionScene::teacherSelectItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  m_pickingTeacher = true;
  std::vector<int> leftOut = teacherLeftOut();
  showHeroSelectionScene(leftOut, true);
  return true;
}

bool TransitionScene::studentSelectItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  m_pickingTeacher = false;
  std::vector<int> leftOut = heirLeftOut();
  showHeroSelectionScene(leftOut, false);
  return true;
}

void TransitionScene::showHeroSelectionScene(std::vector<int>& leftOut, bool teacher) {
  auto* scene = new HeroSelectScene(-1, {}, leftOut, kOneHero, E_HERO_COMPARATOR_1, true, false,
                                    teacher ? screenkit::gbk(kNoTeacher).c_str() : nullptr);
  scene->setOkNotify(this, static_cast<SelectOkHandler>(&TransitionScene::okSelNotify));
  if (RootScene* root = RootScene::isInitialized() ? RootScene::shareRootScene() : nullptr)
    root->replaceMainUI(scene, POS_FROM_HEAD, opoint(0, 0), false, false);
  else
    delete scene;
}

void TransitionScene::okSelNotify(std::vector<int>& ids) {
  if (m_pickingTeacher)
    actionWithTeacherSelection(ids);
  else
    actionWithStudentSelection(ids);
}

void TransitionScene::setHead(HeroIcon*& head, StringItem*& name, THeroParam* hero, int headElement,
                              int nameElement, SEL_ComponentAction callback) {
  removeAndDelete(this, head);
  removeAndDelete(this, name);
  if (!hero) return;
  THeroHeadParam param;
  param.setValue(hero, nullptr);
  if (CABase* e = heroitem::element(this, 0, headElement)) {
    head = new HeroIcon();
    head->set(this, orect(e->getX(), e->getY(), e->getX() + e->getWidth(), e->getY() + e->getHeight()), false,
              &param);
    head->registerItemActionCallback(this, callback);
    append(head);
  }
  if (CABase* e = heroitem::element(this, 0, nameElement)) {
    name = HeroFactory::makeSingleStrokeText(e, hero->heroName.c_str(), (int)kHeirNameColour,
                                             (int)kNameStroke, kTransferStrokeWidth);
    if (name) {
      centreOn(name, e);
      append(name);
    }
  }
}

void TransitionScene::actionWithTeacherSelection(std::vector<int> const& ids) {
  if (ids.empty()) return;
  THeroParam* hero = HeroModel::getHeroParam(ids.back());
  if (!hero) return;
  m_teacher = hero;
  m_teacherId = hero->gHeroID;
  setHead(m_teacherHead, m_teacherName, hero, kTeacherHead, kTeacherName,
          static_cast<SEL_ComponentAction>(&TransitionScene::teacherSelectItemAction));
  if (m_teacherSlot) m_teacherSlot->setVisible(false);
}

void TransitionScene::actionWithStudentSelection(std::vector<int> const& ids) {
  if (ids.empty()) return;
  THeroParam* hero = HeroModel::getHeroParam(ids.back());
  if (!hero) return;
  m_heir = hero;
  m_heirId = hero->gHeroID;
  setStudentHeadIcon();
}

void TransitionScene::setStudentHeadIcon() {
  // The record is looked up again: a reply may have rebuilt the model.
  m_heir = m_heirId != -1 ? HeroModel::getHeroParam(m_heirId) : nullptr;
  setHead(m_heirHead, m_heirName, m_heir, kHeirHead, kHeirName,
          static_cast<SEL_ComponentAction>(&TransitionScene::studentSelectItemAction));
  if (m_heirSlot) m_heirSlot->setVisible(m_heir == nullptr);
}

bool TransitionScene::okSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_teacherId == -1) {
    screenkit::toast(kPickTeacher);
    return true;
  }
  if (m_heirId == -1) {
    screenkit::toast(kPickHeir);
    return true;
  }
  if (lacksPills()) {
    showTips(m_okButton, m_type);
    return true;
  }
  DialogUtil::showYesAndNoDialog(screenkit::gbk(kAskTeach).c_str(), this,
                                 static_cast<SEL_DialogCallback>(&TransitionScene::comfirmTransitionCallback),
                                 false, false);
  return true;
}

bool TransitionScene::comfirmTransitionCallback(ZelNode*, ZelNode*) {
  sendTeachReq(m_teacherId, m_heirId, m_type);
  return true;
}

bool TransitionScene::cancelSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene::isInitialized()) RootScene::shareRootScene()->returnMainUI();
  return true;
}

void TransitionScene::sendTeachReq(int teacher, int heir, E_TEACH_TYPE type) {
  MsgEncoder e;
  e.encodeTeach(teacher, heir, type);
  ScreenKit::send<msg::Teach>(e, ScreenKit::Wait::Show);
}

bool TransitionScene::onTaught(const gs::TGeneralTeachRsp* rsp) {
  if (!rsp) {
    WaitingAnimation::notifyDispose();
    return true;
  }
  if (rsp->iReturn != 0) {
    screenkit::toastGbk(serverErrorText(rsp->iReturn, screenkit::gbk(kTeachFailed)));
    WaitingAnimation::notifyDispose();
    return true;
  }
  DataCenter* dc = DataCenter::sharedDataCenter();
  std::vector<gs::TGameHeroInfo> removed;
  if (const gs::TGameHeroInfo* t = dc->heroDataSource.findHero(m_teacherId)) removed.push_back(*t);
  std::vector<gs::TGameHeroInfo> heir{rsp->stGameHeroInfo};
  dc->heroDataSource.update({nullptr, removed.empty() ? nullptr : &removed, &heir});
  std::vector<gs::TUserItemInfo> pills{rsp->stUserItemInfo};
  dc->itemsDataSource.updateData(pills, true);
  m_teacherId = -1;
  m_teacher = nullptr;
  m_heir = m_heirId != -1 ? HeroModel::getHeroParam(m_heirId) : nullptr;
  setMedicinePanel();
  setOkLook();
  showAnimation();
  WaitingAnimation::notifyDispose();
  return true;
}

void TransitionScene::dropAnimation() {
  if (!m_animation) return;
  m_animation->remvoveAllActions();
  if (getComponentIndexOf(m_animation) >= 0) remove(m_animation);
  delete m_animation;
  m_animation = nullptr;
}

// Without the package's animation the slots are brought up to date at
// once: a teacher's head left standing would name a hero that is gone.
void TransitionScene::showAnimation() {
  dropAnimation();
  CSprite* sprite = packageSprite(m_heros, kAnimationSprite);
  CAction* first = sprite && sprite->GetAction(0) ? dynamic_cast<CAction*>(sprite->GetAction(0)) : nullptr;
  if (!first) {
    onAnimationEnd();
    return;
  }
  m_animation = copyAction(first, m_heros);
  m_animation->StartAnim(false);
  opoint at(0, 0);
  runAction(ZCSequence::create(TimeAction::create(m_animation->GetActionTotalTimeOfSecond(), this,
                                                  m_animation, &at, nullptr, false, true, false),
                               ZCCallFunc::create(this, callfunc_selector(TransitionScene::onAnimationEnd)),
                               nullptr));
}

void TransitionScene::onAnimationEnd() {
  PLAY_EFFECT(kTaughtSound);
  clearTeacher();
  setStudentHeadIcon();
}

void TransitionScene::clearTeacher() {
  if (m_teacherSlot) m_teacherSlot->setVisible(true);
  m_teacher = nullptr;
  m_teacherId = -1;
  removeAndDelete(this, m_teacherHead);
  removeAndDelete(this, m_teacherName);
}

void TransitionScene::clearStudent() {
  if (m_heirSlot) m_heirSlot->setVisible(true);
  m_heir = nullptr;
  m_heirId = -1;
  removeAndDelete(this, m_heirHead);
  removeAndDelete(this, m_heirName);
}

void TransitionScene::replaySuccess() {
  if (m_heirId != -1) {
    const int id = m_heirId;
    clearStudent();
    actionWithStudentSelection({id});
  }
  if (m_teacherId != -1) {
    const int id = m_teacherId;
    clearTeacher();
    actionWithTeacherSelection({id});
  }
}

}  // namespace zelframe
