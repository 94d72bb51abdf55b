#include "ZEL_Application/main/linux/AppDelegate.h"

#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"
#include "compat/uikit/UIApplication.h"

namespace zelframe {

bool appDelegateOpenURL(const std::string& url, const std::string& sourceApplication) {
  (void)sourceApplication;
  return belvo::BVInterface::HandleOpenURL(url);
}

void installAppDelegate() { UIApplication::sharedApplication()->setOpenURLHandler(&appDelegateOpenURL); }

}  // namespace zelframe
