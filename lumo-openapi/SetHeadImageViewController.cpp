#include "lumo-openapi/SetHeadImageViewController.h"

#include <algorithm>
#include <cmath>

#include "compat/foundation/Application.h"
#include "compat/foundation/Date.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/Notification.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/Reachability.h"
#include "compat/uikit/UIImage.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/OvApiTool.h"
#include "lumo-openapi/UINotifyView.h"

namespace lumo {

namespace {

const double kPictureLimit = 4194304;  // 2048 x 2048
const double kPictureSide = 2048;
const double kDisplayShortSide = 320;  // fixed, not the screen width
const double kCropSide = 318;
const double kUploadSide = 640;
const double kToolbarHeight = 55;
const double kIndicatorY = 240;
const char* const kNetworkTrouble = "网络有问题，检查一下网络再重试:)";

double nowSeconds() { return fnd::NSDate::date().timeIntervalSince1970(); }

std::shared_ptr<UIImage> bundleImage(const std::string& name) {
  std::string bundle = fnd::NSBundle::mainBundle()->pathForResource("OrvexOpenApi_IOS_Bundle", "bundle");
  if (bundle.empty()) return nullptr;
  return UIImage::imageWithContentsOfFile(bundle + "/" + name + ".png");
}

// One character of UTF-8 text: its length in bytes and its code point.
size_t utf8Char(const std::string& s, size_t i, unsigned& code) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  len = std::min(len, s.size() - i);
  code = len == 1 ? c : (c & (0x7F >> len));
  for (size_t k = 1; k < len; ++k) code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return len;
}

}  // namespace

SetHeadImageViewController::SetHeadImageViewController(const CGSize& viewSize) : viewSize_(viewSize) {}

SetHeadImageViewController::~SetHeadImageViewController() {
  if (timer_) timer_->invalidate();
  if (notify_) notify_->stop();
  fnd::NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void SetHeadImageViewController::report(const char* action, std::optional<double> seconds) const {
  if (seconds)
    OVDataReport::reportDataWithTime(0, fnd::Value(action), appId_, *seconds);
  else
    OVDataReport::reportData(0, fnd::Value(action), appId_);
}

void SetHeadImageViewController::viewDidLoad() {
  const double w = viewSize_.width, h = viewSize_.height;
  const UIColor translucent{0, 0, 0, 0.6};
  view_ = std::make_shared<UIView>(CGRectMake(0, 0, w, h));
  lastControllerStatusBarHidden_ = statusBarHidden_;
  statusBarHidden_ = true;
  seq_ = -1;
  isSetUserPic_ = false;
  enterTime_ = nowSeconds();
  scrollView_ = std::make_shared<UIView>(CGRectMake(0, 0, w, h));
  scrollView_->setBackgroundColor(UIColor{0, 0, 0, 1});
  headImage_ = std::make_shared<UIView>(CGRectMake(0, 0, w, h));
  scrollView_->addSubview(headImage_);
  view_->addSubview(scrollView_);
  band_ = (h - w) / 2;
  resetImage();
  topView_ = std::make_shared<UIView>(CGRectMake(0, 0, w, band_));
  bottomView_ = std::make_shared<UIView>(CGRectMake(0, w + band_, w, band_));
  topView_->setBackgroundColor(translucent);
  bottomView_->setBackgroundColor(translucent);
  view_->addSubview(topView_);
  view_->addSubview(bottomView_);
  destRectView_ = std::make_shared<DestRectView>(CGRectMake(0, band_, w, w));
  destRectView_->setUserInteractionEnabled(false);
  view_->addSubview(destRectView_);
  toolbar_ = std::make_shared<UIView>(CGRectMake(0, band_ - kToolbarHeight, w, kToolbarHeight));
  bottomView_->addSubview(toolbar_);
  nickLabel_ = std::make_shared<UIView>(CGRectMake(0, 25, w, band_ / 2));
  lumoImage_ = std::make_shared<UIView>(CGRectMake(30, 20, 18, 20));
  topView_->addSubview(nickLabel_);
  topView_->addSubview(lumoImage_);
  fnd::NSNotificationCenter::defaultCenter()->addObserver(
      this, fnd::UIApplicationDidBecomeActiveNotification, nullptr,
      [this](const fnd::NSNotification&) { onClickApp(); });
  busy_ = true;  // until the picture arrives
}

void SetHeadImageViewController::viewWillDisappear() { statusBarHidden_ = lastControllerStatusBarHidden_; }

void SetHeadImageViewController::viewDidUnload() {
  fnd::NSNotificationCenter::defaultCenter()->removeObserver(this);
  isSetUserPic_ = false;
}

std::shared_ptr<UIImage> SetHeadImageViewController::imageWithImage(const std::shared_ptr<UIImage>& image,
                                                                    const CGSize& size) {
  if (!image) return nullptr;
  int w = static_cast<int>(std::lround(size.width * image->scale()));
  int h = static_cast<int>(std::lround(size.height * image->scale()));
  return image->drawnInCanvas(w, h, CGRectMake(0, 0, w, h));
}

std::shared_ptr<UIImage> SetHeadImageViewController::getSubImage(const std::shared_ptr<UIImage>& image,
                                                                 const CGRect& rect) {
  if (!image) return nullptr;
  double s = image->scale();
  int w = static_cast<int>(std::floor(rect.size.width * s));
  int h = static_cast<int>(std::floor(rect.size.height * s));
  return image->drawnInCanvas(
      w, h, CGRectMake(-rect.origin.x * s, -rect.origin.y * s, image->pixelWidth(), image->pixelHeight()));
}

void SetHeadImageViewController::setImage(const std::shared_ptr<UIImage>& image) {
  std::shared_ptr<UIImage> picture = image;
  if (picture) {
    CGSize size = picture->size();
    if (size.width * size.height > kPictureLimit) {
      double longer = std::max(size.width, size.height);
      CGSize scaled{size.width * kPictureSide / longer, size.height * kPictureSide / longer};
      if (auto drawn = imageWithImage(picture, scaled)) picture = drawn;
    }
  }
  image_ = picture;
  resetImage();
  busy_ = false;
}

CGSize SetHeadImageViewController::ajustDisplaySize(const CGSize& size) {
  if (size.width <= 0 || size.height <= 0) return CGSize{0, 0};
  if (size.width > size.height)
    return CGSize{size.width * kDisplayShortSide / size.height, kDisplayShortSide};
  return CGSize{kDisplayShortSide, size.height * kDisplayShortSide / size.width};
}

void SetHeadImageViewController::resetImage() {
  if (!image_ || !headImage_) return;
  CGSize size = image_->size();
  CGSize display = ajustDisplaySize(size);
  if (display.width <= 0) return;
  headImage_->setFrame(CGRectMake(0, 0, display.width, display.height));
  contentSize_ = display;
  contentInset_ = UIEdgeInsets{band_, 0, band_ + 1, 1};
  minimumZoomScale_ = zoomScale_ = display.width / size.width;
  maximumZoomScale_ = minimumZoomScale_ > 0.5 ? minimumZoomScale_ * 2 : 1;
  contentOffset_ =
      CGPoint{(display.width - kDisplayShortSide) / 2, (display.height - kDisplayShortSide) / 2 - band_};
}

std::optional<std::string> SetHeadImageViewController::stringByOVOSDKTruncateWithDotAtLimit(
    int limit, const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string& s = *text;
  int left = limit;
  size_t index = 0;
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++index) {
    unsigned code = 0;
    size_t len = utf8Char(s, i, code);
    int count = code < 256 ? 1 : 2;
    if (count > left) {
      // The first index - 1 characters and the dots.
      size_t keep = index == 0 ? 0 : starts[index - 1];
      return s.substr(0, keep) + "…";
    }
    left -= count;
    starts.push_back(i);
    i += len;
  }
  return s;
}

void SetHeadImageViewController::setNick(const std::optional<std::string>& nick) {
  if (!nick) {
    nick_.reset();
    return;
  }
  nick_ = stringByOVOSDKTruncateWithDotAtLimit(24, nick);
  if (!nickLabel_ || !lumoImage_) return;
  CGSize t = ovTextSize(*nick_, 18, nickLabel_->frame().size.height);
  CGRect icon = lumoImage_->frame();
  icon.origin = CGPoint{(viewSize_.width - t.width - icon.size.width) / 2, 25};
  lumoImage_->setFrame(icon);
  nickLabel_->setFrame(CGRectMake(icon.origin.x + icon.size.width + 3.5, 25, t.width, t.height));
}

void SetHeadImageViewController::cancelBtnClick() {
  clickTime_ = nowSeconds();
  report("10656", clickTime_ - enterTime_);
  if (delegate_) delegate_->didCancelled(seq_);
}

void SetHeadImageViewController::selectBtnClick() {
  selectEnabled_ = false;
  clickTime_ = nowSeconds();
  if (selectTitle_ == retryTitle())
    report("10657");
  else
    report("10655", clickTime_ - enterTime_);
  if (timer_) timer_->invalidate();
  timer_ = fnd::NSTimer::scheduledTimerWithTimeInterval(0.01, false, [this](fnd::NSTimer*) { onTimer(); });
}

bool SetHeadImageViewController::networkAvailable() const {
  auto probe = fnd::NetworkReachability::withName(portalHost());
  uint32_t flags = 0;
  return probe && probe->getFlags(flags) && (flags & fnd::kReachabilityReachable);
}

std::shared_ptr<UIImage> SetHeadImageViewController::croppedSquare() const {
  if (!image_ || zoomScale_ <= 0) return nullptr;
  double side = kCropSide / zoomScale_;
  CGRect square = CGRectMake((contentOffset_.x + 1) / zoomScale_, (contentOffset_.y + band_ + 1) / zoomScale_,
                             side, side);
  std::shared_ptr<UIImage> cut = getSubImage(image_, square);
  if (cut && side > kUploadSide) cut = imageWithImage(cut, CGSize{kUploadSide, kUploadSide});
  return cut;
}

void SetHeadImageViewController::failedNotice(const char* text) {
  isCancelled_ = false;
  selectTitle_ = retryTitle();
  showNotify("error", text);
}

void SetHeadImageViewController::onTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  isSetUserPic_ = true;
  if (!networkAvailable()) {
    selectEnabled_ = true;
    isCancelled_ = false;
    isSetUserPic_ = false;
    removeNotifyView();
    failedNotice(kNetworkTrouble);
    return;
  }
  if (fileName_.empty()) fileName_ = "lumoPic";
  std::optional<int> answer;
  if (delegate_) answer = delegate_->didFinishedSetUserLocalPic(this, croppedSquare(), fileName_);
  if (answer) seq_ = *answer;
  if (answer && *answer == -1 && image_) {
    // The middle of the picture instead.
    CGSize size = image_->size();
    double side = std::floor(std::min(size.width, size.height) / 2);
    auto middle = getSubImage(image_, CGRectMake(size.width / 4, size.height / 4, side, side));
    if (middle && side > kUploadSide) middle = imageWithImage(middle, CGSize{kUploadSide, kUploadSide});
    answer = delegate_->didFinishedSetUserLocalPic(this, middle, fileName_);
    if (answer) seq_ = *answer;
    if (answer && *answer == -1) {
      selectEnabled_ = true;
      return;
    }
  }
  busy_ = true;
}

void SetHeadImageViewController::setUserHeadPicResponse(const APIResponse* response) {
  selectEnabled_ = true;
  seq_ = -1;
  isSetUserPic_ = false;
  isCancelled_ = true;
  busy_ = false;
  if (!response) return;
  if (notify_) {
    // Replaced by the answer's notice; the screen is not closed for it.
    bool keep = isCancelled_;
    isCancelled_ = false;
    removeNotifyView();
    isCancelled_ = keep;
  }
  if (response->retCode != 0 || !response->jsonResponse.isDictionary()) {
    report("10660");
    failedNotice(kNetworkTrouble);
    return;
  }
  fnd::Value ret = response->jsonResponse["ret"];
  if (!ret.isNumber()) {
    showNotify("", "");
  } else if (ret.intValue() == 0) {
    report("10658");
    showNotify("success", "设置成功");
  } else {
    report("10660");
    failedNotice("设置出错了，请重新登录再尝试下呢:)");
  }
}

void SetHeadImageViewController::showNotify(const std::string& imageName, const std::string& text) {
  std::shared_ptr<UIImage> icon = imageName.empty() ? nullptr : bundleImage(imageName);
  notifyImageName_ = imageName;
  if (notify_) {
    notify_->setImage(icon);
    notify_->setText(text);
  } else {
    notify_ = UINotifyView::notifyViewWithImage(icon, text);
    if (view_) notify_->setCenter(view_->center());
  }
  if (notify_->isAnimating()) return;
  if (view_) view_->addSubview(notify_);
  notify_->presentWithDuration(1.0, 0.5, view_.get(), nullptr);
  if (timer_) timer_->invalidate();
  timer_ = fnd::NSTimer::scheduledTimerWithTimeInterval(1.1, false,
                                                        [this](fnd::NSTimer*) { onTimerNotifyView(); });
}

void SetHeadImageViewController::onTimerNotifyView() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  removeNotifyView();
}

void SetHeadImageViewController::removeNotifyView() {
  if (notify_) {
    notify_->stop();
    notify_->removeFromSuperview();
    notify_.reset();
    notifyImageName_.clear();
  }
  if (isCancelled_ && delegate_) delegate_->didCancelled(seq_);
}

void SetHeadImageViewController::onClickApp() {
  if (isSetUserPic_) {
    busy_ = false;
    selectBtnClick();
  } else if (notify_ && notify_->isAnimating()) {
    notify_->presentWithDuration(1.0, 0.5, view_.get(), [this] { removeNotifyView(); });
  }
}

void SetHeadImageViewController::scrollViewWillBeginDragging() { report("10654"); }

bool SetHeadImageViewController::setViewControllerData(const fnd::Dictionary& data) {
  const fnd::Value* nick = data.find(fnd::Value("nick"));
  if (!nick || !nick->isString() || nick->stringValue().empty()) return false;
  setNick(nick->stringValue());
  return true;
}

bool SetHeadImageViewController::setViewControllerResponse(const APIResponse* response) {
  if (!response) return false;
  setUserHeadPicResponse(response);
  return true;
}

}  // namespace lumo
