#include "client/Scene/Share/IShareListener.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"

namespace zelframe {

IShareListener::~IShareListener() {
  if (snapNode) snapNode->remvoveAllActions();
  delete shareText;
  delete shareWindow;
  delete snapNode;
}

}  // namespace zelframe
