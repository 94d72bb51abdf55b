#include "compat/foundation/net/WebPageLoading.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compat/foundation/RunLoop.h"
#include "compat/uikit/UIWebView.h"
#include "support/sdkpeer/SdkPeer.h"

namespace fnd {
namespace {

using zeltest::PeerReply;

struct Pages : UIWebViewDelegate {
  std::vector<std::string> events;
  std::string refuse;  // a prefix the delegate refuses
  bool ended = false;
  bool webViewShouldStartLoadWithRequest(UIWebView*, const std::string& url,
                                         UIWebViewNavigationType) override {
    events.push_back("ask " + url);
    return refuse.empty() || url.compare(0, refuse.size(), refuse) != 0;
  }
  void webViewDidStartLoad(UIWebView*) override { events.push_back("start"); }
  void webViewDidFinishLoad(UIWebView*) override {
    events.push_back("finish");
    ended = true;
  }
  void webViewDidFailLoadWithError(UIWebView*, int code) override {
    events.push_back("fail " + std::to_string(code));
    ended = true;
  }
};

class WebPageLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.start()) << peer.error();
    view = std::make_shared<UIWebView>(CGRectMake(0, 0, 320, 480));
    view->setDelegate(&pages);
    view->setPageLoader(webPageLoader());
  }
  bool waitForEnd() {
    return NSRunLoop::currentRunLoop()->runUntil([this] { return pages.ended; }, 10);
  }
  zeltest::SdkPeer peer;
  Pages pages;
  std::shared_ptr<UIWebView> view;
};

using Events = std::vector<std::string>;

TEST_F(WebPageLoadingTest, APageIsFetchedAndItsTitleAnswersTheScript) {
  peer.on("/a", PeerReply::redirect("/b"));
  peer.on("/b", PeerReply::text(200, "<html><TITLE>Page B</TITLE></html>", "text/html"));
  view->loadRequest(peer.url("/a"));
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ((Events{"ask " + peer.url("/a"), "start", "ask " + peer.url("/b"), "finish"}), pages.events);
  EXPECT_EQ(peer.url("/b"), view->currentURL());
  EXPECT_EQ("Page B", view->stringByEvaluatingJavaScriptFromString("document.title"));
  EXPECT_EQ("", view->stringByEvaluatingJavaScriptFromString("alert(1)"));
}

TEST_F(WebPageLoadingTest, ARedirectToAnAppsSchemeIsAskedAndARefusalInterruptsTheLoad) {
  peer.on("/authorize", PeerReply::redirect("auth://host#access_token=T&state=s"));
  pages.refuse = "auth://";
  view->loadRequest(peer.url("/authorize"));
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ((Events{"ask " + peer.url("/authorize"), "start", "ask auth://host#access_token=T&state=s",
                    "fail " + std::to_string(WebKitErrorFrameLoadInterrupted)}),
            pages.events);
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ("", view->currentURL());
}

TEST_F(WebPageLoadingTest, AFailedFetchFailsTheLoadAndAStopEndsIt) {
  peer.on("/slow", [](const zeltest::PeerRequest&) {
    PeerReply r = PeerReply::text(200, "late");
    r.delayMs = 2000;
    return r;
  });
  view->loadRequest("https://127.0.0.1:1/nothing-listens", 5);
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ("fail", pages.events.back().substr(0, 4));
  EXPECT_NE("fail -999", pages.events.back());

  pages = Pages();
  view->loadRequest(peer.url("/slow"));
  view->stopLoading();
  EXPECT_EQ("fail -999", pages.events.back());
  pages.ended = false;
  NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 2.5);
  EXPECT_FALSE(pages.ended);  // nothing comes after the stop
  // A view that goes while loading stops its fetch.
  view->loadRequest(peer.url("/slow"));
  view.reset();
  NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.1);
}

}  // namespace
}  // namespace fnd
