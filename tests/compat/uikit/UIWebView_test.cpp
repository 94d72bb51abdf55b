#include "compat/uikit/UIWebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Log : UIWebViewDelegate {
  std::vector<std::string> events;
  std::string refuse;
  bool webViewShouldStartLoadWithRequest(UIWebView*, const std::string& url,
                                         UIWebViewNavigationType type) override {
    events.push_back("ask " + url + " " + std::to_string(type));
    return url != refuse;
  }
  void webViewDidStartLoad(UIWebView*) override { events.push_back("start"); }
  void webViewDidFinishLoad(UIWebView*) override { events.push_back("finish"); }
  void webViewDidFailLoadWithError(UIWebView*, int code) override {
    events.push_back("fail " + std::to_string(code));
  }
};

class WebViewModel : public ::testing::Test {
 protected:
  void SetUp() override { view.setDelegate(&log); }
  void load(const std::string& url) {
    view.loadRequest(url);
    view.finishLoad();
  }
  UIWebView view;
  Log log;
};

TEST_F(WebViewModel, LoadAsksThenStartsAndWaitsForTheHook) {
  view.loadRequest("http://a/");
  EXPECT_TRUE(view.isLoading());
  EXPECT_EQ(view.currentURL(), "");
  view.finishLoad();
  EXPECT_FALSE(view.isLoading());
  EXPECT_EQ(view.currentURL(), "http://a/");
  EXPECT_EQ(log.events, (std::vector<std::string>{"ask http://a/ 5", "start", "finish"}));
}

TEST_F(WebViewModel, HistoryBackForwardAndNewPageDropsForwardList) {
  load("http://a/");
  load("http://b/");
  load("http://c/");
  EXPECT_TRUE(view.canGoBack());
  EXPECT_FALSE(view.canGoForward());

  view.goBack();
  EXPECT_EQ(view.currentURL(), "http://c/");  // not until the page arrives
  view.finishLoad();
  EXPECT_EQ(view.currentURL(), "http://b/");
  EXPECT_TRUE(view.canGoForward());

  view.goForward();
  view.finishLoad();
  EXPECT_EQ(view.currentURL(), "http://c/");
  view.goBack();
  view.finishLoad();
  view.goBack();
  view.finishLoad();
  EXPECT_EQ(view.currentURL(), "http://a/");
  EXPECT_FALSE(view.canGoBack());
  view.goBack();  // nothing further back
  EXPECT_FALSE(view.isLoading());

  load("http://d/");
  EXPECT_EQ(view.history(), (std::vector<std::string>{"http://a/", "http://d/"}));
  EXPECT_FALSE(view.canGoForward());
}

TEST_F(WebViewModel, FailedBackKeepsPlaceAndReloadKeepsHistory) {
  load("http://a/");
  load("http://b/");
  view.goBack();
  view.failLoad(NSURLErrorTimedOut);
  EXPECT_EQ(view.currentURL(), "http://b/");
  view.reload();
  EXPECT_EQ(view.loadingURL(), "http://b/");
  view.finishLoad();
  EXPECT_EQ(view.history().size(), 2u);
  EXPECT_EQ(log.events.back(), "finish");
}

TEST_F(WebViewModel, ReloadAfterAFailedFirstPageAsksForItAgain) {
  view.reload();  // nothing asked for yet
  EXPECT_FALSE(view.isLoading());
  view.loadRequest("http://a/");
  view.failLoad(NSURLErrorNotConnectedToInternet);
  view.reload();
  EXPECT_EQ(view.loadingURL(), "http://a/");
  view.finishLoad();
  EXPECT_EQ(view.history(), (std::vector<std::string>{"http://a/"}));
}

TEST_F(WebViewModel, NewLoadOrStopCancelsTheRunningOne) {
  view.loadRequest("http://a/");
  view.loadRequest("http://b/");
  view.stopLoading();
  view.stopLoading();                               // nothing running
  view.failLoad(NSURLErrorNotConnectedToInternet);  // nothing running either
  EXPECT_EQ(log.events, (std::vector<std::string>{"ask http://a/ 5", "start", "ask http://b/ 5", "fail -999",
                                                  "start", "fail -999"}));
  EXPECT_EQ(view.currentURL(), "");
}

TEST_F(WebViewModel, RefusedNavigationLeavesPageAndRunningLoadAlone) {
  load("http://a/");
  log.refuse = "ios:x";
  view.loadRequest("http://b/");
  EXPECT_FALSE(view.navigate("ios:x"));
  EXPECT_TRUE(view.isLoading());
  EXPECT_EQ(view.loadingURL(), "http://b/");
  EXPECT_EQ(log.events.back(), "ask ios:x 0");
}

TEST_F(WebViewModel, ContentSizeDefaultsToFrame) {
  view.setFrame(CGRectMake(0, 0, 200, 100));
  EXPECT_DOUBLE_EQ(view.contentSize().height, 100);
  CGSize s;
  s.width = 200;
  s.height = 1500;
  view.setContentSize(s);
  EXPECT_DOUBLE_EQ(view.contentSize().height, 1500);
}

}  // namespace

TEST(UIWebViewScript, ScriptsAreRecordedAndAnsweredByTheHook) {
  UIWebView v;
  EXPECT_EQ(v.stringByEvaluatingJavaScriptFromString("document.title"), "");
  UIWebView::setScriptHook(
      [](UIWebView*, const std::string& s) { return s == "document.title" ? "Share" : ""; });
  EXPECT_EQ(v.stringByEvaluatingJavaScriptFromString("document.title"), "Share");
  UIWebView::setScriptHook(nullptr);
  EXPECT_EQ(v.evaluatedScripts(), (std::vector<std::string>{"document.title", "document.title"}));
}
