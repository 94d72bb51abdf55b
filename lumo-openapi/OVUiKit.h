// The SDK's manager of its own screens: the SDK web window for pages such
// as the story, and the answers forwarded to the screen on top. Main thread
// only.
#pragma once
#include <memory>
#include <string>

#include "compat/foundation/Value.h"
#include "lumo-openapi/APIResponse.h"

namespace lumo {

class OVWebViewKit;
class OVWebViewKitDelegate;

// What a screen of the kit may take; both optional (NO: not taken).
class OVUiViewControllerPro {
 public:
  virtual ~OVUiViewControllerPro() = default;
  virtual bool setViewControllerData(const fnd::Dictionary&) { return false; }
  virtual bool setViewControllerResponse(const APIResponse*) { return false; }
};

class OVUiKit {
 public:
  explicit OVUiKit(const std::string& appId);  // initWithAppId:
  ~OVUiKit();
  OVUiKit(const OVUiKit&) = delete;
  OVUiKit& operator=(const OVUiKit&) = delete;

  // Opens `url` in the SDK web window (reused when there is one). YES.
  bool popWebViewWnd(const std::string& url, const std::string& webTitle, OVWebViewKitDelegate* delegate);
  // To the window's root screen, else to the embedded one; NO when neither takes it.
  bool setViewControllerData(const fnd::Dictionary* data);
  bool setViewControllerResponse(const APIResponse* response);
  void doClose();

  const std::string& appId() const { return appId_; }
  OVWebViewKit* webViewKit() const { return webViewKit_.get(); }
  // The root screen of the kit's own window, and the one handed out to embed.
  OVUiViewControllerPro* windowRoot() const { return windowRoot_; }
  OVUiViewControllerPro* headImageViewController() const { return headImageViewController_; }

 protected:
  OVUiViewControllerPro* windowRoot_ = nullptr;
  OVUiViewControllerPro* headImageViewController_ = nullptr;

 private:
  std::string appId_;
  std::unique_ptr<OVWebViewKit> webViewKit_;
};

}  // namespace lumo
