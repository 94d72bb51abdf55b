#include "client/Scene/Share/IShareListener.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

IShareListener::~IShareListener() {
  if (snapNode) snapNode->remvoveAllActions();
  delete shareText;
  delete shareWindow;
  delete snapNode;
}

void IShareListener::dropShareWindow(Component* screen) {
  if (shareWindow && shareText) shareWindow->remove(shareText);
  delete shareText;
  shareText = nullptr;
  removeAndDelete(screen, shareWindow);
  if (snapNode) snapNode->remvoveAllActions();
  removeAndDelete(screen, snapNode);
}

}  // namespace zelframe
