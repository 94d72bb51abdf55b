#include "client/Scene/TerritoryScene/CloudAnimation.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const char* const kCloudPackage = "Territory.pakx";
const int kCloudSprite = 147;
}  // namespace

CloudAnimation::CloudAnimation() {
  setProject(m_kit.loadPackage(kCloudPackage));
  setFocusable(false);
  if (SystemManager* root = SystemManager::getSystemInstance()) setSize(root->getWidth(), root->getHeight());
  m_cloud = copyPackageSprite(getProject(), kCloudSprite);
  if (m_cloud) {
    m_cloud->setFocusable(false);
    if (CAction* a = dynamic_cast<CAction*>(m_cloud->GetAction(0))) a->resetAction();
    append(m_cloud);
    addToRecycleList(m_cloud);
  }
  m_kit.schedule(this, &CloudAnimation::callBackCloudOpen, 0, 0, kOpenSeconds);
  m_kit.schedule(this, &CloudAnimation::callBackHide, 0, 0, kHideSeconds);
}

CloudAnimation::~CloudAnimation() { removeAll(); }

void CloudAnimation::setOpenCallBack(Component* target, Callback callback) {
  m_openTarget = target;
  m_open = callback;
}

void CloudAnimation::setCloseCallBack(Component* target, Callback callback) {
  m_closeTarget = target;
  m_close = callback;
}

void CloudAnimation::cancel() {
  m_kit.unschedule(this, &CloudAnimation::callBackCloudOpen);
  m_kit.unschedule(this, &CloudAnimation::callBackHide);
  m_openTarget = m_closeTarget = nullptr;
  m_open = m_close = nullptr;
  dispose();
}

void CloudAnimation::callBackCloudOpen(float) {
  if (m_openTarget && m_open) (m_openTarget->*m_open)();
}

void CloudAnimation::callBackHide(float) {
  Component* target = m_closeTarget;
  Callback close = m_close;
  dispose();
  if (target && close) (target->*close)();
}

}  // namespace zelframe
