// The SDK's manager of its own screens: the head-image crop screen in a
// window of its own (or handed out to embed), the SDK web window for pages
// such as the story, and the answers forwarded to the screen on top. Main
// thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"
#include "compat/uikit/UIWindow.h"
#include "lumo-openapi/APIResponse.h"

class UIImage;
class UIView;

namespace fnd {
class NSTimer;
}

namespace lumo {

class OVWebViewKit;
class OVWebViewKitDelegate;
class SetHeadImageDelegate;
class SetHeadImageViewController;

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

  // Opens the crop screen in a window of its own; NO without an image or
  // while the window is open. The picture and nick reach it 0.01 s later.
  bool popSetHeadImageViewWnd(SetHeadImageDelegate* delegate, const std::shared_ptr<UIImage>& image,
                              const std::string& fileName, const std::optional<std::string>& userNick);
  // A crop screen for the caller to show (null without an image); the
  // picture and nick reach it 0.1 s later.
  SetHeadImageViewController* getHeadImageViewController(SetHeadImageDelegate* delegate,
                                                         const std::shared_ptr<UIImage>& image,
                                                         const std::string& fileName,
                                                         const std::optional<std::string>& userNick);
  void onTimerSetPic();
  void closeWindow();
  // Opens `url` in the SDK web window (reused when there is one). YES.
  bool popWebViewWnd(const std::string& url, const std::string& webTitle, OVWebViewKitDelegate* delegate);
  // To the window's root screen, else to the embedded one; NO when neither takes it.
  bool setViewControllerData(const fnd::Dictionary* data);
  bool setViewControllerResponse(const APIResponse* response);
  void doClose();

  const std::string& appId() const { return appId_; }
  OVWebViewKit* webViewKit() const { return webViewKit_.get(); }
  UIWindow* window() const { return window_.get(); }
  // The game's windows out of the screen and back, at once.
  void MoveOtherWindowOutOfFrame();
  void MoveOhterWindowIntoFrame();
  // The root screen of the kit's own window, and the one handed out to embed.
  SetHeadImageViewController* windowRoot() const { return windowRoot_.get(); }
  SetHeadImageViewController* headImageViewController() const { return headImageViewController_.get(); }

 private:
  std::shared_ptr<SetHeadImageViewController> makeController(SetHeadImageDelegate* delegate,
                                                             const std::string& fileName,
                                                             const std::optional<std::string>& userNick);
  std::vector<UIWindow*> windowsLeftAlone() const;
  void startTimer(double seconds, const std::shared_ptr<UIImage>& image,
                  const std::optional<std::string>& nick);

  std::string appId_;
  std::shared_ptr<UIWindow> window_;
  // Not owned; only used while still among the application's windows.
  UIWindow* keywindow_ = nullptr;
  std::vector<UIWindow*> windowsArray_;
  std::shared_ptr<SetHeadImageViewController> windowRoot_, headImageViewController_;
  std::shared_ptr<fnd::NSTimer> timer_;
  std::shared_ptr<UIImage> pendingImage_;
  std::optional<std::string> pendingNick_;
  std::unique_ptr<OVWebViewKit> webViewKit_;
};

}  // namespace lumo
