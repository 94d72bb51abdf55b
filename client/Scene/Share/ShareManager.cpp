#include "client/Scene/Share/ShareManager.h"

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Share/IShareListener.h"
#include "client/Scene/Share/TLShare.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

const char* const kActionsPackage = "Actions.pakx";
const char* const kPressSound = "Effect/press.ogg";
const char* const kShareSound = "Effect/fenxiang.ogg";
const float kFailedToastSeconds = 1.0f;

void playEffect(const char* sound) {
  if (Setting::sharedInstance()->getCanPlayEffectSound()) SoundEngine::sharedInstance()->playEffect(sound);
}

}  // namespace

IShareListener* ShareManager::shareListener = nullptr;

const char* ShareManager::snapFailedText() { return "截图失败!"; }

ShareManager::ShareManager() : m_held(kActionsPackage), m_project(m_held.project()) {}

ShareManager::~ShareManager() {
  if (!m_owner || shareListener == m_owner) shareListener = nullptr;
  m_project = nullptr;
}

void ShareManager::setShareListener(IShareListener* listener) { shareListener = listener; }

IShareListener* ShareManager::getShareListener() { return shareListener; }

void ShareManager::registerSpriteItemAction(Component* button) {
  if (!button) return;
  if (shareListener) m_owner = shareListener;
  button->registerItemActionCallback(
      this, static_cast<SEL_ComponentAction>(&ShareManager::callBackShareSpriteItemAction));
}

bool ShareManager::callBackShareSpriteItemAction(ZelNode*, ZelNode*) {
  playEffect(kPressSound);
  if (m_owner) shareListener = m_owner;
  if (!m_project || !shareListener) return true;
  m_owner = shareListener;
  ZCFiniteTimeAction* append =
      ZCCallFunc::create(this, callfunc_selector(ShareManager::callBackAppendWindow));
  ZCFiniteTimeAction* end = ZCCallFunc::create(this, callfunc_selector(ShareManager::callBackAnimationEnd));
  CCombiner* combiner = dynamic_cast<CCombiner*>(m_project->GetObject(kSnapCombiner, ATYPE_COMBINER));
  ZCFiniteTimeAction* snap = combiner ? zcKeepAs<ZCFiniteTimeAction>(combiner->getZCAction()) : nullptr;
  if (!snap) {
    // Without the flash the share still runs: window, capture, send.
    static bool told = false;
    if (!told) log("share", "%s has no snap animation (combiner %d)", kActionsPackage, kSnapCombiner);
    told = true;
  }
  ZCSequence* flow =
      snap ? ZCSequence::create(append, snap, end, nullptr) : ZCSequence::create(append, end, nullptr);
  shareListener->runSnapAnimation(flow);
  return true;
}

void ShareManager::callBackAppendWindow() {
  if (shareListener) shareListener->appendShareWindow();
  playEffect(kShareSound);
}

void ShareManager::callBackAnimationEnd() {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  if (!sys) {
    std::vector<char> none;
    callBackSnapScreen(none, kSnapTag);
    return;
  }
  sys->startSystemSnapScreen(&ShareManager::callBackSnapScreen, kSnapTag);
}

void ShareManager::callBackSnapScreen(std::vector<char>& jpeg, int) {
  if (shareListener) shareListener->removeShareWindow();
  if (jpeg.empty()) {
    log("share", "the screenshot failed or was blank: nothing shared");
    Toast::show(ZAduzev::G_CodeConverter::toGbk(snapFailedText()), kFailedToastSeconds, 0);
    return;
  }
  TLShare::shareSarn(jpeg);
}

}  // namespace zelframe
