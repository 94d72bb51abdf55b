#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LumoFixture.h"
#include "compat/foundation/JSON.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/Reachability.h"
#include "compat/uikit/UIImage.h"
#include "lumo-openapi/OVUiKit.h"
#include "lumo-openapi/OvApiTool.h"
#include "lumo-openapi/OrvexOAuth.h"
#include "lumo-openapi/SetHeadImageViewController.h"
#include "lumo-openapi/UINotifyView.h"

namespace lumotest {
namespace {

using lumo::SetHeadImageViewController;

// A picture of one colour with another in the pixel at (x, y).
std::shared_ptr<UIImage> picture(int w, int h, int x = -1, int y = -1) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i + 2] = 255;
    px[i + 3] = 255;
  }
  if (x >= 0) {
    size_t at = (size_t(y) * w + x) * 4;
    px[at] = 255;
    px[at + 2] = 0;
  }
  return UIImage::imageWithPixels(w, h, std::move(px));
}

// Pixels that compress badly, so the PNG is large.
std::shared_ptr<UIImage> noise(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  uint32_t s = 12345;
  for (auto& b : px) {
    s = s * 1103515245u + 12345u;
    b = uint8_t(s >> 24);
  }
  return UIImage::imageWithPixels(w, h, std::move(px));
}

bool isRed(const UIImage& image, int x, int y) {
  const auto* px = image.rgba();
  if (!px) return false;
  size_t at = (size_t(y) * image.pixelWidth() + x) * 4;
  return (*px)[at] > 200 && (*px)[at + 2] < 50;
}

struct Chooser : lumo::SetHeadImageDelegate {
  std::vector<std::shared_ptr<UIImage>> images;
  std::vector<std::string> names;
  std::vector<int> answers{5};  // the seq of each upload, the last one repeats
  int cancelled = 0;
  std::optional<int> didFinishedSetUserLocalPic(SetHeadImageViewController*,
                                                const std::shared_ptr<UIImage>& image,
                                                const std::string& fileName) override {
    images.push_back(image);
    names.push_back(fileName);
    return answers[std::min(images.size(), answers.size()) - 1];
  }
  bool didCancelled(int) override {
    ++cancelled;
    return true;
  }
};

class HeadImageTest : public LumoTest {
 protected:
  void SetUp() override {
    LumoTest::SetUp();
    fnd::NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable);
  }
  std::unique_ptr<SetHeadImageViewController> screen(const std::shared_ptr<UIImage>& image) {
    auto s = std::make_unique<SetHeadImageViewController>(CGSize{320, 480});
    s->setDelegate(&chooser);
    s->viewDidLoad();
    s->setImage(image);
    return s;
  }
  Chooser chooser;
};

TEST_F(HeadImageTest, TheLayoutAndZoomFollowThePictureSize) {
  struct Case {
    int w, h;
    double shownW, shownH;  // the picture after setImage
    double displayW, displayH, zoom, maxZoom;
  };
  const std::vector<Case> cases = {
      {640, 480, 640, 480, 426.667, 320, 0.6667, 1.3333},
      {4000, 1000, 4000, 1000, 1280, 320, 0.32, 1},        // below the limit: unscaled
      {3000, 2000, 2048, 1365.33, 480, 320, 0.234375, 1},  // longer side to 2048
      {320, 320, 320, 320, 320, 320, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto s = screen(picture(c.w, c.h));
    ASSERT_NE(nullptr, s->image());
    EXPECT_NEAR(c.shownW, s->image()->size().width, 1);
    EXPECT_NEAR(c.shownH, s->image()->size().height, 1);
    // The scaled picture has whole pixels (1365, not 1365.33).
    EXPECT_NEAR(c.displayW, s->contentSize().width, 0.2);
    EXPECT_NEAR(c.displayH, s->contentSize().height, 0.2);
    EXPECT_NEAR(c.zoom, s->zoomScale(), 0.01);
    EXPECT_NEAR(c.zoom, s->minimumZoomScale(), 0.01);
    EXPECT_NEAR(c.maxZoom, s->maximumZoomScale(), 0.01);
    const double b = s->bandHeight();
    EXPECT_EQ(80, b);
    EXPECT_NEAR((c.displayW - 320) / 2, s->contentOffset().x, 0.1);
    EXPECT_NEAR((c.displayH - 320) / 2 - b, s->contentOffset().y, 0.1);
    EXPECT_EQ(b, s->contentInset().top);
    EXPECT_EQ(b + 1, s->contentInset().bottom);
    EXPECT_EQ(1, s->contentInset().right);
    EXPECT_FALSE(s->busy());
  }
  auto s = screen(picture(320, 320));
  EXPECT_EQ(80, s->destRectView()->frame().origin.y);
  EXPECT_EQ(320, s->destRectView()->frame().size.height);
  EXPECT_EQ(400, s->bottomView()->frame().origin.y);
  EXPECT_EQ(80 - 55, s->toolbar()->frame().origin.y);
}

TEST_F(HeadImageTest, TheCropTakesTheSquareUnderTheFrameAtMost640ASide) {
  // Zoom 1: the square starts one point inside the frame, 318 a side.
  auto s = screen(picture(320, 320, 1, 1));
  auto square = s->croppedSquare();
  ASSERT_NE(nullptr, square);
  EXPECT_EQ(318, square->pixelWidth());
  EXPECT_EQ(318, square->pixelHeight());
  EXPECT_TRUE(isRed(*square, 0, 0));
  EXPECT_FALSE(isRed(*square, 1, 1));

  // Zoom 0.25: a 1272 square from (4, 4), delivered as 640 x 640.
  s = screen(picture(1280, 1280, 4, 4));
  EXPECT_NEAR(0.25, s->zoomScale(), 1e-9);
  square = s->croppedSquare();
  ASSERT_NE(nullptr, square);
  EXPECT_EQ(640, square->pixelWidth());
  EXPECT_EQ(640, square->pixelHeight());

  // A pan moves the square: 40 points right at zoom 1 is 40 pixels.
  s = screen(picture(640, 320, 41, 1));
  s->setZoomScale(1);
  s->setContentOffset(CGPoint{40, -80});
  square = s->croppedSquare();
  ASSERT_NE(nullptr, square);
  EXPECT_TRUE(isRed(*square, 0, 0));
}

TEST_F(HeadImageTest, ChoosingUploadsTheSquareAndRetriesTheMiddleOnce) {
  auto s = screen(picture(320, 320));
  s->selectBtnClick();
  EXPECT_FALSE(s->selectEnabled());
  ASSERT_TRUE(pumpUntil([&] { return !chooser.images.empty(); }));
  EXPECT_EQ("lumoPic", chooser.names[0]);
  EXPECT_EQ(5, s->seq());
  EXPECT_TRUE(s->isSetUserPic());
  EXPECT_TRUE(s->busy());

  // An upload that cannot start: the middle of the picture, then the button again.
  Chooser refusing;
  refusing.answers = {-1};
  auto t = screen(picture(800, 600));
  t->setDelegate(&refusing);
  t->setFileName("me.png");
  t->selectBtnClick();
  ASSERT_TRUE(pumpUntil([&] { return refusing.images.size() == 2; }));
  ASSERT_NE(nullptr, refusing.images[1]);
  EXPECT_EQ(300, refusing.images[1]->pixelWidth());  // floor(min(800, 600) / 2)
  EXPECT_EQ("me.png", refusing.names[1]);
  EXPECT_TRUE(t->selectEnabled());

  // No network: nothing goes out, the button says retry.
  fnd::NetworkReachability::setFlagsForTesting(0);
  auto u = screen(picture(320, 320));
  Chooser offline;
  u->setDelegate(&offline);
  u->selectBtnClick();
  ASSERT_TRUE(pumpUntil([&] { return u->selectEnabled(); }));
  EXPECT_TRUE(offline.images.empty());
  EXPECT_EQ("重试", u->selectTitle());
  ASSERT_NE(nullptr, u->notify());
  EXPECT_EQ("网络有问题，检查一下网络再重试:)", u->notify()->text());
}

TEST_F(HeadImageTest, TheAnswerShowsItsNoticeAndOnlySuccessClosesTheScreen) {
  struct Case {
    int retCode;
    const char* json;
    const char* icon;
    const char* text;
    bool closes;
  };
  const std::vector<Case> cases = {
      {0, R"({"ret":0})", "success", "设置成功", true},
      {0, R"({"ret":100030})", "error", "设置出错了，请重新登录再尝试下呢:)", false},
      {1, nullptr, "error", "网络有问题，检查一下网络再重试:)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    chooser.cancelled = 0;
    auto s = screen(picture(320, 320));
    lumo::APIResponse r;
    r.retCode = c.retCode;
    if (c.json) r.jsonResponse = fnd::NSJSONSerialization::JSONObjectWithString(c.json);
    ASSERT_TRUE(s->setViewControllerResponse(&r));
    ASSERT_NE(nullptr, s->notify());
    EXPECT_EQ(c.icon, s->notifyImageName());
    EXPECT_EQ(c.text, s->notify()->text());
    EXPECT_TRUE(s->notify()->isAnimating());
    EXPECT_EQ(c.closes ? "选取" : "重试", s->selectTitle());
    EXPECT_TRUE(s->selectEnabled());
    // The notice goes after 1.1 s; a success then ends the screen.
    ASSERT_TRUE(pumpUntil([&] { return s->notify() == nullptr; }));
    EXPECT_EQ(c.closes ? 1 : 0, chooser.cancelled);
  }
  // An answer while an earlier notice is still up replaces it; only the
  // answer's own notice ends the screen.
  chooser.cancelled = 0;
  auto w = screen(picture(320, 320));
  w->showNotify("error", "earlier");
  lumo::APIResponse ok;
  ok.jsonResponse = fnd::NSJSONSerialization::JSONObjectWithString(R"({"ret":0})");
  ASSERT_TRUE(w->setViewControllerResponse(&ok));
  EXPECT_EQ(0, chooser.cancelled);
  ASSERT_TRUE(pumpUntil([&] { return w->notify() == nullptr; }));
  EXPECT_EQ(1, chooser.cancelled);

  chooser.cancelled = 0;
  auto s = screen(picture(320, 320));
  EXPECT_FALSE(s->setViewControllerResponse(nullptr));
  s->cancelBtnClick();
  EXPECT_EQ(1, chooser.cancelled);
}

TEST(HeadImageTextTest, NicksAreShortenedByWidth) {
  struct Case {
    std::string in, out;
  };
  const std::string han = "字";
  auto times = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  const std::vector<Case> cases = {
      {times("a", 30), times("a", 23) + "…"},
      {times("a", 24), times("a", 24)},
      {times(han, 12), times(han, 12)},
      {times(han, 13), times(han, 11) + "…"},
      {"é" + times("a", 23), "é" + times("a", 23)},  // below 256 counts one
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.out, SetHeadImageViewController::stringByOVOSDKTruncateWithDotAtLimit(24, c.in).value_or("?"))
        << c.in;
  EXPECT_EQ(std::nullopt, SetHeadImageViewController::stringByOVOSDKTruncateWithDotAtLimit(24, std::nullopt));
}

TEST(NotifyViewTest, ItFadesInStaysAndFadesOutThenRunsItsCompletion) {
  auto n = lumo::UINotifyView::notifyViewWithImage(nullptr, "hello");
  EXPECT_EQ(280, n->frame().size.width);
  EXPECT_EQ(45, n->frame().size.height);
  EXPECT_EQ(0, n->currentOpacity());
  EXPECT_EQ(0, n->textLabel()->alpha());
  bool done = false;
  n->presentWithDuration(0.1, 0.05, nullptr, [&] { done = true; });
  EXPECT_TRUE(n->isAnimating());
  EXPECT_EQ(0.75, n->currentOpacity());
  EXPECT_EQ(1, n->textLabel()->alpha());
  EXPECT_EQ(0.75, n->backgroundView()->backgroundColor().alpha);
  ASSERT_TRUE(fnd::NSRunLoop::currentRunLoop()->runUntil([&] { return done; }, 5));
  EXPECT_FALSE(n->isAnimating());
  EXPECT_EQ(0, n->currentOpacity());
  EXPECT_EQ(0, n->imageView()->alpha());

  // A stopped notice never runs its completion.
  bool late = false;
  n->presentWithDuration(0.01, 0.01, nullptr, [&] { late = true; });
  n->stop();
  fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.2);
  EXPECT_FALSE(late);
}

struct HeadSession : Session {
  std::vector<lumo::APIResponse> answers;
  int closed = 0;
  void setUserHeadpicResponse(const lumo::APIResponse& r) override { answers.push_back(r); }
  void orvexOAuthDoCloseViewController(lumo::OrvexOAuth*, SetHeadImageViewController*) override { ++closed; }
};

class HeadImageFacadeTest : public HeadImageTest {
 protected:
  void signIn(lumo::OrvexOAuth& oauth) {
    oauth.setAccessToken("AT9");
    oauth.setExpirationDate(fnd::NSDate::date().dateByAddingTimeInterval(3600));
    oauth.setOpenId("OPEN1");
    oauth.setUserNick("Nick");
  }
  HeadSession heads;
};

TEST_F(HeadImageFacadeTest, PicturesAboveTheLimitOrNoneAreAnsweredAtOnce) {
  lumo::OrvexOAuth oauth(kAppId, &heads);
  EXPECT_FALSE(oauth.setUserHeadpic(picture(10, 10), ""));  // no session
  signIn(oauth);
  EXPECT_TRUE(oauth.setUserHeadpic(std::make_shared<UIImage>("", CGSize{3264, 2449}), ""));
  EXPECT_TRUE(oauth.setUserHeadpic(nullptr, ""));
  ASSERT_EQ(2u, heads.answers.size());
  for (const auto& r : heads.answers) {
    EXPECT_EQ(1, r.retCode);
    EXPECT_EQ(65536, r.detailRetCode);
    EXPECT_EQ(lumo::OVOpenSDKErrorMsgUserHeadPicLarge, r.errorMsg);
  }
  EXPECT_EQ(nullptr, oauth.ovUiKit());

  heads.answers.clear();
  EXPECT_TRUE(oauth.setUserHeadpic(std::make_shared<UIImage>("", CGSize{3264, 2448}), ""));
  EXPECT_TRUE(heads.answers.empty());
  ASSERT_NE(nullptr, oauth.ovUiKit());
  EXPECT_NE(nullptr, oauth.ovUiKit()->window());
  // A second screen while one is open is refused.
  EXPECT_FALSE(oauth.ovUiKit()->popSetHeadImageViewWnd(&oauth, picture(10, 10), "", std::nullopt));
  oauth.ovUiKit()->doClose();
  EXPECT_EQ(nullptr, oauth.ovUiKit()->window());
}

TEST_F(HeadImageFacadeTest, TheChosenSquareIsUploadedAndASuccessClosesTheWindow) {
  lumo::OrvexOAuth oauth(kAppId, &heads);
  signIn(oauth);
  ASSERT_TRUE(oauth.setUserHeadpic(picture(640, 640), ""));
  SetHeadImageViewController* s = oauth.ovUiKit()->windowRoot();
  ASSERT_NE(nullptr, s);
  ASSERT_TRUE(pumpUntil([&] { return s->image() != nullptr; }));
  EXPECT_EQ("Nick", s->nick().value_or(""));
  s->selectBtnClick();
  ASSERT_TRUE(pumpUntil([&] { return !heads.answers.empty(); }));
  auto sent = peer.requestsTo("/api/user/set_user_face");
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ("POST", sent[0].method);
  const zeltest::PeerPart* pic = sent[0].part("picture");
  ASSERT_NE(nullptr, pic);
  EXPECT_EQ(0u, pic->data.find("\x89PNG"));
  auto uploaded = UIImage::imageWithData(fnd::Bytes(pic->data.begin(), pic->data.end()));
  ASSERT_NE(nullptr, uploaded);
  EXPECT_EQ(636, uploaded->pixelWidth());  // 318 points at zoom 0.5
  EXPECT_EQ("lumoPic", pic->filename);     // the file name names the picture's part
  EXPECT_EQ(0, heads.answers[0].retCode);
  // The success notice, then the window closes.
  ASSERT_TRUE(pumpUntil([&] { return heads.closed == 1; }));
  EXPECT_EQ(nullptr, oauth.ovUiKit()->window());
}

TEST_F(HeadImageFacadeTest, ABigPngGoesAsJpegAndNoPictureSendsNothing) {
  lumo::OrvexOAuth oauth(kAppId, &heads);
  signIn(oauth);
  EXPECT_EQ(-1, oauth.didFinishedSetUserLocalPic(nullptr, nullptr, "x").value_or(0));
  auto big = noise(200, 200);
  ASSERT_GT(UIImagePNGRepresentation(big).size(), 102400u);
  int seq = oauth.didFinishedSetUserLocalPic(nullptr, big, "face").value_or(-1);
  EXPECT_GT(seq, 0);
  ASSERT_TRUE(pumpUntil([&] { return !heads.answers.empty(); }));
  auto sent = peer.requestsTo("/api/user/set_user_face");
  ASSERT_EQ(1u, sent.size());
  ASSERT_NE(nullptr, sent[0].part("picture"));
  EXPECT_EQ(0u, sent[0].part("picture")->data.find("\xFF\xD8"));
  EXPECT_EQ("face", sent[0].part("picture")->filename);
  EXPECT_EQ(seq, heads.answers[0].seq);
}

}  // namespace
}  // namespace lumotest
