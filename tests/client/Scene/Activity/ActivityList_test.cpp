// The activity list and the web page on the screens harness's stage over
// the demo set: the list after login, folding and unfolding with the
// scroll kept in range, the jumps to the shop's VIP tab and to a web page,
// and the settings' and hero history's openers reaching the web page.
#include "client/Scene/Activity/ActivityList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/item/widget/WebViewItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/util/zelEnds.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "base/system/zelSettings.h"
#include "ZEL_Platform/platform/zelWebView.h"
#include "client/Scene/Activity/ActivityModel.h"
#include "client/Scene/Activity/WebScene.h"
#include "client/Scene/ActivityConsume/ActivityConsumeScene.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Heros/HeroDetailScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/MainScene/FuncSelScene.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/PlayerInfo.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/ShopScene.h"
#include "client/Scene/Util/SettingScene.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "compat/uikit/UIWebView.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

gs::TActivityMsg activityMsg(const std::string& title, const std::string& expand, int weight,
                             const std::string& desc = "D") {
  gs::TActivityMsg m;
  m.sTitle = title;
  m.sDesc = desc;
  m.sExpand = expand;
  m.iWeight = weight;
  return m;
}

template <typename T>
std::vector<T*> popsOf(Component* parent) {
  std::vector<T*> found;
  if (!parent) return found;
  for (Component* c : parent->getPopComponents())
    if (T* t = dynamic_cast<T*>(c)) found.push_back(t);
  return found;
}

class ActivityStage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    root = screens::showRootScene(stage);
  }
  void activities(const std::vector<gs::TActivityMsg>& list) {
    DataCenter::sharedDataCenter()->updateActivityInfo(list);
  }
  ActivityList* open() {
    root->gotoActivityList();
    stage.frames(2);
    std::vector<ActivityList*> lists = popsOf<ActivityList>(root);
    return lists.empty() ? nullptr : lists.back();
  }
  WebScene* webPage() {
    std::vector<WebScene*> pages = popsOf<WebScene>(SystemManager::getSystemInstance());
    return pages.empty() ? nullptr : pages.back();
  }

  screens::Stage stage;
  RootScene* root = nullptr;
};

TEST_F(ActivityStage, TheLoginsListOpensOnceWithTheHeaviestFirstAndOnlyItUnfolded) {
  // The stage's data centre holds the demo login's activities.
  root->showActivityLogined();
  root->showActivityLogined();
  stage.frames(2);
  std::vector<ActivityList*> lists = popsOf<ActivityList>(root);
  ASSERT_EQ(lists.size(), 1u);
  ActivityList* list = lists[0];
  ASSERT_EQ(list->rowCount(), 5u);
  const char* const weights[] = {"VIP", "notice", "login", "consume", "soon"};
  const int ids[] = {3, 2, 0, 1, 4};  // positions in the login reply
  for (size_t i = 0; i < 5; ++i) {
    ActivityListItem* row = list->getRow(i);
    ASSERT_NE(row, nullptr) << weights[i];
    EXPECT_EQ(row->getInfo().activityId, ids[i]) << weights[i];
    EXPECT_EQ(row->isExpanded(), i == 0) << weights[i];
  }
  ActivityListItem* first = list->getRow(0);
  EXPECT_TRUE(first->showsPicture());
  EXPECT_TRUE(first->showsJumpButton());
  EXPECT_EQ(first->getTag(), 3);
  // Folded rows are one fold bar high, below the unfolded one.
  ActivityListItem* second = list->getRow(1);
  ASSERT_NE(second->getFoldBar(), nullptr);
  EXPECT_EQ(second->getHeight(), second->getFoldBar()->getHeight());
  EXPECT_EQ(second->getY(), first->getY() + first->getHeight());
  EXPECT_EQ(second->getTag(), -1);
  // The list is centred on the main screen.
  EXPECT_EQ(list->getX(), (root->getWidth() - list->getWidth()) / 2);
  EXPECT_EQ(list->getY(), (root->getHeight() - list->getHeight()) / 2);
}

TEST_F(ActivityStage, UnfoldingNearTheBottomShowsTheRowAndFoldingKeepsTheViewInTheContent) {
  std::vector<gs::TActivityMsg> list;
  const std::string longText(600, 'x');
  for (int i = 0; i < 10; ++i) list.push_back(activityMsg("A" + std::to_string(i), "", 100 - i, longText));
  activities(list);
  ActivityList* dialog = open();
  ASSERT_NE(dialog, nullptr);
  List* view = dialog->getList();
  ActivityListItem* last = dialog->getRow(9);
  ASSERT_NE(last, nullptr);
  last->onExpendCallback(nullptr, nullptr);
  EXPECT_TRUE(last->isExpanded());
  EXPECT_GT(view->getViewPortY(), 0);
  // Its lower edge at the lower edge of the view.
  EXPECT_EQ(last->getY() + last->getHeight(), view->getHeight());

  // Folding it again: the content shrinks below the old offset.
  last->onFolderCallback(nullptr, nullptr);
  EXPECT_FALSE(last->isExpanded());
  const int max = view->getScrollBarTotalHeight() - view->getHeight();
  EXPECT_LE(view->getViewPortY(), std::max(max, 0));
  EXPECT_GE(view->getViewPortY(), 0);

  // Folding the first row too leaves a list that fits: back at the top.
  dialog->getRow(0)->onFolderCallback(nullptr, nullptr);
  ASSERT_LT(view->getScrollBarTotalHeight(), view->getHeight());
  EXPECT_EQ(view->getViewPortY(), 0);
}

TEST_F(ActivityStage, ARowWithoutAJumpHasNeitherTheButtonNorItsGap) {
  // Pictures named that no file holds: no picture and no message.
  std::vector<gs::TActivityMsg> list = {activityMsg("jump", "3", 2), activityMsg("none", "", 1)};
  for (gs::TActivityMsg& m : list) m.sImage = "missing.png";
  activities(list);
  ActivityList* dialog = open();
  ASSERT_NE(dialog, nullptr);
  ActivityListItem* jump = dialog->getRow(0);
  ActivityListItem* none = dialog->getRow(1);
  none->onExpendCallback(nullptr, nullptr);
  ASSERT_TRUE(jump->isExpanded() && none->isExpanded());
  EXPECT_TRUE(jump->showsJumpButton());
  EXPECT_FALSE(none->showsJumpButton());
  EXPECT_FALSE(jump->showsPicture());
  EXPECT_FALSE(none->showsPicture());
  EXPECT_EQ(jump->getHeight() - none->getHeight(),
            ActivityListItem::kJumpGap + jump->getJumpButton()->getHeight());
}

TEST_F(ActivityStage, TheVipJumpOpensTheShopsVipTabAndClosesTheList) {
  ActivityList* dialog = open();  // the demo login's: the VIP week first
  ASSERT_NE(dialog, nullptr);
  ActivityListItem* vip = dialog->getRow(0);
  ASSERT_EQ(vip->getInfo().activityType, ACTIVITY_JUMP_SHOP_VIP);
  vip->onJumpCallback(nullptr, nullptr);
  stage.frames(2);
  auto* shop = dynamic_cast<ShopScene*>(root->getMainUI());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->getTab(), SHOP_TAB_VIP);
  EXPECT_TRUE(popsOf<ActivityList>(root).empty());
}

TEST_F(ActivityStage, AJumpTheShopRefusesLeavesTheListOpen) {
  ASSERT_TRUE(root->gotoShop(SHOP_TAB_GOODS));
  stage.frames(2);
  ActivityList* dialog = open();
  ASSERT_NE(dialog, nullptr);
  // The shop page already shown: the jump does not go through.
  dialog->getRow(0)->onJumpCallback(nullptr, nullptr);
  stage.frames(2);
  EXPECT_EQ(popsOf<ActivityList>(root).size(), 1u);
  auto* shop = dynamic_cast<ShopScene*>(root->getMainUI());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->getTab(), SHOP_TAB_GOODS);
}

TEST_F(ActivityStage, AWebJumpOpensItsPageWhoseBridgeTheAddressDoesNotOpen) {
  std::vector<std::string> logged;
  setLogHook([&logged](int, const char*, const char* text) { logged.push_back(text); });
  activities({activityMsg("page", "0[https://ev.example/notice.html]", 1)});
  ActivityList* dialog = open();
  ASSERT_NE(dialog, nullptr);
  root->gotoBag(STORE_TAB_ITEMS);  // away from the main page
  dialog->getRow(0)->onJumpCallback(nullptr, nullptr);
  WebScene* page = webPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(popsOf<ActivityList>(root).empty());
  EXPECT_EQ(page->getShowPriority(), WebScene::kShowPriority);
  ASSERT_NE(page->getWebView(), nullptr);
  EXPECT_EQ(page->getWebView()->getURL(), "https://ev.example/notice.html");
  EXPECT_EQ(page->getTitle()->GetSubIndex(), WEB_TITLE_ACTIVITY);
  UIWebView* native = zelFindWebView(page->getWebView()->getViewId());
  ASSERT_NE(native, nullptr);
  native->finishLoad();
  EXPECT_FALSE(native->navigate("ios:lumoferrowShare(0)"));
  size_t refused = 0;
  for (const std::string& line : logged) refused += line.find("refused") != std::string::npos;
  setLogHook(nullptr);
  EXPECT_EQ(refused, 1u);
  // Return kind 1: the main screen goes back to its main page.
  page->returnCallback(nullptr, nullptr);
  stage.frames(2);
  EXPECT_EQ(webPage(), nullptr);
  EXPECT_NE(dynamic_cast<MainCityScene*>(root->getMainUI()), nullptr);
}

TEST_F(ActivityStage, TheSettingsHelpAndAHerosHistoryOpenTheWebPage) {
  struct Case {
    const char* name;
    int title;
    int ret;
  } const cases[] = {{"help", WEB_TITLE_HELP, WEB_RETURN_SETTING},
                     {"history", WEB_TITLE_HERO_HISTORY, WEB_RETURN_HERO}};
  Settings::set("hero.history_url", "https://ev.example/g/hero/");
  for (const Case& c : cases) {
    if (std::string(c.name) == "help") {
      auto* settings = new SettingScene();
      stage.adopt(settings);
      settings->callBackShowWebScene(settings->getBaseInLayout(1, 1), nullptr);
    } else {
      HeroModel* heroes = dynamic_cast<HeroModel*>(ModelManager::sharedInstance()->getHeroModel());
      ASSERT_TRUE(heroes && !heroes->getHeroParamList().empty());
      auto* detail = new HeroDetailScene(HeroDetailScene::SCENE_STATE_HEROS, heroes->getHeroParamList()[0]);
      stage.adopt(detail);
      detail->goToHeroHistory(nullptr, nullptr);
    }
    WebScene* page = webPage();
    ASSERT_NE(page, nullptr) << c.name;
    EXPECT_EQ(page->getTitle()->GetSubIndex(), c.title) << c.name;
    EXPECT_EQ(page->getReturnType(), c.ret) << c.name;
    EXPECT_TRUE(page->getPageText() || (page->getWebView() && !page->getWebView()->getURL().empty()))
        << c.name;
    // The back key closes it as the return button does, leaving the page.
    root->gotoBag(STORE_TAB_ITEMS);
    page->keyPressed(WebScene::kBackKey);
    stage.frames(2);
    EXPECT_EQ(webPage(), nullptr) << c.name;
    EXPECT_EQ(dynamic_cast<MainCityScene*>(root->getMainUI()), nullptr) << c.name;
  }
  Settings::unset("hero.history_url");
}

// The host's web view draws no page: the settings' help (a local page of
// the demo set) and a hero's history without a site of hero pages show
// their texts over the page area instead of a blank one.
TEST_F(ActivityStage, TheHelpAndAHerosHistoryShowTheirTexts) {
  auto shownText = [this]() -> std::string {
    WebScene* page = webPage();
    if (!page || !page->getPageText()) return std::string();
    return ZAduzev::G_CodeConverter::toUtf8(page->getPageText()->getString().c_str());
  };
  auto* settings = new SettingScene();
  stage.adopt(settings);
  settings->callBackShowWebScene(settings->getBaseInLayout(1, 1), nullptr);
  std::string help = shownText();
  EXPECT_NE(help.find("游戏帮助"), std::string::npos) << help;
  EXPECT_EQ(help.find("<"), std::string::npos) << help;
  webPage()->returnCallback(nullptr, nullptr);
  stage.frames(2);

  Settings::unset("hero.history_url");
  HeroModel* heroes = dynamic_cast<HeroModel*>(ModelManager::sharedInstance()->getHeroModel());
  ASSERT_TRUE(heroes && !heroes->getHeroParamList().empty());
  THeroParam* hero = heroes->getHeroParamList()[0];
  auto* detail = new HeroDetailScene(HeroDetailScene::SCENE_STATE_HEROS, hero);
  stage.adopt(detail);
  detail->goToHeroHistory(nullptr, nullptr);
  const GameDBConfigProto::TGeneral* row = DBSearcher::sharedInstance()->searchHeroGeneral(hero->heroID);
  ASSERT_NE(row, nullptr);
  const std::string history = shownText();
  EXPECT_NE(history.find(ZAduzev::G_CodeConverter::toUtf8(row->sName.c_str())), std::string::npos) << history;
  EXPECT_NE(history.find(ZAduzev::G_CodeConverter::toUtf8(row->sDesc.c_str())), std::string::npos) << history;
  if (WebScene* page = webPage()) page->returnCallback(nullptr, nullptr);
  stage.frames(2);
}

TEST(WebPageText, TagsGoLineBreaksStayEntitiesRead) {
  EXPECT_EQ(WebScene::pageTextOf("<html><head><title>T</title><style>p{}</style></head><body>"
                                 "<h1>标题</h1><p>一\n  行 &amp; &lt;二&gt;</p>三<br>四</body></html>"),
            "标题\n一 行 & <二>\n三\n四");
  std::string text;
  EXPECT_TRUE(WebScene::localText("data:text/plain;charset=utf-8,%E5%85%B3%E7%BE%BD%0A%0Aa%2Cb", text));
  EXPECT_EQ(text, "关羽\n\na,b");
  EXPECT_FALSE(WebScene::localText("https://ev.example/a.html", text));
  EXPECT_FALSE(WebScene::localText("file:///no/such/page.html", text));
}

// The accumulate pages the list's script opens are pages of no bars, as
// the dragon defence is: their 返回, tapped, brings the main city back with
// its bars.
TEST_F(ActivityStage, AnAccumulatePagesBackButtonTappedBringsTheMainCityBack) {
  ActivityList* list = open();
  ASSERT_NE(list, nullptr);
  Component* city = root->getMainUI();
  ASSERT_NE(city, nullptr);
  auto tap = [this](int x, int y) {
    stage.system().touchEventDown(x, y);
    stage.frames(1);
    stage.system().touchEventUp(x, y);
    stage.frames(2);
  };
  // The list's buttons under its rows (its script): 累计登录有礼, then 累计消费有礼.
  const int consumeX = list->getX() + (list->getWidth() - 2 * 270 - 20) / 2 + 270 + 20 + 135;
  tap(consumeX, list->getY() + 736 + 30);
  Component* page = root->getMainUI();
  ASSERT_NE(dynamic_cast<ActivityConsumeScene*>(page), nullptr);
  WaitingAnimation::notifyDispose();
  stage.frames(1);
  const std::vector<Component*> shown = root->getChildren();
  auto onRoot = [&shown](Component* c) { return std::find(shown.begin(), shown.end(), c) != shown.end(); };
  EXPECT_FALSE(onRoot(root->getPlayerInfo()));
  EXPECT_FALSE(onRoot(root->getFuncSelScene()));
  // 返回 at (16, 16), 112 x 56, on the page.
  tap(page->getX() + 16 + 56, page->getY() + 16 + 28);
  EXPECT_EQ(root->getMainUI(), city);
  const std::vector<Component*> back = root->getChildren();
  EXPECT_NE(std::find(back.begin(), back.end(), root->getFuncSelScene()), back.end());
}

}  // namespace
