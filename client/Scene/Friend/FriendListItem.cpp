#include "client/Scene/Friend/FriendListItem.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/Friend/FriendControler.h"
#include "client/Scene/Friend/FriendIcon.h"
#include "client/Scene/Friend/model/FriendModel.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const char* const kFriendRowPackage = "Friend.pakx";
const int kFriendRowBlack = static_cast<int>(0xff000000);
// Each row's shake call has a name of its own.
unsigned g_friendRowSerial = 0;
}  // namespace

const char* const FriendListItem::kShakeCallPrefix = "HY_zhenping";

FriendListItem::FriendListItem(FriendControler* controller, StudioWindow* rowTemplate)
    : m_controller(controller), m_template(rowTemplate) {
  m_project = m_kit.loadPackage(kFriendRowPackage);
  setProject(m_project);
  m_serial = ++g_friendRowSerial;
}

FriendListItem::~FriendListItem() {
  clearListItemAction();
  m_animation.detach();
  if (m_brandContainer) m_brandContainer->remvoveAllActions();
  clear();
  removeAndDelete(this, m_brandContainer);
  m_template = nullptr;
  removeAll();
}

orect FriendListItem::element(int id) const { return screenkit::layoutRect(m_template, id); }

CSprite* FriendListItem::placeSprite(int sprite, int id) {
  CSprite* s = copyPackageSprite(m_project, sprite);
  if (!s) return nullptr;
  const orect r = element(id);
  s->setPosition(r.iax, r.iay);
  append(s);
  return s;
}

void FriendListItem::initDisplay(const VKFriendBean::TFriendInfo* info, bool isNew) {
  if (!info) return;
  const bool assistOpen = FriendModel::checkFriendAssistIsOpen();
  m_nameColour = fightresult::tableColour(m_project, kColourTable, kNameColourRow);
  m_powerColour = fightresult::tableColour(m_project, kColourTable, kPowerColourRow);
  if (m_template) setSize(m_template->getWidth(), m_template->getHeight());
  m_info = *info;
  m_uin = info->iUin;
  clear();
  if ((m_back = placeSprite(kBackSprite, kBackElement))) m_back->setFocusable(false);
  if ((m_challenge = placeSprite(kChallengeSprite, kChallengeElement)))
    m_challenge->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&FriendListItem::challengeItemActionCallback));
  if (assistOpen && (m_assist = placeSprite(kAssistSprite, kAssistElement))) {
    m_assist->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&FriendListItem::setFriendAssitActionCallback));
    updateFriendAssistBtnState(info->vGarrisonUins, info->iGarrisonLimit, info->iGarrisonCount);
  }
  if ((m_powerLabel = placeSprite(kPowerLabelSprite, kPowerLabelElement))) m_powerLabel->setFocusable(false);
  const orect power = element(kPowerValueElement);
  m_power = screenkit::makeText(std::to_string(info->iCombatIndex), power, power.geth(), m_powerColour);
  m_power->setFocusable(false);
  append(m_power);
  updateFightBrand(info->iFightStatus);
  // The head.
  FriendHeadParam head;
  head.head.iconID = info->iIcon;
  head.head.level = info->iGameLevel;
  head.head.soulCount = -1;
  head.head.category = info->iMasterRank > 0 ? std::max(info->iMasterQuality - 1, 0) : info->iMasterQuality;
  head.head.evolutionLevel = info->iMasterRank;
  head.headUrl = info->sHeadUrl;
  head.uin = info->iUin;
  head.useNetImage = info->iFriendType == 1;
  head.showNew = isNew;
  m_icon = new FriendIcon();
  m_icon->setParams(this, element(kIconElement), element(kSecondElement), element(kLumoMarkElement), false,
                    &head);
  m_icon->registerItemActionCallback(
      this, static_cast<SEL_ComponentAction>(&FriendListItem::checkGroupItemActionCallback));
  append(m_icon);
  if (info->iFriendType == 1) {
    if ((m_lumoMark = placeSprite(kLumoMarkSprite, kLumoMarkElement))) m_lumoMark->setFocusable(false);
    setFriendName(kLumoNameElement, info->sName);
  } else {
    setFriendName(kNameElement, info->sName);
  }
}

void FriendListItem::setFriendName(int id, std::string name) {
  const orect r = element(id);
  getWidthStr(name, static_cast<unsigned>(std::max(r.geth(), 0)),
              static_cast<unsigned>(std::max(r.getw(), 0)));
  m_name = screenkit::makeText(name, r, r.geth(), m_nameColour);
  m_name->setSize(r.getw(), r.geth());
  m_name->setFocusable(false);
  append(m_name);
}

void FriendListItem::getWidthStr(std::string& text, unsigned fontHeight, unsigned maxWidth) {
  const int max = static_cast<int>(maxWidth);
  if (StringItem::getGBKStringWidth(text.c_str(), fontHeight) < max) return;
  const int reserve = 4 * StringItem::getGBKStringWidth(".", fontHeight);
  std::string kept;
  int w = 0;
  size_t i = 0;
  while (i < text.size()) {
    // A lead byte at the very end stands alone: the walk never reads past the text.
    const size_t n = static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size() ? 2 : 1;
    const std::string one = text.substr(i, n);
    w += StringItem::getGBKStringWidth(one.c_str(), fontHeight);
    if (w + reserve < max) kept += one;
    i += n;
    if (w > max) break;
  }
  if (w > max) text = kept + "...";
}

void FriendListItem::updateFriendAssistBtnState(const std::vector<uint32_t>& garrisoningUins, int limit,
                                                int count) {
  if (!m_assist) return;
  const bool mine =
      std::find(garrisoningUins.begin(), garrisoningUins.end(), request::uin()) != garrisoningUins.end();
  const bool open = !mine && limit != 0 && count != limit;
  m_assist->SetSubIndex(open ? kAssistOpenFrame : kAssistGreyFrame);
  m_assist->setFocusable(open);
}

void FriendListItem::updateFightBrand(int status) {
  removeAndDelete(m_brandContainer, m_brand);
  CSprite* sprite = packageSprite(m_project, kBrandSprite);
  if (!sprite) return;
  // From the stamp's own end the stamp keeps running its last step: only
  // the brand is replaced then.
  if (!m_brandContainer) resetBrandContainer();
  if (status >= 1 && status <= 3) {
    m_brand = copyAction(sprite->GetAction(status - 1), m_project);
  }
  if (!m_brand) m_brand = new Component();
  m_brand->setFocusable(false);
  m_brandContainer->append(m_brand);
}

void FriendListItem::resetBrandContainer() {
  if (m_brandContainer) {
    if (m_brand) m_brandContainer->remove(m_brand);
    delete m_brand;
    m_brand = nullptr;
    m_animation.detach();
    m_brandContainer->removeAll();
    m_brandContainer->remvoveAllActions();
    return;
  }
  const orect r = element(kBrandElement);
  m_brandContainer = new Component();
  m_brandContainer->setPosition(r.iax, r.iay);
  m_brandContainer->setSize(r.getw(), r.geth());
  m_brandContainer->setFocusable(false);
  append(m_brandContainer);
}

void FriendListItem::createBrandAnimation(int status, int key, float delay) {
  if (status == 0) return;
  if (!m_shakeHolder) {
    m_shakeHolder = new Component();
    m_shakeHolder->setPosition(0, 0);
    m_shakeHolder->setSize(0, 0);
    m_shakeHolder->setFocusable(false);
    append(m_shakeHolder);
    addToRecycleList(m_shakeHolder);
  }
  m_shakeCallName = std::string(kShakeCallPrefix) + std::to_string(key) + "." + std::to_string(m_serial);
  CallFuncManager* calls = CallFuncManager::sharedInstance();
  if (!calls->isExist(m_shakeCallName.c_str())) {
    ZCFiniteTimeAction* call = ZCCallFunc::create(this, callfunc_selector(FriendListItem::shakeCallback));
    ScudCallFuncAction* named = ScudCallFuncAction::create(0, m_shakeCallName.c_str(), call, nullptr);
    if (!calls->registerScudCallFunc(m_shakeCallName.c_str(), m_shakeHolder, named)) zcDiscardUnowned(named);
  }
  resetBrandContainer();
  m_pendingStatus = status;
  ZCFiniteTimeAction* done = ZCCallFunc::create(this, callfunc_selector(FriendListItem::animationCallback));
  m_animation.showFriendAnimation(m_project, m_brandContainer, done, status, m_shakeCallName, delay);
}

void FriendListItem::shakeCallback() {
  RootScene* root = RootScene::shareRootScene();
  SystemManager* sys = SystemManager::getSystemInstance();
  if (!root || !sys) return;
  ZCFiniteTimeAction* shake = fightresult::combinerAction(m_project, kShakeCombiner);
  if (!shake) return;
  sys->setBackColor(kFriendRowBlack);
  root->runAction(ZCSequence::create(
      shake, ZCCallFunc::create(this, callfunc_selector(FriendListItem::viberateEndCallback)), nullptr));
}

void FriendListItem::viberateEndCallback() {
  if (SystemManager* sys = SystemManager::getSystemInstance()) sys->setBackColor(0);
}

void FriendListItem::animationCallback() {
  // The status travels by value: nothing is left behind when the row stops early.
  if (m_template) updateFightBrand(m_pendingStatus);
}

void FriendListItem::clearListItemAction() {
  if (m_shakeCallName.empty() || !m_shakeHolder) return;
  // The stamp that fires the shake call stops with it (a row bound again
  // shows its brand at once).
  m_animation.detach();
  if (CallFuncManager* calls = CallFuncManager::sharedInstance())
    calls->removeScudCallFunc(m_shakeCallName.c_str(), m_shakeHolder);
}

void FriendListItem::clear() {
  removeAndDelete(this, m_icon);
  removeAndDelete(this, m_name);
  removeAndDelete(this, m_powerLabel);
  removeAndDelete(this, m_power);
  removeAndDelete(this, m_assist);
  removeAndDelete(this, m_challenge);
  removeAndDelete(this, m_back);
  removeAndDelete(this, m_lumoMark);
  if (m_brandContainer) {
    m_brandContainer->remvoveAllActions();
    removeAndDelete(m_brandContainer, m_brand);
  }
}

bool FriendListItem::challengeItemActionCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_controller)
    m_controller->requestFightWithFriend(m_info.sName, m_info.iUin, FriendControler::kFriendFightType);
  return true;
}

bool FriendListItem::setFriendAssitActionCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_controller) m_controller->sendGarrisonFriendCityReq(m_info.iUin);
  return true;
}

bool FriendListItem::checkGroupItemActionCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_controller) m_controller->requestFriendGroupInfo(m_info.iUin);
  return true;
}

}  // namespace zelframe
