#include "lumo-openapi/OVUiKit.h"

#include <algorithm>

#include "compat/foundation/RunLoop.h"
#include "compat/foundation/UIDevice.h"
#include "compat/uikit/UIImage.h"
#include "compat/uikit/UIView.h"
#include "lumo-openapi/OVWebViewKit.h"
#include "lumo-openapi/OvApiTool.h"
#include "lumo-openapi/SetHeadImageViewController.h"

namespace lumo {

OVUiKit::OVUiKit(const std::string& appId) : appId_(appId) {}

OVUiKit::~OVUiKit() {
  if (timer_) timer_->invalidate();
}

std::shared_ptr<SetHeadImageViewController> OVUiKit::makeController(
    SetHeadImageDelegate* delegate, const std::string& fileName, const std::optional<std::string>& userNick) {
  auto controller = std::make_shared<SetHeadImageViewController>(fnd::UIScreen::mainScreen()->bounds().size);
  controller->setFileName(fileName.empty() ? "lumoPic" : fileName);
  if (userNick) controller->setNick(userNick);
  controller->setDelegate(delegate);
  controller->setAppId(appId_);
  controller->viewDidLoad();
  return controller;
}

void OVUiKit::startTimer(double seconds, const std::shared_ptr<UIImage>& image,
                         const std::optional<std::string>& nick) {
  if (timer_) timer_->invalidate();
  pendingImage_ = image;
  pendingNick_ = nick;
  timer_ = fnd::NSTimer::scheduledTimerWithTimeInterval(seconds, false,
                                                        [this](fnd::NSTimer*) { onTimerSetPic(); });
}

bool OVUiKit::popSetHeadImageViewWnd(SetHeadImageDelegate* delegate, const std::shared_ptr<UIImage>& image,
                                     const std::string& fileName,
                                     const std::optional<std::string>& userNick) {
  if (!image || window_) return false;
  keywindow_ = UIWindow::keyWindow();
  MoveOtherWindowOutOfFrame();
  window_ = std::make_shared<UIWindow>(fnd::UIScreen::mainScreen()->bounds());
  window_->setWindowLevel(UIWindow::UIWindowLevelNormal);
  window_->makeKeyAndVisible();
  windowRoot_ = makeController(delegate, fileName, userNick);
  window_->addSubview(std::shared_ptr<UIView>(windowRoot_, windowRoot_->view()));
  OVDataReport::reportData(0, fnd::Value("10653"), appId_);
  startTimer(0.01, image, userNick);
  return true;
}

SetHeadImageViewController* OVUiKit::getHeadImageViewController(SetHeadImageDelegate* delegate,
                                                                const std::shared_ptr<UIImage>& image,
                                                                const std::string& fileName,
                                                                const std::optional<std::string>& userNick) {
  if (!image) return nullptr;
  headImageViewController_ = makeController(delegate, fileName, userNick);
  OVDataReport::reportData(0, fnd::Value("10653"), appId_);
  startTimer(0.1, image, userNick);
  return headImageViewController_.get();
}

void OVUiKit::onTimerSetPic() {
  SetHeadImageViewController* controller = windowRoot_ ? windowRoot_.get() : headImageViewController_.get();
  if (controller) {
    if (pendingNick_) controller->setNick(pendingNick_);
    if (pendingImage_) controller->setImage(pendingImage_);
  }
  pendingImage_.reset();
  pendingNick_.reset();
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void OVUiKit::closeWindow() {
  if (!window_) return;
  if (windowRoot_) {
    OVDataReport::reportData(0, fnd::Value(windowRoot_->nick() ? "10659" : "10661"), appId_);
    windowRoot_->viewWillDisappear();
    if (windowRoot_->view()) windowRoot_->view()->removeFromSuperview();
    windowRoot_.reset();
  }
  window_->setHidden(true);
  window_.reset();
  if (UIWindow::isLiving(keywindow_)) keywindow_->makeKeyWindow();
  keywindow_ = nullptr;
  windowsArray_.clear();
  if (timer_) timer_->invalidate();
  timer_.reset();
}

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

void OVUiKit::MoveOtherWindowOutOfFrame() {
  for (UIWindow* w : OvApiTool::windowsOffScreen()) windowsArray_.push_back(w);
  OvApiTool::MoveAllWindowOutOfScreen(windowsLeftAlone(), false);
}

void OVUiKit::MoveOhterWindowIntoFrame() {
  OvApiTool::MoveAllWindowIntoScreen(windowsLeftAlone(), false);
  windowsArray_.clear();
}

std::vector<UIWindow*> OVUiKit::windowsLeftAlone() const {
  std::vector<UIWindow*> list;
  for (UIWindow* w : windowsArray_)
    if (UIWindow::isLiving(w)) list.push_back(w);
  if (window_) list.push_back(window_.get());
  return list;
}

void OVUiKit::doClose() {
  if (window_) MoveOhterWindowIntoFrame();
  closeWindow();
  headImageViewController_.reset();
}

}  // namespace lumo
