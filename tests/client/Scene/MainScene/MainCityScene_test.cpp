// The main city from its package: the buttons and icons at their items, the
// marks and button states following the models, the lord-palace hint by
// level and guide, the text colours of the package, and the gift inbox
// fetched through the test server.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/MainCityController.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/GuideCenter.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"
#include "support/fs/TestDir.h"
#include "support/gameserver/GameConnection.h"
#include "server/GameTestServer.h"
#include "support/table/TableWriter.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tests/client/Scene/MainScene/MainCityPackage.h"
#include "support/package/SoundFiles.h"

using namespace zelframe;
namespace citytest {
namespace {

// Stands in for a feature's model: passes on what its source tells it, as
// the real models do, and counts it.
template <ModelSlot Slot>
struct RelayModel final : Model {
  static int told;
  RelayModel() { source().addObserver(this); }
  ~RelayModel() { source().removeObserver(this); }
  static Observable& source() {
    DataCenter* dc = DataCenter::sharedDataCenter();
    switch (Slot) {
      case kModelInbox: return dc->inboxDataSource;
      case kModelFriend: return dc->friendDataSource;
      case kModelDailyTask: return dc->dailyTaskDataSource;
      default: return dc->giftBagDataSource;
    }
  }
  void updateSelf(void* param) override {
    ++told;
    notifyObservers(param);
  }
  void* convertWyz2UiData(void*) override { return nullptr; }
  static Model* create() { return new RelayModel(); }
  static void destroy(Model* m) { delete static_cast<RelayModel*>(m); }
  static void install() {
    ModelFactory f;
    f.create = &create;
    f.destroy = &destroy;
    ModelManager::setModelFactory(Slot, f);
  }
};
template <ModelSlot Slot>
int RelayModel<Slot>::told = 0;

using InboxModel = RelayModel<kModelInbox>;
using FriendModel = RelayModel<kModelFriend>;
using DailyTaskModel = RelayModel<kModelDailyTask>;
using GiftBagModel = RelayModel<kModelGiftBag>;

bool g_giftReady = false;
bool g_taskReward = false;

struct LordHintCase {
  const char* name;
  int guided;
  int level;
  bool shown;
};

class MainCityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.reset(new LumoGameSystem());
    game->setSize(kScreenW, kScreenH);
    game->setPhysicalWidth(kScreenW);
    game->setPhysicalHeight(kScreenH);
    game->setResPath(kResPath);
    writeMainScene(dir, options());
    savedColours = colours();
    InboxModel::install();
    FriendModel::install();
    DailyTaskModel::install();
    GiftBagModel::install();
    ModelManager::sharedInstance();
    g_giftReady = false;
    g_taskReward = false;
    MainCityFeatures f;
    f.giftBagCanReceive = [] { return g_giftReady; };
    f.dailyTaskHasReward = [] { return g_taskReward; };
    MainCityScene::setFeatures(f);
    studiohost::setTouchIndexForTest(0);
  }
  void TearDown() override {
    city.reset();
    studiohost::setTouchIndexForTest(-1);
    MainCityScene::setFeatures(MainCityFeatures());
    ModelManager::destroyInstance();
    for (ModelSlot s : {kModelInbox, kModelFriend, kModelDailyTask, kModelGiftBag})
      ModelManager::setModelFactory(s, ModelFactory());
    setColours(savedColours);
    game.reset();
    DataCenter::destroy();
    SystemManager::gc();
  }
  virtual Options options() { return Options(); }

  static std::vector<unsigned> colours() {
    return {DataCenter::g_Default_fontColor, DataCenter::g_List_Attibute_Name_fontColor,
            DataCenter::g_List_Value_Name_fontColor, DataCenter::g_List_Owner_Name_fontColor};
  }
  static void setColours(const std::vector<unsigned>& c) {
    DataCenter::g_Default_fontColor = c[0];
    DataCenter::g_List_Attibute_Name_fontColor = c[1];
    DataCenter::g_List_Value_Name_fontColor = c[2];
    DataCenter::g_List_Owner_Name_fontColor = c[3];
  }

  MainCityScene& build() {
    city.reset(new MainCityScene(nullptr));
    return *city;
  }
  CSprite* mapSprite(int id) { return dynamic_cast<CSprite*>(city->getScene()->GetSprite(id)); }
  // Each case's guide steps and lord level set and the city told: the
  // lord-palace hint (sprite 25) shown or hidden, never focusable.
  void expectLordHints(MainCityScene& c, const std::vector<LordHintCase>& cases) {
    for (const LordHintCase& lc : cases) {
      SCOPED_TRACE(lc.name);
      GuideCenter::destroyInstance();
      if (lc.guided) GuideCenter::sharedInstance()->setGuidedAndSave(lc.guided);
      DataCenter* dc = DataCenter::sharedDataCenter();
      dc->mainCityDataSource.getData().iLevel = lc.level;
      dc->mainCityDataSource.notifyObservers(nullptr);
      c.updateLordState();
      EXPECT_EQ(mapSprite(25)->isVisible(), lc.shown);
      EXPECT_FALSE(mapSprite(25)->isFocusable());
    }
    GuideCenter::destroyInstance();
  }
  static bool at(Component* c, int item) {
    return c->getX() == itemAt(item).x && c->getY() == itemAt(item).y;
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) ZelNode::sharedScheduler()->update(0.016f);
  }
  // Frames of the scheduler, which runs the moves.
  static void run(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) ZelNode::sharedScheduler()->update(0.05f);
  }

  zeltest::PackageDir dir;
  std::unique_ptr<LumoGameSystem> game;
  std::unique_ptr<MainCityScene> city;
  std::vector<unsigned> savedColours;
};

TEST_F(MainCityTest, ButtonsAndIconsStandAtTheirItems) {
  MainCityScene& c = build();
  ASSERT_NE(c.getScene(), nullptr);
  ASSERT_NE(c.getActivityButton(), nullptr);
  ASSERT_NE(c.getDailyTaskButton(), nullptr);
  ASSERT_NE(c.getGiftIcon(), nullptr);
  ASSERT_NE(c.getInboxIcon(), nullptr);
  EXPECT_TRUE(at(c.getActivityButton(), 5));
  EXPECT_TRUE(at(c.getDailyTaskButton(), 2));
  EXPECT_TRUE(at(c.getGiftIcon(), 3));
  EXPECT_TRUE(c.getGiftIcon()->isVisible());
  EXPECT_FALSE(c.getInboxIcon()->isVisible());
  for (Component* child :
       {static_cast<Component*>(c.getActivityButton()), static_cast<Component*>(c.getDailyTaskButton()),
        static_cast<Component*>(c.getGiftIcon()), static_cast<Component*>(c.getInboxIcon())})
    EXPECT_GE(c.getComponentIndexOf(child), 0);
  // The marks take no touches; the buildings' first state is hidden.
  EXPECT_FALSE(mapSprite(0)->isFocusable());
  EXPECT_FALSE(mapSprite(25)->isFocusable());
  for (int id = 2; id <= 7; ++id) EXPECT_FALSE(mapSprite(id)->GetAction(0)->isVisible()) << id;
  EXPECT_TRUE(mapSprite(8)->GetAction(0)->isVisible());
  // Without a friend notice the mark is hidden.
  EXPECT_FALSE(mapSprite(0)->isVisible());
  // The package holds the page while it lives.
  EXPECT_EQ(ResManager::sharedInstance()->countOf("Mainscene.pakx"), 1);
  city.reset();
  EXPECT_EQ(ResManager::sharedInstance()->countOf("Mainscene.pakx"), 0);
}

TEST_F(MainCityTest, ThePageObservesTheFiveModelsWhileItLives) {
  MainCityScene& c = build();
  ModelManager* mm = ModelManager::existingInstance();
  const ModelSlot slots[] = {kModelInbox, kModelMain, kModelFriend, kModelDailyTask, kModelGiftBag};
  for (ModelSlot s : slots) {
    ASSERT_NE(mm->getModel(s), nullptr) << s;
    EXPECT_TRUE(static_cast<Observable*>(mm->getModel(s))->isObserverExist(&c)) << s;
  }
  Observer* page = &c;
  city.reset();
  for (ModelSlot s : slots)
    EXPECT_FALSE(static_cast<Observable*>(mm->getModel(s))->isObserverExist(page)) << s;
}

TEST_F(MainCityTest, TheControllerComesWithTheNextFrames) {
  MainCityScene& c = build();
  EXPECT_EQ(c.getController(), nullptr);
  frames(2);
  MainCityController* first = c.getController();
  EXPECT_NE(first, nullptr);
  frames(3);  // once only
  EXPECT_EQ(c.getController(), first);
}

TEST_F(MainCityTest, TheColoursComeFromTableOne) {
  build();
  EXPECT_EQ(colours(), (std::vector<unsigned>{0xff010203, 0xff111213, 0xff212223, 0xff313233}));
}

class MainCityTextColoursTest : public MainCityTest {
  Options options() override {
    Options o;
    o.colourText = true;
    o.colours = {0xffa0a1a2, 0xffb0b1b2, 0xffc0c1c2, 0xffd0d1d2};
    return o;
  }
};

TEST_F(MainCityTextColoursTest, ColoursWrittenAsTextsAreRead) {
  build();
  EXPECT_EQ(colours(), (std::vector<unsigned>{0xffa0a1a2, 0xffb0b1b2, 0xffc0c1c2, 0xffd0d1d2}));
}

class MainCityNoTablesTest : public MainCityTest {
  Options options() override {
    Options o;
    o.colourTable = false;
    o.lordHint = false;
    return o;
  }
};

TEST_F(MainCityNoTablesTest, DefaultsStandWithoutTheTableAndTheHint) {
  setColours({0xffffffff, 0xffcae2f4, 0xffa5d500, 0xff87a2b7});
  MainCityScene& c = build();
  EXPECT_EQ(colours(), (std::vector<unsigned>{0xffffffff, 0xffcae2f4, 0xffa5d500, 0xff87a2b7}));
  // No global-variable table: the lord hint levels fall back.
  EXPECT_EQ(c.getEarlyLordHintLevel(), 1);
  EXPECT_EQ(c.getLateLordHintLevel(), 44);
  c.updateLordState();  // no sprite 25: nothing to do
  EXPECT_EQ(mapSprite(25), nullptr);
}

// The main model is the registry's own wherever this layer is linked.
TEST_F(MainCityTest, TheCityPollsFriendsOnceAndShowsTheGiftOnAMainChange) {
  MainModel* main = MainModel::sharedModel();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->getLastFriendStatePoll(), 0);
  MainCityScene& c = build();
  EXPECT_GT(main->getLastFriendStatePoll(), 0);
  c.setLoginRewardIconVisible(false);
  DataCenter::sharedDataCenter()->mainCityDataSource.notifyObservers(nullptr);
  EXPECT_TRUE(c.getGiftIcon()->isVisible());
  EXPECT_TRUE(at(c.getGiftIcon(), 3));
}

TEST_F(MainCityTest, HidingTheGiftIconSlidesTheInboxIconOver) {
  MainCityScene& c = build();
  c.setInboxRewardIconVisible(true);
  EXPECT_TRUE(at(c.getInboxIcon(), 4));
  c.setLoginRewardIconVisible(false);
  EXPECT_FALSE(c.getGiftIcon()->isVisible());
  EXPECT_TRUE(at(c.getInboxIcon(), 4));  // it moves over 0.2 s
  run(0.1f);
  EXPECT_LT(c.getInboxIcon()->getY(), itemAt(4).y);
  EXPECT_GT(c.getInboxIcon()->getY(), itemAt(3).y);
  run(0.2f);
  EXPECT_TRUE(at(c.getInboxIcon(), 3));
  // Shown again: the gift icon takes item 3, the inbox icon item 4 at once.
  c.setLoginRewardIconVisible(true);
  EXPECT_TRUE(at(c.getGiftIcon(), 3));
  EXPECT_TRUE(at(c.getInboxIcon(), 4));
  // The inbox icon alone stands at the first place.
  c.setLoginRewardIconVisible(false);
  c.setInboxRewardIconVisible(true);
  EXPECT_TRUE(at(c.getInboxIcon(), 3));
}

TEST_F(MainCityTest, TheInboxIconFollowsTheInboxModel) {
  MainCityScene& c = build();
  ShopSvrClientProto::TGiftInboxListInfoRsp rsp;
  rsp.vecGiftInboxInfo.resize(2);
  rsp.iParam2 = -5;
  MainCityController::parseGiftInboxListInfoReq(&rsp);
  EXPECT_TRUE(c.getInboxIcon()->isVisible());
  EXPECT_TRUE(at(c.getInboxIcon(), 4));
  const InboxData& inbox = DataCenter::sharedDataCenter()->inboxDataSource.getData();
  EXPECT_EQ(inbox.vecInboxInfo.size(), 2u);
  EXPECT_EQ(inbox.svrTimeStamp, 0xFFFFFFFBu);
  // A failed reply changes nothing and tells no one.
  int told = InboxModel::told;
  ShopSvrClientProto::TGiftInboxListInfoRsp failed;
  failed.iReturn = 1;
  MainCityController::parseGiftInboxListInfoReq(&failed);
  MainCityController::parseGiftInboxListInfoReq(nullptr);
  EXPECT_EQ(InboxModel::told, told);
  EXPECT_EQ(inbox.vecInboxInfo.size(), 2u);
  EXPECT_TRUE(c.getInboxIcon()->isVisible());
  // An empty list hides it.
  ShopSvrClientProto::TGiftInboxListInfoRsp empty;
  MainCityController::parseGiftInboxListInfoReq(&empty);
  EXPECT_FALSE(c.getInboxIcon()->isVisible());
}

struct RewardCase {
  const char* name;
  bool ready;
  int state;
  bool pressedLook;
};

TEST_F(MainCityTest, GiftAndDailyTaskButtonsFollowTheirModels) {
  MainCityScene& c = build();
  const RewardCase cases[] = {{"something to take", true, 2, false}, {"nothing to take", false, 0, true}};
  for (const RewardCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    g_giftReady = rc.ready;
    g_taskReward = rc.ready;
    GiftBagModel::source().notifyObservers(nullptr);
    DailyTaskModel::source().notifyObservers(nullptr);
    EXPECT_EQ(c.getGiftIcon()->GetSubIndex(), rc.state);
    EXPECT_EQ(c.getGiftIcon()->haveClickAni(), rc.pressedLook);
    EXPECT_EQ(c.getDailyTaskButton()->GetSubIndex(), rc.state);
    EXPECT_EQ(c.getDailyTaskButton()->haveClickAni(), rc.pressedLook);
  }
  // The gift icon is evaluated again each time the page is shown.
  g_giftReady = true;
  c.updateGiftBagBtnState();
  EXPECT_EQ(c.getGiftIcon()->GetSubIndex(), 2);
}

struct FriendCase {
  const char* name;
  int first, second;
  int kind;
  bool visible;
  int state;
};

TEST_F(MainCityTest, TheFriendMarkFollowsTheFriendModelInTheNextFrame) {
  const FriendCase cases[] = {
      {"no notice", 0, 0, 20308, false, -1},    {"both", 1, 1, 20308, true, 1},
      {"a request", 1, 0, 20308, true, 0},      {"a fight", 0, 1, 20309, true, 1},
      {"unknown kind", 1, 1, 20301, false, -1},
  };
  for (const FriendCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    MainCityScene& c = build();
    FriendData& f = DataCenter::sharedDataCenter()->friendDataSource.getData();
    f.friendNotifyFlag = fc.first;
    f.fightNotifyFlag = fc.second;
    notifyWithId(DataCenter::sharedDataCenter()->friendDataSource, fc.kind);
    EXPECT_FALSE(mapSprite(0)->isVisible());  // not before the next frame
    bool pending = fc.kind == 20308 || fc.kind == 20309;
    EXPECT_EQ(c.isFriendNoticePending(), pending);
    c.handle(0.016f);
    EXPECT_FALSE(c.isFriendNoticePending());
    EXPECT_EQ(mapSprite(0)->isVisible(), fc.visible);
    EXPECT_FALSE(mapSprite(0)->isFocusable());
    if (fc.visible) {
      EXPECT_EQ(mapSprite(0)->GetSubIndex(), fc.state);
    }
    f.friendNotifyFlag = 0;
    f.fightNotifyFlag = 0;
  }
}

// With the effects on the disk and allowed by the settings.
class MainCitySoundTest : public MainCityTest {
 protected:
  static void SetUpTestSuite() { s_files = new soundtest::SoundFiles(); }
  static void TearDownTestSuite() {
    delete s_files;
    s_files = nullptr;
  }
  void SetUp() override {
    MainCityTest::SetUp();
    Settings::set("zel.rom_root", zeltest::testDir());
    reloadStorageRoots();
    std::remove(Setting::filePath().c_str());
    ASSERT_TRUE(s_files->installInto(dir.bundle()));
    std::string effects = dir.bundle() + soundtest::kSoundPath + "Effect/";
    ASSERT_TRUE(zeltest::writeFile(effects + "haojiao.ogg", zeltest::readBytes(effects + "press.ogg")));
    game->setSoundResPath(soundtest::kSoundPath);
    SoundEngine::destroyInstance();  // no effect player left from a case without the files
    setenv("ALSOFT_DRIVERS", "null", 0);
    initAudioEnv();
    SoundEngine::sharedInstance()->setEffectMusicVolume(1.0f);
    Setting::sharedInstance()->reload();
  }
  void TearDown() override {
    MainCityTest::TearDown();
    SoundEngine::destroyInstance();
    soundStop();
    releaseAudioEnv();
    Settings::unset("zel.rom_root");
    reloadStorageRoots();
  }
  static soundtest::SoundFiles* s_files;
};
soundtest::SoundFiles* MainCitySoundTest::s_files = nullptr;

TEST_F(MainCitySoundTest, TheFriendMarkSoundsOnlyForANotice) {
  MainCityScene& c = build();
  FriendData& f = DataCenter::sharedDataCenter()->friendDataSource.getData();
  c.updateCityFriendState();  // states (0, 0)
  EXPECT_EQ(zelsound::entityCount(), 0);
  f.friendNotifyFlag = 1;
  f.fightNotifyFlag = 1;
  c.updateCityFriendState();
  EXPECT_EQ(mapSprite(0)->GetSubIndex(), 1);
  EXPECT_EQ(zelsound::entityCount(), 1);
  f.friendNotifyFlag = 0;
  f.fightNotifyFlag = 0;
}

TEST_F(MainCitySoundTest, TapsClickWhenEffectsAreAllowed) {
  MainCityScene& c = build();
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    Setting::sharedInstance()->setCanPlayEffectSound(allowed);
    int before = zelsound::entityCount();
    Point p = spriteAt(3);
    c.touchEventDown(p.x + 5, p.y + 5);
    c.touchEventUp(p.x + 5, p.y + 5);
    EXPECT_EQ(zelsound::entityCount(), before + (allowed ? 1 : 0));
  }
}

TEST_F(MainCityTest, TheFriendsBuildingHidesTheMark) {
  MainCityScene& c = build();
  FriendData& f = DataCenter::sharedDataCenter()->friendDataSource.getData();
  f.friendNotifyFlag = 1;
  c.updateCityFriendState();
  ASSERT_TRUE(mapSprite(0)->isVisible());
  Point p = spriteAt(6);
  c.touchEventDown(p.x + 5, p.y + 5);
  c.touchEventUp(p.x + 5, p.y + 5);
  EXPECT_FALSE(mapSprite(0)->isVisible());
  f.friendNotifyFlag = 0;
}

struct DialogCase {
  const char* name;
  MainPages::Screen screen;
  int item;  // where the tapped button stands
  bool gift;
};

TEST_F(MainCityTest, TheTaskAndGiftButtonsOpenTheirDialogsCentred) {
  const DialogCase cases[] = {{"daily tasks", MainPages::SCREEN_DAILY_TASK, 2, false},
                              {"gift bags", MainPages::SCREEN_GIFT_BAG, 3, true}};
  for (const DialogCase& dc : cases) {
    SCOPED_TRACE(dc.name);
    std::vector<MainPages::Screen> made;
    for (MainPages::Screen s : {MainPages::SCREEN_DAILY_TASK, MainPages::SCREEN_GIFT_BAG})
      MainPages::registerScreen(s, [&made, s] {
        made.push_back(s);
        Component* d = new Component();
        d->setSize(200, 100);
        return d;
      });
    MainCityScene& c = build();
    Point p = itemAt(dc.item);
    c.touchEventDown(p.x + 5, p.y + 5);
    c.touchEventUp(p.x + 5, p.y + 5);
    ASSERT_EQ(made, std::vector<MainPages::Screen>{dc.screen});
    ASSERT_EQ(c.getPopComponentsCount(), 1);
    Component* d = c.getPopComponent(0);
    EXPECT_EQ(d->getX(), (kScreenW - 200) / 2);
    EXPECT_EQ(d->getY(), (kScreenH - 100) / 2);
    c.removePopComponent(d);
    delete d;
    MainPages::clear();
  }
  // Without a dialog made (the feature not there yet), a tap opens nothing.
  MainCityScene& c = build();
  Point p = itemAt(2);
  c.touchEventDown(p.x + 5, p.y + 5);
  c.touchEventUp(p.x + 5, p.y + 5);
  EXPECT_EQ(c.getPopComponentsCount(), 0);
}

TEST_F(MainCityTest, TheLordHintByLevelAndGuide) {
  // No global-variable table: the early level is 1 and the late level 44.
  const std::vector<LordHintCase> cases = {
      {"before the position guide, level 1", 0, 1, true},
      {"before the position guide, level 0", 0, 0, false},
      {"after the position guide, level 43", 4, 43, false},
      {"after the position guide, level 44", 4, 44, true},
      {"palace visited", 4 | 128, 60, false},
      {"palace visited before the guide", 128, 60, true},
  };
  expectLordHints(build(), cases);
}

TEST_F(MainCityTest, TheHintLevelsComeFromGlobalVariables57And61) {
  zeltest::TableRoot tables;
  GameDBConfigProto::TGlobalVariable early, late;
  early.iID = 57;
  early.sParam = "5";
  late.iID = 61;
  late.sParam = "30";
  ASSERT_TRUE(
      tables.writeFile<ClientDataTable::TDGlobalVariable>("globalvariable.d", {{57, early}, {61, late}}));
  DBSearcher::destroyInstance();
  MainCityScene& c = build();
  EXPECT_EQ(c.getEarlyLordHintLevel(), 5);
  EXPECT_EQ(c.getLateLordHintLevel(), 30);
  const std::vector<LordHintCase> cases = {
      {"before the guide, level 4", 0, 4, false},
      {"before the guide, level 5", 0, 5, true},
      {"after the guide, level 29", 4, 29, false},
      {"after the guide, level 30", 4, 30, true},
  };
  expectLordHints(c, cases);
  city.reset();
  DBSearcher::destroyInstance();
}

TEST_F(MainCityTest, TheControllerFetchesTheInboxThroughTheTestServer) {
  zeltest::ProtocolState state;
  state.login();
  zeltest::GameTestServer server;
  server.on(msg::GiftInboxList::kId, [&server](const zeltest::GamePacket&) {
    ShopSvrClientProto::TGiftInboxListInfoRsp r;
    r.vecGiftInboxInfo.resize(3);
    r.vecGiftInboxInfo[1].iGainGiftTimeStamp = 77;
    r.iParam2 = 1234;
    return std::vector<zeltest::GamePacket>{server.reply(msg::GiftInboxList::kId, zeltest::wyzPayload(r))};
  });
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(zeltest::connectTo(*game->getCommunicationMgr(), server));

  MainCityScene& c = build();
  frames(2);  // the controller comes and asks
  zeltest::GamePacket sent;
  ASSERT_TRUE(server.waitForRequest(msg::GiftInboxList::kId, &sent));
  ShopSvrClientProto::TGiftInboxListInfoReq req;
  oyb::WyzReader is(sent.payload.data(), sent.payload.size());
  req.readFrom(is);
  EXPECT_EQ(req.iUin, 10001u);
  const InboxData& inbox = DataCenter::sharedDataCenter()->inboxDataSource.getData();
  ASSERT_TRUE(zeltest::waitFor([&] {
    game->handle(0.016f);
    return inbox.vecInboxInfo.size() == 3;
  }));
  EXPECT_EQ(inbox.vecInboxInfo[1].iGainGiftTimeStamp, 77);
  EXPECT_EQ(inbox.svrTimeStamp, 1234u);
  EXPECT_TRUE(c.getInboxIcon()->isVisible());
  EXPECT_TRUE(at(c.getInboxIcon(), 4));
}

TEST_F(MainCityTest, TheControllerTakesOnlyTheInboxReply) {
  MainCityController controller;
  ShopSvrClientProto::TGiftInboxListInfoRsp rsp;
  rsp.vecGiftInboxInfo.resize(1);
  EXPECT_FALSE(controller.execute(msg::CommonBuy::kId, &rsp));
  EXPECT_TRUE(DataCenter::sharedDataCenter()->inboxDataSource.getData().vecInboxInfo.empty());
  EXPECT_TRUE(controller.execute(msg::GiftInboxList::kId, &rsp));
  EXPECT_EQ(DataCenter::sharedDataCenter()->inboxDataSource.getData().vecInboxInfo.size(), 1u);
}

}  // namespace
}  // namespace citytest
