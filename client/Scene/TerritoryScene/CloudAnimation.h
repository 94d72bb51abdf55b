// The full-screen cloud transition into or out of an enemy territory: its
// open callback runs under the clouds, the close callback once they went.
#pragma once
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;

class CloudAnimation : public StudioDialog {
 public:
  typedef void (Component::*Callback)();
  static constexpr float kOpenSeconds = 0.8f;
  static constexpr float kHideSeconds = 2.25f;

  CloudAnimation();
  ~CloudAnimation() override;

  void setOpenCallBack(Component* target, Callback callback);
  void setCloseCallBack(Component* target, Callback callback);
  void callBackCloudOpen(float dt);
  void callBackHide(float dt);
  // Taken down before its time (the screen below goes): no callback runs.
  void cancel();
  CSprite* getCloud() const { return m_cloud; }

 private:
  ScreenKit m_kit;
  CSprite* m_cloud = nullptr;
  Component* m_openTarget = nullptr;
  Callback m_open = nullptr;
  Component* m_closeTarget = nullptr;
  Callback m_close = nullptr;
};

}  // namespace zelframe
