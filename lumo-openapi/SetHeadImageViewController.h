// The head-image crop screen: the picture pans and zooms under a white
// square, "选取" cuts the square and hands it to the delegate for the
// upload, and the server's answer shows in a short notice. Headless: the
// scroll view is its zoom, offset, inset and content size. Main thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "compat/foundation/Value.h"
#include "compat/uikit/UIView.h"
#include "lumo-openapi/APIResponse.h"
#include "lumo-openapi/OVUiKit.h"

class UIImage;

namespace fnd {
class NSTimer;
}

namespace lumo {

class SetHeadImageViewController;
class UINotifyView;

// setHeadImageDelegate; both optional.
class SetHeadImageDelegate {
 public:
  virtual ~SetHeadImageDelegate() = default;
  // The upload's sequence number, -1 when it cannot start (none: not answered).
  virtual std::optional<int> didFinishedSetUserLocalPic(SetHeadImageViewController*,
                                                        const std::shared_ptr<UIImage>& /*image*/,
                                                        const std::string& /*fileName*/) {
    return std::nullopt;
  }
  virtual bool didCancelled(int /*seq*/) { return false; }
};

// The white square frame (1-point white stroke along its bounds).
class DestRectView : public UIView {
 public:
  using UIView::UIView;
  static UIColor strokeColor() { return UIColor{1, 1, 1, 1}; }
  static double strokeWidth() { return 1; }
};

class SetHeadImageViewController : public OVUiViewControllerPro {
 public:
  // The screen's view size in points (the main screen's bounds).
  explicit SetHeadImageViewController(const CGSize& viewSize);
  ~SetHeadImageViewController() override;
  SetHeadImageViewController(const SetHeadImageViewController&) = delete;
  SetHeadImageViewController& operator=(const SetHeadImageViewController&) = delete;

  void viewDidLoad();
  void viewWillDisappear();
  void viewDidUnload();
  void setImage(const std::shared_ptr<UIImage>& image);
  void setNick(const std::optional<std::string>& nick);
  void resetImage();
  static CGSize ajustDisplaySize(const CGSize& size);
  // A new image of `size` (points) with the whole image drawn into it.
  static std::shared_ptr<UIImage> imageWithImage(const std::shared_ptr<UIImage>& image, const CGSize& size);
  // The part of the image in `rect` (the image's own points).
  static std::shared_ptr<UIImage> getSubImage(const std::shared_ptr<UIImage>& image, const CGRect& rect);
  // Characters below 256 count 1, others 2; what does not fit in `limit`
  // ends in "…".
  static std::optional<std::string> stringByOVOSDKTruncateWithDotAtLimit(
      int limit, const std::optional<std::string>& text);
  // The square under the frame at the present zoom and offset, at most 640 a side.
  std::shared_ptr<UIImage> croppedSquare() const;

  void cancelBtnClick();
  void selectBtnClick();
  void onTimer();
  void setUserHeadPicResponse(const APIResponse* response);
  void showNotify(const std::string& imageName, const std::string& text);
  void removeNotifyView();
  void onTimerNotifyView();
  void onClickApp();
  void didReceiveMemoryWarning() { cancelBtnClick(); }
  void scrollViewWillBeginDragging();
  bool setViewControllerData(const fnd::Dictionary& data) override;
  bool setViewControllerResponse(const APIResponse* response) override;
  // Portrait only.
  static bool shouldAutorotate() { return false; }

  void setDelegate(SetHeadImageDelegate* d) { delegate_ = d; }  // not owned
  void setFileName(const std::string& f) { fileName_ = f; }
  void setAppId(const std::string& a) { appId_ = a; }
  // The scroll view's state, as a user's pan and pinch leave it.
  void setZoomScale(double z) { zoomScale_ = z; }
  void setContentOffset(const CGPoint& p) { contentOffset_ = p; }

  UIView* view() const { return view_.get(); }
  const std::shared_ptr<UIImage>& image() const { return image_; }
  const std::optional<std::string>& nick() const { return nick_; }
  const std::string& fileName() const { return fileName_; }
  double bandHeight() const { return band_; }
  double zoomScale() const { return zoomScale_; }
  double minimumZoomScale() const { return minimumZoomScale_; }
  double maximumZoomScale() const { return maximumZoomScale_; }
  const CGPoint& contentOffset() const { return contentOffset_; }
  const CGSize& contentSize() const { return contentSize_; }
  const UIEdgeInsets& contentInset() const { return contentInset_; }
  const UIView* destRectView() const { return destRectView_.get(); }
  const UIView* topView() const { return topView_.get(); }
  const UIView* bottomView() const { return bottomView_.get(); }
  const UIView* toolbar() const { return toolbar_.get(); }
  const UIView* nickLabel() const { return nickLabel_.get(); }
  const UIView* lumoImage() const { return lumoImage_.get(); }
  const std::string& selectTitle() const { return selectTitle_; }
  bool selectEnabled() const { return selectEnabled_; }
  bool busy() const { return busy_; }
  int seq() const { return seq_; }
  bool isSetUserPic() const { return isSetUserPic_; }
  bool isCancelled() const { return isCancelled_; }
  UINotifyView* notify() const { return notify_.get(); }
  // The icon name of the notice on screen ("error", "success", "" for none).
  const std::string& notifyImageName() const { return notifyImageName_; }
  bool statusBarHidden() const { return statusBarHidden_; }
  static const char* cancelTitle() { return "取消"; }
  static const char* chooseTitle() { return "选取"; }
  static const char* retryTitle() { return "重试"; }
  static const char* captionText() { return "移动和缩放"; }

 private:
  void report(const char* action, std::optional<double> seconds = std::nullopt) const;
  void startBusy();
  bool networkAvailable() const;
  void failedNotice(const char* text);

  CGSize viewSize_;
  std::shared_ptr<UIView> view_, scrollView_, headImage_, lumoImage_, destRectView_, topView_, bottomView_,
      toolbar_, nickLabel_;
  std::shared_ptr<UIImage> image_;
  std::shared_ptr<UINotifyView> notify_;
  std::string notifyImageName_;
  bool isCancelled_ = false, isSetUserPic_ = false, lastControllerStatusBarHidden_ = false;
  bool statusBarHidden_ = false;
  int seq_ = -1;
  double enterTime_ = 0, clickTime_ = 0;
  std::optional<std::string> nick_;
  SetHeadImageDelegate* delegate_ = nullptr;
  bool busy_ = false;
  std::string fileName_, appId_;
  std::shared_ptr<fnd::NSTimer> timer_;
  std::string selectTitle_ = chooseTitle();
  bool selectEnabled_ = true;
  double band_ = 0;
  double zoomScale_ = 1, minimumZoomScale_ = 1, maximumZoomScale_ = 1;
  CGPoint contentOffset_{0, 0};
  CGSize contentSize_{0, 0};
  UIEdgeInsets contentInset_;
};

}  // namespace lumo
