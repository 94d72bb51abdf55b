#include "lumo-openapi/OVUiKit.h"

#include "lumo-openapi/OVWebViewKit.h"

namespace lumo {

OVUiKit::OVUiKit(const std::string& appId) : appId_(appId) {}

OVUiKit::~OVUiKit() = default;

bool OVUiKit::popWebViewWnd(const std::string& url, const std::string& webTitle,
                            OVWebViewKitDelegate* delegate) {
  if (webViewKit_) {
    webViewKit_->openWithUrl(url, webTitle, delegate);
  } else {
    webViewKit_ = std::make_unique<OVWebViewKit>(url, webTitle, delegate);
    webViewKit_->open();
  }
  return true;
}

bool OVUiKit::setViewControllerData(const fnd::Dictionary* data) {
  if (!data) return false;
  if (windowRoot_ && windowRoot_->setViewControllerData(*data)) return true;
  return headImageViewController_ && headImageViewController_->setViewControllerData(*data);
}

bool OVUiKit::setViewControllerResponse(const APIResponse* response) {
  if (!response) return false;
  if (windowRoot_ && windowRoot_->setViewControllerResponse(response)) return true;
  return headImageViewController_ && headImageViewController_->setViewControllerResponse(response);
}

void OVUiKit::doClose() { headImageViewController_ = nullptr; }

}  // namespace lumo
