#include "compat/foundation/Keychain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Plistutil.h"
#include "support/stores/StoreRoots.h"
#include "support/clock/FakeClock.h"
#include "support/media/MediaFiles.h"

using fnd::Keychain;
using fnd::KeychainItem;
using fnd::KeychainQuery;

namespace {

class KeychainStore : public zeltest::StoreRoots {
 protected:
  Keychain* k = Keychain::defaultKeychain();

  static KeychainItem item(const std::string& service, const std::string& account, const std::string& data) {
    KeychainItem i;
    i.service = service;
    i.account = account;
    i.label = service;
    i.accessible = "after first unlock";
    i.data = fnd::Bytes(data.begin(), data.end());
    return i;
  }
  static std::string text(const KeychainItem& i) { return std::string(i.data.begin(), i.data.end()); }
};

}  // namespace

TEST_F(KeychainStore, AddUpdateCopyAndDeleteWithThePlatformsCodes) {
  zeltest::FakeClock clock(1500000000000ull);
  const std::string svc = "orvex.mlumo.analytics";
  EXPECT_EQ(k->copyMatching(KeychainQuery{svc, std::string("vny.oltan"), {}}, nullptr), -25300);
  EXPECT_EQ(k->add(item(svc, "vny.oltan", "id-1")), fnd::errSecSuccess);
  EXPECT_EQ(k->add(item(svc, "vny.uuid", "uuid-1")), fnd::errSecSuccess);
  EXPECT_EQ(k->add(item(svc, "vny.oltan", "again")), -25299);

  KeychainItem got;
  ASSERT_EQ(k->copyMatching(KeychainQuery{svc, std::string("vny.oltan"), {}}, &got), fnd::errSecSuccess);
  EXPECT_EQ(text(got), "id-1");
  EXPECT_EQ(got.label, svc);
  EXPECT_EQ(got.accessible, "after first unlock");
  EXPECT_DOUBLE_EQ(got.created, 1500000000.0);

  clock.set(1500000060000ull);
  fnd::KeychainChanges change;
  change.data = fnd::Bytes{'i', 'd', '-', '2'};
  EXPECT_EQ(k->update(KeychainQuery{svc, std::string("vny.oltan"), svc}, change), fnd::errSecSuccess);
  EXPECT_EQ(k->update(KeychainQuery{svc, std::string("vny.oltan"), std::string("other label")}, change),
            -25300);
  ASSERT_EQ(k->copyMatching(KeychainQuery{svc, std::string("vny.oltan"), {}}, &got), fnd::errSecSuccess);
  EXPECT_EQ(text(got), "id-2");
  EXPECT_DOUBLE_EQ(got.modified, 1500000060.0);

  std::vector<KeychainItem> all;
  ASSERT_EQ(k->copyAllMatching(KeychainQuery{svc, {}, {}}, &all), fnd::errSecSuccess);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].account, "vny.uuid");

  EXPECT_EQ(k->remove(KeychainQuery{svc, std::string("vny.oltan"), {}}), fnd::errSecSuccess);
  EXPECT_EQ(k->remove(KeychainQuery{svc, std::string("vny.oltan"), {}}), -25300);
  EXPECT_EQ(k->copyMatching(KeychainQuery{svc, std::string("vny.uuid"), {}}, &got), fnd::errSecSuccess);
}

TEST_F(KeychainStore, FileIsOwnerOnlyAndReadByPlistutil) {
  ASSERT_EQ(k->add(item("push.token", "push.token", "secret-token")), fnd::errSecSuccess);
  std::string path = k->path();
  EXPECT_EQ(path, home + "/Library/Keychains/keychain.plist");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((home + "/Library/Keychains").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string s = zeltest::plistutilXml(path);
  EXPECT_NE(s.find("<key>service</key>"), std::string::npos) << s;
  EXPECT_NE(s.find("<string>push.token</string>"), std::string::npos);
  EXPECT_NE(s.find("c2VjcmV0LXRva2Vu"), std::string::npos);  // the data, in Base64
}

TEST_F(KeychainStore, AnotherProcessSeesTheItems) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int rc = Keychain::defaultKeychain()->add(item("svc", "from-child", "x"));
    _exit(rc == fnd::errSecSuccess ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  KeychainItem got;
  EXPECT_EQ(k->copyMatching(KeychainQuery{std::string("svc"), std::string("from-child"), {}}, &got),
            fnd::errSecSuccess);
  EXPECT_EQ(text(got), "x");
}

TEST_F(KeychainStore, AnUnreadableStoreIsReportedAndKept) {
  std::string path = k->path();
  zelCreateDirectory((home + "/Library/Keychains").c_str());
  ASSERT_TRUE(zeltest::writeBytes(path, fnd::Bytes{'b', 'r', 'o', 'k', 'e', 'n'}));
  EXPECT_EQ(k->add(item("s", "a", "d")), fnd::errSecIO);
  EXPECT_EQ(k->copyMatching(KeychainQuery{std::string("s"), {}, {}}, nullptr), fnd::errSecIO);
  EXPECT_EQ(zeltest::readBytes(path), (fnd::Bytes{'b', 'r', 'o', 'k', 'e', 'n'}));
}
