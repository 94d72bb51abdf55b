// The archived app records against archives laid out by hand in the
// phone's keyed layout: each golden reads back field by field, and a
// record written by the archiver gives the golden's very tree.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <string>

#include "ZRExtention/OpenApi/AppCommunicate/AppRecords.h"
#include "compat/foundation/PropertyList.h"

using fnd::Bytes;
using fnd::NSKeyedArchiver;
using fnd::NSKeyedUnarchiver;

namespace {

std::string uid(int n) {
  return "<dict><key>CF$UID</key><integer>" + std::to_string(n) + "</integer></dict>";
}
std::string str(const std::string& s) { return "<string>" + s + "</string>"; }
std::string key(const std::string& k) { return "<key>" + k + "</key>"; }

// An archive of one root object (UID 1) and the rest of $objects.
Bytes archive(const std::string& objects) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
                    key("$version") + "<integer>100000</integer>" + key("$archiver") +
                    str("NSKeyedArchiver") + key("$top") + "<dict>" + key("root") + uid(1) + "</dict>" +
                    key("$objects") + "<array>" + str("$null") + objects + "</array></dict></plist>";
  return Bytes(xml.begin(), xml.end());
}

std::string classRecord(const std::string& name) {
  return "<dict>" + key("$classes") + "<array>" + str(name) + str("NSObject") + "</array>" +
         key("$classname") + str(name) + "</dict>";
}

// The archive's tree as libplist writes it as XML: the same text for the
// same tree whatever form the archive came in.
std::string tree(const Bytes& data) {
  plist_t node = fnd::plistFromData(data);
  if (!node) return "(not a property list)";
  std::optional<Bytes> xml = fnd::dataFromPlist(node, fnd::PropertyListFormat::Xml);
  plist_free(node);
  return xml ? std::string(xml->begin(), xml->end()) : "(no XML)";
}

class AppRecords : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tavvi::registerAppRecordCoding(); }
};

// Worked out by hand: the object, then its texts in the order they are
// coded, then its class; numbers and flags inline.
const Bytes& settingGolden() {
  static const Bytes golden =
      archive("<dict>" + key("appID") + uid(2) + key("openID") + uid(3) + key("flag") +
              "<integer>7</integer>" + key("appAddedByUser") + "<true/>" + key("$class") + uid(4) +
              "</dict>" + str("tv8a7e61") + str("oTv-1") + classRecord("AppSettingItem"));
  return golden;
}

}  // namespace

TEST_F(AppRecords, ASettingItemReadsFromTheGoldenAndWritesItBack) {
  std::string error;
  fnd::Decoded d = NSKeyedUnarchiver::unarchiveObjectWithData(settingGolden(), &error);
  ASSERT_EQ(error, "");
  auto item = d.as<tavvi::AppSettingItem>();
  ASSERT_TRUE(item);
  EXPECT_EQ(d.className, "AppSettingItem");
  EXPECT_EQ(item->appID, "tv8a7e61");
  EXPECT_EQ(item->openID, "oTv-1");
  EXPECT_EQ(item->flag, 7);
  EXPECT_TRUE(item->appAddedByUser);

  std::optional<Bytes> written = NSKeyedArchiver::archivedDataWithRootObject(*item);
  ASSERT_TRUE(written);
  ASSERT_NE(tree(settingGolden()).find("<string>AppSettingItem</string>"), std::string::npos);
  EXPECT_EQ(tree(*written), tree(settingGolden()));
}

TEST_F(AppRecords, ANewRecordHoldsNothingAndMissingTextsStayMissing) {
  tavvi::AppSettingItem empty;
  std::optional<Bytes> a = NSKeyedArchiver::archivedDataWithRootObject(empty);
  ASSERT_TRUE(a);
  // No texts: both refer to $null, and only the class follows the object.
  const Bytes golden = archive("<dict>" + key("appID") + uid(0) + key("openID") + uid(0) + key("flag") +
                               "<integer>0</integer>" + key("appAddedByUser") + "<false/>" + key("$class") +
                               uid(2) + "</dict>" + classRecord("AppSettingItem"));
  EXPECT_EQ(tree(*a), tree(golden));
  auto back = NSKeyedUnarchiver::unarchiveObjectWithData(*a).as<tavvi::AppSettingItem>();
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->appID.has_value());
  EXPECT_FALSE(back->openID.has_value());

  tavvi::AppRegisterInfo info;
  EXPECT_EQ(info.text(), "{ name:(null) appid:(null)}");
  auto r = NSKeyedUnarchiver::unarchiveObjectWithData(*NSKeyedArchiver::archivedDataWithRootObject(info))
               .as<tavvi::AppRegisterInfo>();
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->added || r->needUpdateInfo || r->isnewapp);
  EXPECT_FALSE(r->appName.has_value());
  EXPECT_EQ(r->appInfoVer, 0);
  EXPECT_EQ(r->nextupdateinfotime, 0);
}

TEST_F(AppRecords, ARegistrationReadsFromTheGoldenAndWritesItBack) {
  // The keys in the order they are coded; texts take UIDs 2 onwards.
  struct Entry {
    const char* key;
    std::string inline_;  // a number or flag; empty for a text
    const char* text;
  };
  const Entry entries[] = {
      {"added", "<true/>", nullptr},
      {"appID", "", "tv8a7e61"},
      {"appIdentifier", "", "com.example.varnok"},
      {"appName", "", "瓦诺克"},
      {"appName4ZhTw", "", "瓦諾克"},
      {"appName4EnUs", "", "Varnok"},
      {"description", "", "策略卡牌"},
      {"description4EnUs", "", "A strategy card game"},
      {"description4ZhTw", "", "策略卡牌遊戲"},
      {"appurl", "", "https://apps.example/varnok"},
      {"needUpdateInfo", "<true/>", nullptr},
      {"needUpdateIcon", "<false/>", nullptr},
      {"needUpdateWaterMark", "<true/>", nullptr},
      {"appInfoVer", "<integer>5000000000</integer>", nullptr},
      {"appiconurl", "", "https://cdn.example/icon.png"},
      {"appwatermarkurl", "", "https://cdn.example/mark.png"},
      {"lastUpdateInfoTime", "<integer>1700000000</integer>", nullptr},
      {"lastUpdateWatermarkTime", "<integer>1700000100</integer>", nullptr},
      {"lastUpdateIconTime", "<integer>1700000200</integer>", nullptr},
      {"apptypelist", "", "game,card"},
      {"appdevinfo", "", "Varnok Studio"},
      {"appinfoflag", "<integer>3</integer>", nullptr},
      {"appupdateversion", "<integer>-2</integer>", nullptr},
      {"appcanshownew", "<false/>", nullptr},
      {"isnewapp", "<true/>", nullptr},
      {"appdownloadurl", "", "https://apps.example/varnok.ipa"},
      {"appdownloadurlmd5", "", "0cc175b9c0f1b6a831c399e269772661"},
      {"nextupdateinfotime", "<integer>1700086400</integer>", nullptr},
  };
  std::string object = "<dict>", texts;
  int next = 2;
  for (const Entry& e : entries) {
    object += key(e.key) + (e.text ? uid(next++) : e.inline_);
    if (e.text) texts += str(e.text);
  }
  object += key("$class") + uid(next) + "</dict>";
  const Bytes golden = archive(object + texts + classRecord("AppRegisterInfo"));

  std::string error;
  auto r = NSKeyedUnarchiver::unarchiveObjectWithData(golden, &error).as<tavvi::AppRegisterInfo>();
  ASSERT_EQ(error, "");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->added);
  EXPECT_EQ(r->appID, "tv8a7e61");
  EXPECT_EQ(r->appName4ZhTw, "瓦諾克");
  EXPECT_EQ(r->description4EnUs, "A strategy card game");
  EXPECT_EQ(r->appurl, "https://apps.example/varnok");
  EXPECT_TRUE(r->needUpdateInfo);
  EXPECT_FALSE(r->needUpdateIcon);
  EXPECT_TRUE(r->needUpdateWaterMark);
  EXPECT_EQ(r->appInfoVer, 5000000000LL);  // a whole integer, wider than 32 bits
  EXPECT_EQ(r->lastUpdateWatermarkTime, 1700000100);
  EXPECT_EQ(r->appdevinfo, "Varnok Studio");
  EXPECT_EQ(r->appinfoflag, 3);
  EXPECT_EQ(r->appupdateversion, -2);
  EXPECT_FALSE(r->appcanshownew);
  EXPECT_TRUE(r->isnewapp);
  EXPECT_EQ(r->appdownloadurlmd5, "0cc175b9c0f1b6a831c399e269772661");
  EXPECT_EQ(r->nextupdateinfotime, 1700086400);
  EXPECT_EQ(r->text(), "{ name:瓦诺克 appid:tv8a7e61}");

  std::optional<Bytes> written = NSKeyedArchiver::archivedDataWithRootObject(*r);
  ASSERT_TRUE(written);
  EXPECT_EQ(tree(*written), tree(golden));
}

TEST_F(AppRecords, ANextUpdateTimeTooWideForItsFieldIsNotCut) {
  const Bytes golden = archive("<dict>" + key("nextupdateinfotime") + "<integer>4294967296</integer>" +
                               key("$class") + uid(2) + "</dict>" + classRecord("AppRegisterInfo"));
  auto r = NSKeyedUnarchiver::unarchiveObjectWithData(golden).as<tavvi::AppRegisterInfo>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->nextupdateinfotime, 0);
}
