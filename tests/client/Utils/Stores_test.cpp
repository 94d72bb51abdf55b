// The in-memory stores: byte blocks and texts by key, and the zone-list
// record kept Wyz-encoded in the bundle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/Notification/NotificationCenter.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Utils/Bundle.h"
#include "client/Utils/GlobalDataUtil.h"
#include "client/Utils/UserDefault.h"

using namespace zelframe;

namespace {

std::vector<uint8_t> blockOf(const Bundle& b, const char* key) {
  int size = -1;
  const void* d = b.getVoidForKey(key, size);
  if (!d) return {};
  const uint8_t* p = static_cast<const uint8_t*>(d);
  return std::vector<uint8_t>(p, p + size);
}

TEST(BundleTest, BlocksTakeTheSizeOfTheLastStore) {
  Bundle b;
  const char ten[] = "0123456789";
  b.setVoidForKey("k", ten, 10);
  EXPECT_EQ(blockOf(b, "k").size(), 10u);
  b.setVoidForKey("k", "wxyz", 4);
  EXPECT_EQ(blockOf(b, "k"), (std::vector<uint8_t>{'w', 'x', 'y', 'z'}));

  // Nothing stored: one zero byte.
  b.setVoidForKey("empty", nullptr, 0);
  EXPECT_EQ(blockOf(b, "empty"), std::vector<uint8_t>{0});

  // A block of another size comes back zero-filled.
  Bundle::Entry* e = b.getElementForKey("k", 6);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->data, std::vector<uint8_t>(6, 0));
}

TEST(BundleTest, MissingKeysGiveTheFallbackAndLeaveTheSize) {
  Bundle b;
  int size = 42;
  int fallback = 0;
  EXPECT_EQ(b.getVoidForKey("none", size, &fallback), &fallback);
  EXPECT_EQ(size, 42);
  b.setVoidForKey("gone", "a", 1);
  b.removeValueForKey("gone");
  EXPECT_EQ(b.getVoidForKey("gone", size), nullptr);
  // Empty keys are refused.
  b.setVoidForKey("", "a", 1);
  EXPECT_EQ(b.getVoidForKey("", size), nullptr);
  EXPECT_EQ(b.getElementForKey(nullptr, 3), nullptr);
}

// Two keys alike in their first 255 characters would be one key in a fixed
// 256-byte field; they are two here, and the long one is found whole.
TEST(BundleTest, LongKeysAreKeptWhole) {
  Bundle b;
  std::string a(300, 'a'), c(300, 'a');
  c.back() = 'c';
  b.setVoidForKey(a.c_str(), "1", 1);
  b.setVoidForKey(c.c_str(), "2", 1);
  EXPECT_EQ(blockOf(b, a.c_str()), std::vector<uint8_t>{'1'});
  EXPECT_EQ(blockOf(b, c.c_str()), std::vector<uint8_t>{'2'});
  EXPECT_TRUE(blockOf(b, a.substr(0, 255).c_str()).empty());
}

TEST(UserDefaultTest, AShorterTextReplacesALongerOneWhole) {
  UserDefault* d = UserDefault::sharedInstance();
  d->setStringForKey("t", "abc");
  EXPECT_EQ(d->getStringForKey("t"), "abc");
  d->setStringForKey("t", "xy");
  EXPECT_EQ(d->getStringForKey("t"), "xy");
  EXPECT_EQ(d->getStringForKey("missing", "fb"), "fb");
  EXPECT_EQ(d->getStringForKey("missing"), "");
  d->setStringForKey(kAnnouncementKey, "公告");
  EXPECT_EQ(d->getStringForKey("ANNOUCEMENT"), "公告");
  d->removeValueForKey("t");
  d->removeValueForKey(kAnnouncementKey);
  EXPECT_EQ(d->getStringForKey("t", "none"), "none");
}

class ZoneListRecordTest : public ::testing::Test {
 protected:
  ZoneListRecordTest() { GlobalDataUtil::setBundle(&bundle); }
  ~ZoneListRecordTest() override { GlobalDataUtil::setBundle(nullptr); }
  Bundle bundle;
};

TEST_F(ZoneListRecordTest, NothingStoredGivesTheDefaults) {
  DirSvrClientProto::TGetZoneListRsp r = GlobalDataUtil::getZoneListData();
  EXPECT_EQ(r, DirSvrClientProto::TGetZoneListRsp());
  EXPECT_TRUE(r.bUpdatePubKey);
}

TEST_F(ZoneListRecordTest, StoredAndReadBack) {
  DirSvrClientProto::TGetZoneListRsp r;
  DirSvrClientProto::TGameZoneInfo z;
  z.nZoneID = 3;
  z.nZoneStatus = 1;
  z.sZoneName = "一区";
  r.vecGameZoneInfo.push_back(z);
  r.nReturn = 0;
  r.sAnnouncement = "hello";
  r.bUpdatePubKey = false;
  GlobalDataUtil::putZoneListData(&r);

  // Under its key, as the reply's tag-encoded fields: an empty list at tag 0
  // (type 9, length 0), the list of one zone at tag 1, ...
  int size = 0;
  const uint8_t* raw = static_cast<const uint8_t*>(bundle.getVoidForKey("KEY_ZONELIST", size));
  ASSERT_NE(raw, nullptr);
  ASSERT_GE(size, 3);
  EXPECT_EQ(raw[0], 0x09);  // tag 0, list
  EXPECT_EQ(raw[1], 0x0C);  // its length 0, written as the zero type
  EXPECT_EQ(raw[2], 0x19);  // tag 1, list

  EXPECT_EQ(GlobalDataUtil::getZoneListData(), r);

  // A second store replaces the first.
  DirSvrClientProto::TGetZoneListRsp other;
  other.nReturn = 5;
  GlobalDataUtil::putZoneListData(&other);
  EXPECT_EQ(GlobalDataUtil::getZoneListData(), other);
}

TEST_F(ZoneListRecordTest, ADamagedRecordReportsTheDecodingError) {
  const uint8_t broken[] = {0x19, 0x00};  // a list at tag 1 whose length is cut off
  bundle.setVoidForKey("KEY_ZONELIST", broken, sizeof broken);
  EXPECT_THROW(GlobalDataUtil::getZoneListData(), oyb::WyzException);
}

TEST(NotificationCenterTest, RemovingFromAnEmptyRegistryDoesNothing) {
  NotificationCenter* c = NotificationCenter::sharedNotificationCenter();
  c->removeObserver(nullptr, "any");
  c->removeObserver(nullptr, nullptr);
  NotificationCenter::destroyNotificationCenter();
  EXPECT_NE(NotificationCenter::sharedNotificationCenter(), nullptr);
  NotificationCenter::destroyNotificationCenter();
}

}  // namespace
