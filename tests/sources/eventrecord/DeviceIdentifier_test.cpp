// The device identifier: the keychain store with its key-store fallback,
// the request's body and the reply that updates the model and keychain.
#include <gtest/gtest.h>

#include "base/system/zelSettings.h"
#include "compat/foundation/Keychain.h"
#include "compat/foundation/RunLoop.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/common/AnaModel.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "support/vny/VnyNetFixture.h"
#include "sources/common/utils/AnaBundleUtil.h"
#include "sources/eventrecord/AnaKrellUtil.h"
#include "sources/eventrecord/AnalyticsEventModule.h"
#include "sources/eventrecord/model/NSOltanPackage.h"
#include "sources/eventrecord/network/AnaOltanSyncHandler.h"
#include "support/fs/TestDir.h"
#include "support/vnypeer/VnyPeerEvents.h"

namespace vnytest {
namespace {

using vny::AnaKrellUtil;

const std::string kService = "orvex.mlumo.analytics";

class KeychainStoreTest : public VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    zelframe::Settings::set("zel.keychain_file", zeltest::testFile("keychain") + "/keychain.plist");
  }
  void TearDown() override {
    zelframe::Settings::unset("zel.keychain_file");
    VnyTest::TearDown();
  }
  // A keychain that takes nothing: its file would sit under a plain file.
  void breakKeychain() {
    std::string blocker = zeltest::testFile("blocker");
    FILE* f = fopen(blocker.c_str(), "w");
    ASSERT_TRUE(f);
    fclose(f);
    zelframe::Settings::set("zel.keychain_file", blocker + "/keychain.plist");
  }
};

TEST_F(KeychainStoreTest, StoringTheSameOrKeepingTheOldTextSucceedsWithoutAChange) {
  fnd::NSError e;
  ASSERT_TRUE(AnaKrellUtil::storeUsername(std::string("acct"), std::string("one"), kService, true, &e));
  EXPECT_EQ("one", AnaKrellUtil::getPasswordForUsername(std::string("acct"), kService, &e).value_or(""));
  EXPECT_TRUE(AnaKrellUtil::storeUsername(std::string("acct"), std::string("two"), kService, false, &e));
  EXPECT_EQ("one", AnaKrellUtil::getPasswordForUsername(std::string("acct"), kService, &e).value_or(""));
  EXPECT_TRUE(AnaKrellUtil::storeUsername(std::string("acct"), std::string("two"), kService, true, &e));
  EXPECT_EQ("two", AnaKrellUtil::getPasswordForUsername(std::string("acct"), kService, &e).value_or(""));
  EXPECT_TRUE(AnaKrellUtil::deleteItemForUsername(std::string("acct"), kService, &e));
  EXPECT_FALSE(AnaKrellUtil::getPasswordForUsername(std::string("acct"), kService, &e));
  EXPECT_EQ(0, e.code()) << "a missing item is no error";
}

TEST_F(KeychainStoreTest, MissingArgumentsAndItemsWithoutDataAreErrors) {
  fnd::NSError e;
  EXPECT_FALSE(AnaKrellUtil::getPasswordForUsername(std::nullopt, kService, &e));
  EXPECT_EQ(-2000, e.code());
  EXPECT_EQ("VNYKeychainUtilsErrorDomain", e.domain());
  EXPECT_FALSE(AnaKrellUtil::storeUsername(std::string("a"), std::nullopt, kService, true, &e));
  EXPECT_EQ(-2000, e.code());

  fnd::KeychainItem empty;
  empty.service = kService;
  empty.account = "vny.oltan";
  ASSERT_EQ(0, fnd::Keychain::defaultKeychain()->add(empty));
  EXPECT_FALSE(AnaKrellUtil::getPasswordForUsername(std::string("vny.oltan"), kService, &e));
  EXPECT_EQ(-1999, e.code());
  // The next store deletes it and writes it again.
  EXPECT_TRUE(AnaKrellUtil::saveOltan(std::string("OL7")));
  EXPECT_EQ("OL7", AnaKrellUtil::getOltan().value_or(""));
}

TEST_F(KeychainStoreTest, TheOpenDeviceIdIsMadeOnceAndKept) {
  std::optional<std::string> first = AnaKrellUtil::getOpenUdid();
  ASSERT_TRUE(first);
  EXPECT_EQ(36u, first->size());
  restart();
  EXPECT_EQ(*first, AnaKrellUtil::getOpenUdid().value_or(""));
}

TEST_F(KeychainStoreTest, WithoutAKeychainTheIdentifierFallsBackToTheKeyStoreAndSurvivesARestart) {
  breakKeychain();
  EXPECT_FALSE(AnaKrellUtil::saveOltan(std::string("OL-fallback")));
  EXPECT_EQ("OL-fallback", vny::AnaBundleUtil::getAnaOltan());
  restart();
  EXPECT_EQ("OL-fallback", AnaKrellUtil::getOltan().value_or("")) << "read from .vny.plist";
  std::optional<std::string> udid = AnaKrellUtil::getOpenUdid();
  ASSERT_TRUE(udid);
  restart();
  EXPECT_EQ(*udid, AnaKrellUtil::getOpenUdid().value_or(""));
}

TEST(OltanPackageTest, TheRequestBodyIsTheSixFieldsWithoutAStructHead) {
  vny::NSOltanPackage p;
  p.oLTAN = "O";
  p.mac = "M";
  p.guid = "G";
  vny::AnaWyzOutputStream os;
  p.setDataToBuffer(&os);
  const char expected[] = {0x06, 1, 'O', 0x16, 0, 0x26, 1, 'M', 0x36, 0, 0x46, 1, 'G', 0x56, 0};
  EXPECT_EQ(std::string(expected, sizeof expected),
            std::string(reinterpret_cast<const char*>(os.getBuffer()), os.getLength()));
  p.setDataToBuffer(nullptr);

  vny::NSOltanPackage reply;
  reply.mac = "kept";
  vny::AnaWyzInputStream is;
  const char body[] = {0x06, 3, 'N', 'E', 'W'};
  is.setBuffer(body, sizeof body);
  reply.initLocalObjWithHixBuffer(&is);
  EXPECT_EQ("NEW", reply.oLTAN.value_or(""));
  EXPECT_EQ("kept", reply.mac.value_or("")) << "only the identifier is read";
  vny::AnaWyzInputStream bad;
  const char cut[] = {0x06, 9, 'N'};
  bad.setBuffer(cut, sizeof cut);
  reply.initLocalObjWithHixBuffer(&bad);
  EXPECT_EQ("", reply.oLTAN.value_or("x"));
}

class OltanSyncTest : public VnyNetTest {
 protected:
  void SetUp() override {
    VnyNetTest::SetUp();
    zelframe::Settings::set("zel.keychain_file", zeltest::testFile("keychain") + "/keychain.plist");
    vny::Analytics::resetForTesting();
    vny::AnalyticsEventModule::resetForTesting();
    vny::AnalyticsEventModule::sharedInstance();  // its reply kinds
    vny::AnaNetWorkHandlerQueue::sharedInstance()->registHandlerClass<vny::AnaOltanSyncHandler>(
        vny::kOltanHandlerKey);
    model()->setOpenudid("UDID-1");
    model()->setMacadd("02:00:00:00:00:01");
  }
  void TearDown() override {
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    vny::AnalyticsEventModule::resetForTesting();
    vny::Analytics::resetForTesting();
    zelframe::Settings::unset("zel.keychain_file");
    VnyNetTest::TearDown();
  }
  static vny::AnaModel* model() { return vny::AnaModel::getDefualtAnaModel(); }
  bool exchange(size_t uploads) {
    if (!vnyPeer_->waitForUploads(uploads)) return false;
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    return true;
  }
};

TEST_F(OltanSyncTest, TheServersIdentifierReachesTheModelAndTheKeychain) {
  ASSERT_TRUE(vny::AnaOltanSyncHandler::requestOltan());
  ASSERT_TRUE(exchange(1));
  zeltest::VnyPeerUpload u = vnyPeer_->uploads()[0];
  oltan::IOSOLTanPackage sent;
  ASSERT_TRUE(zeltest::vnyPeerOltanRequest(u, &sent)) << u.error;
  EXPECT_EQ("UDID-1", sent.openuuid);
  EXPECT_EQ("02:00:00:00:00:01", sent.mac);
  EXPECT_EQ("", sent.oLTAN);
  std::string given = zeltest::vnyPeerOltanFor(sent);
  EXPECT_EQ(given, model()->oltan());
  EXPECT_EQ(given, AnaKrellUtil::getOltan().value_or(""));
}

TEST_F(OltanSyncTest, EmptyOrRepeatedIdentifiersChangeNothing) {
  model()->setOltan("OL-HELD");
  ASSERT_TRUE(AnaKrellUtil::saveOltan(std::string("OL-KEYCHAIN")));
  for (const char* answer : {"", "OL-HELD"}) {
    SCOPED_TRACE(answer);
    vnyPeer_->clear();
    zeltest::VnyPeerAnswer a;
    a.cmd = 15;
    a.body = zeltest::vnyPeerOltanBody(answer);
    script_.answers[15] = a;
    ASSERT_TRUE(vny::AnaOltanSyncHandler::requestOltan());
    ASSERT_TRUE(exchange(1));
    EXPECT_EQ("OL-HELD", model()->oltan());
    EXPECT_EQ("OL-KEYCHAIN", AnaKrellUtil::getOltan().value_or("")) << "the keychain is not written";
  }
}

TEST_F(OltanSyncTest, WithoutAReportServerNothingIsSent) {
  zelframe::Settings::unset(vny::kVnyReportUrlSetting);
  vny::Analytics::resetForTesting();
  ASSERT_TRUE(vny::AnaOltanSyncHandler::requestOltan());
  // A request it queued would have had its exchange once the queue is idle.
  vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(vnyPeer_->uploads().empty());
}

}  // namespace
}  // namespace vnytest
