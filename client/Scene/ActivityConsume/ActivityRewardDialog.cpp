#include "client/Scene/ActivityConsume/ActivityRewardDialog.h"

#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

namespace {
const char* const kRewardNotReachedText = "未达到领取条件";
}  // namespace

ActivityRewardDialog::ActivityRewardDialog() = default;

ActivityRewardDialog::~ActivityRewardDialog() {
  if (m_gone) m_gone(this);
}

void ActivityRewardDialog::initDisplay(const std::vector<TShopParaDetail>& goods, int rewardId) {
  initDisplayOn(kRewardScene, goods, rewardId);
  if (!m_receive && (m_receive = screenkit::sceneSprite(this, kReceiveSprite)))
    m_receive->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&ActivityRewardDialog::onReceiveCallBack));
  setReceiveBtnEnable(m_enabled);
}

void ActivityRewardDialog::setReceiveBtnEnable(bool enable) {
  m_enabled = enable;
  if (!m_receive) return;
  m_receive->SetSubIndex(enable ? kEnabledFrame : kDisabledFrame);
  m_receive->setClickAni(enable);
}

void ActivityRewardDialog::setReceiveCallBack(ZelObject* target, SEL_ActivityReceive callback) {
  m_target = target;
  m_callback = callback;
}

bool ActivityRewardDialog::onReceiveCallBack(ZelNode*, ZelNode*) {
  screenkit::playPress();
  // Goods no record holds have no reward to take.
  if (!m_enabled || getItemId() == kNoReward) {
    screenkit::toast(kRewardNotReachedText);
    return true;
  }
  ZelObject* target = m_target;
  SEL_ActivityReceive callback = m_callback;
  const int rewardId = getItemId();
  close();
  if (target && callback) (target->*callback)(rewardId);
  return true;
}

void ActivityRewardDialog::forgetReceiver() {
  m_target = nullptr;
  m_callback = nullptr;
  close();
}

void ActivityRewardDialog::close() {
  if (m_closing) return;
  m_closing = true;
  dispose();
}

}  // namespace zelframe
