// The pasteboards shared with the Lumo app and the share API's datastore.
#include <sys/wait.h>
#include <unistd.h>

#include "LumoFixture.h"
#include "compat/foundation/UIPasteboard.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/LumoPasteboard.h"
#include "support/lumo/FakeLumoApp.h"

using namespace lumo;

namespace {

class LumoPasteboards : public lumotest::LumoTest {
 protected:
  void SetUp() override {
    LumoTest::SetUp();
    // The array and record coders, as a first pasteboard would register them.
    registerPasteboardCoding();
    LumoPasteboardMgr::instance()->resetForTesting();
  }
  void TearDown() override {
    LumoPasteboardMgr::instance()->resetForTesting();
    LumoTest::TearDown();
  }
  static std::shared_ptr<LumoPluginMetadata> record(const std::string& bundle, const std::string& scheme) {
    auto m = std::make_shared<LumoPluginMetadata>();
    m->bundleIdentifier = bundle;
    m->scheme = scheme;
    m->displayName = "Varnok";
    m->version = "1.0";
    return m;
  }
};

// Runs `work` in a child process; true when it exited with 0.
bool inChildProcess(const std::function<bool()>& work) {
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) _exit(work() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST_F(LumoPasteboards, RegistrationReplacesInPlaceAndIsReadByAnotherProcess) {
  LumoApiDatastore* store = LumoApiDatastore::instance();
  ASSERT_EQ(store->registerWithMetadata(record("com.other.a", "a")), 0);
  ASSERT_EQ(store->registerWithMetadata(record("com.varnok.game", "old")), 0);
  ASSERT_EQ(store->registerWithMetadata(record("com.other.b", "b")), 0);
  ASSERT_EQ(store->registerWithMetadata(record("com.varnok.game", "orvex222")), 0);
  EXPECT_EQ(store->registerWithMetadata(nullptr), -1);

  auto list = store->getRegisteredPlugins();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ((*list)[0]->bundleIdentifier, std::string("com.other.a"));
  EXPECT_EQ((*list)[1]->scheme, std::string("orvex222"));
  EXPECT_EQ((*list)[2]->bundleIdentifier, std::string("com.other.b"));

  // The Lumo app is another process: it finds the record by the board's
  // name and type and decodes it by class name.
  std::string name = LumoApiDatastore::registerPasteboardName();
  EXPECT_EQ(name, "com.lumo.mlumo.api.registerAppPlugin");
  EXPECT_TRUE(inChildProcess([&] {
    LumoPasteboardMgr::instance()->resetForTesting();
    fnd::UIPasteboard* p = fnd::UIPasteboard::pasteboardWithName(name, false);
    if (!p || !p->isPersistent()) return false;
    auto data = p->dataForPasteboardType(name);
    if (!data) return false;
    auto array = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*data).as<LumoDataArray>();
    if (!array || array->count() != 3) return false;
    auto mine = array->objectArray()[1].as<LumoPluginMetadata>();
    return mine && mine->scheme == std::string("orvex222") && mine->displayName == std::string("Varnok");
  }));

  auto m = record("com.varnok.game", "s");
  m->iconFiles.setObject(fnd::Value::data(fnd::Bytes(12, 1)), fnd::Value("icon.png"));
  EXPECT_EQ(m->description(),
            "ApiVersion: 1\nscheme: s\ndisplayName: Varnok\nbundleIdentifier: com.varnok.game\nversion: 1.0\n"
            "iconFiles:\n{\niconname: icon.png\niconsize: 12\n}");
}

TEST_F(LumoPasteboards, AdItemsMessagesAndTheWrongKindOfWrapper) {
  LumoApiDatastore* store = LumoApiDatastore::instance();
  auto ad = std::make_shared<LumoApiAdItem>();
  ad->title = "first";
  auto ad2 = std::make_shared<LumoApiAdItem>();
  ad2->title = "second";
  ASSERT_EQ(store->setAdItemArray(std::vector<std::shared_ptr<LumoApiAdItem>>{ad, ad2}), 0);
  auto ads = store->getAdItemArray();
  ASSERT_TRUE(ads);
  ASSERT_EQ(ads->size(), 2u);
  EXPECT_EQ((*ads)[1]->title, std::string("second"));
  EXPECT_EQ(store->setAdItemArray(std::nullopt), 0);
  EXPECT_FALSE(store->getAdItemArray());

  auto message = LumoApiMessage::messageWithObject(LumoApiTextObject::objectWithText(std::string("x")), 4);
  ASSERT_EQ(store->setApiMessage(message), 0);
  ASSERT_TRUE(store->getApiMessage());
  EXPECT_EQ(store->getApiMessage()->type, 4u);
  store->clearApiMessage();
  EXPECT_FALSE(store->getApiMessage());

  // The name taken by an object wrapper has no array wrapper.
  LumoPasteboardMgr* mgr = LumoPasteboardMgr::instance();
  mgr->resetForTesting();
  EXPECT_FALSE(mgr->getObjectPasteboardByName(""));
  ASSERT_TRUE(mgr->getObjectPasteboardByName(LumoApiDatastore::adItemsPasteboardName()));
  EXPECT_FALSE(mgr->getArrayPasteboardByName(LumoApiDatastore::adItemsPasteboardName()));
  EXPECT_EQ(store->setAdItemArray(std::nullopt), -1);
  EXPECT_EQ(mgr->getObjectPasteboardByName(LumoApiDatastore::adItemsPasteboardName()),
            mgr->getObjectPasteboardByName(LumoApiDatastore::adItemsPasteboardName()));
}

TEST_F(LumoPasteboards, AnUndecodableElementIsAPlaceholder) {
  LumoDataArray list;
  auto ad = std::make_shared<LumoApiAdItem>();
  list.addObject(ad);
  list.addObject(nullptr);
  list.addObject(ad);
  ASSERT_EQ(list.count(), 2u);
  list.archives()[0] = fnd::Bytes{'b', 'a', 'd'};
  auto back =
      fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*fnd::NSKeyedArchiver::archivedDataWithRootObject(list))
          .as<LumoDataArray>();
  ASSERT_TRUE(back);
  auto items = back->objectArray();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[0].isNil());
  EXPECT_TRUE(items[1].as<LumoApiAdItem>());
  EXPECT_FALSE(list.replaceObjectAtIndex(2, ad));
  EXPECT_FALSE(list.removeObjectAtIndex(2));
  EXPECT_TRUE(list.removeObjectAtIndex(0));
  EXPECT_EQ(list.count(), 1u);
}

TEST_F(LumoPasteboards, LargeDataGoesToTheGeneralBoardWhenTheLumoAppTakesIt) {
  LumoApiDatastore* store = LumoApiDatastore::instance();
  fnd::Bytes big(3 * 1024 * 1024);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  fnd::Dictionary large{{"file_data", fnd::Value::data(big)},
                        {"previewimagedata", fnd::Value::data(fnd::Bytes{5})}};

  ASSERT_EQ(store->setApiLargeData(large), 0);
  EXPECT_EQ(store->getApiLargeData()["file_data"].bytes(), big);
  EXPECT_TRUE(store->getApiLargeDataByGeneralPastboard().isNull());

  // What the user copied stays on the general board beside the share.
  fnd::UIPasteboard::generalPasteboard()->setDataForPasteboardType(fnd::Bytes{'u'}, "public.utf8-plain-text");
  zeltest::FakeLumoApp app;  // answers "mlumoopensdkapiV2://"
  ASSERT_TRUE(LumoApiDatastore::isLumoSupportApiGeneralPastboard());
  store->clearApiLargeData();
  ASSERT_EQ(store->setApiLargeData(large), 0);
  EXPECT_TRUE(store->getApiLargeData().isNull());
  EXPECT_EQ(store->getApiLargeDataByGeneralPastboard()["file_data"].bytes(), big);
  EXPECT_EQ(fnd::UIPasteboard::generalPasteboard()->dataForPasteboardType("public.utf8-plain-text"),
            fnd::Bytes{'u'});
  store->clearApiLargeData();
  EXPECT_TRUE(store->getApiLargeDataByGeneralPastboard().isNull());
  EXPECT_TRUE(fnd::UIPasteboard::generalPasteboard()->containsPasteboardType("public.utf8-plain-text"));
}
