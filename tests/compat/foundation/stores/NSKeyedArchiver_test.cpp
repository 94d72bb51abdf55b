#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/Text.h"

#include <gtest/gtest.h>

#include "Plistutil.h"
#include "support/fs/TestDir.h"
#include "support/media/MediaFiles.h"

using fnd::Bytes;
using fnd::bytesOf;
using fnd::Decoded;
using fnd::Dictionary;
using fnd::NSKeyedArchiver;
using fnd::NSKeyedUnarchiver;
using fnd::Value;

namespace {

std::string plistutilXml(const Bytes& archive) {
  std::string in = zeltest::testFile("archive.bin");
  zeltest::writeBytes(in, archive);
  return zeltest::plistutilXml(in);
}

// A record of the kind the SDKs archive: a version, texts, a dictionary of
// bytes and a nested record.
class Record : public fnd::NSCoding {
 public:
  std::string className() const override { return "RecordImpl"; }
  void encodeWithCoder(NSKeyedArchiver& c) const override {
    c.encodeInt(apiVersion, "ApiVersion");
    c.encodeObject(Value(scheme), "scheme");
    c.encodeObject(Value(icons), "iconFiles");
    c.encodeBool(flag, "flag");
    c.encodeDouble(ratio, "ratio");
    c.encodeBytes(raw.data(), raw.size(), "raw");
    c.encodeURL(target, "target");
    c.encodeObject(child, "child");
  }
  static fnd::ObjectPtr make(NSKeyedUnarchiver& c) {
    auto r = std::make_shared<Record>();
    r->apiVersion = c.decodeIntForKey("ApiVersion");
    if (r->apiVersion <= 0) return r;
    r->scheme = c.decodeObjectForKey("scheme").value.str();
    r->icons = c.decodeValueForKey("iconFiles").dict();
    r->flag = c.decodeBoolForKey("flag");
    r->ratio = c.decodeDoubleForKey("ratio");
    r->raw = c.decodeBytesForKey("raw");
    r->target = c.decodeURLForKey("target");
    r->child = c.decodeObjectForKey("child").as<Record>();
    return r;
  }

  int apiVersion = 1;
  std::string scheme, target;
  Dictionary icons;
  bool flag = false;
  double ratio = 0;
  Bytes raw;
  std::shared_ptr<Record> child;
};

class KeyedArchive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    NSKeyedArchiver::setClassNameForClass("LumoPluginMetadata", "RecordImpl");
    NSKeyedUnarchiver::setClassForClassName("RecordImpl", "LumoPluginMetadata");
    NSKeyedUnarchiver::registerClass("RecordImpl", &Record::make);
  }
};

}  // namespace

TEST_F(KeyedArchive, DictionaryArchiveHasThePhonesLayout) {
  Dictionary d;
  d.setObject(Value("abc"), Value("kptoken"));
  auto data = NSKeyedArchiver::archivedDataWithRootObject(Value(d));
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(std::string(data->begin(), data->begin() + 8), "bplist00");
  // Worked out by hand: $null, the dictionary, its key, its value, and the
  // class record the dictionary names.
  const std::string expected =
      "<dict>\n\t<key>$version</key>\n\t<integer>100000</integer>\n\t<key>$archiver</key>\n\t"
      "<string>NSKeyedArchiver</string>\n\t<key>$top</key>\n\t<dict>\n\t\t<key>root</key>\n\t\t<dict>\n\t\t\t"
      "<key>CF$UID</key>\n\t\t\t<integer>1</integer>\n\t\t</dict>\n\t</dict>\n\t<key>$objects</"
      "key>\n\t<array>\n\t\t"
      "<string>$null</string>\n\t\t<dict>\n\t\t\t<key>NS.keys</"
      "key>\n\t\t\t<array>\n\t\t\t\t<dict>\n\t\t\t\t\t"
      "<key>CF$UID</key>\n\t\t\t\t\t<integer>2</integer>\n\t\t\t\t</dict>\n\t\t\t</array>\n\t\t\t"
      "<key>NS.objects</key>\n\t\t\t<array>\n\t\t\t\t<dict>\n\t\t\t\t\t<key>CF$UID</key>\n\t\t\t\t\t"
      "<integer>3</integer>\n\t\t\t\t</dict>\n\t\t\t</array>\n\t\t\t<key>$class</key>\n\t\t\t<dict>\n\t\t\t\t"
      "<key>CF$UID</key>\n\t\t\t\t<integer>4</integer>\n\t\t\t</dict>\n\t\t</dict>\n\t\t<string>kptoken</"
      "string>\n\t\t"
      "<string>abc</string>\n\t\t<dict>\n\t\t\t<key>$classes</key>\n\t\t\t<array>\n\t\t\t\t"
      "<string>NSDictionary</string>\n\t\t\t\t<string>NSObject</string>\n\t\t\t</array>\n\t\t\t"
      "<key>$classname</key>\n\t\t\t<string>NSDictionary</string>\n\t\t</dict>\n\t</array>\n</dict>";
  std::string xml = plistutilXml(*data);
  EXPECT_NE(xml.find(expected), std::string::npos) << xml;

  Decoded back = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
  EXPECT_EQ(back.className, "NSDictionary");
  EXPECT_EQ(back.value["kptoken"].str(), "abc");
}

TEST_F(KeyedArchive, ReadsAnArchiveWrittenTheOtherWayRound) {
  // As another program lays it out: "$class" first, mutable classes, a
  // string wrapped in NSString, shared references and a date.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      "<key>$archiver</key><string>NSKeyedArchiver</string>"
      "<key>$objects</key><array>"
      "<string>$null</string>"
      "<dict><key>$class</key><dict><key>CF$UID</key><integer>5</integer></dict>"
      "<key>NS.keys</key><array><dict><key>CF$UID</key><integer>2</integer></dict>"
      "<dict><key>CF$UID</key><integer>3</integer></dict></array>"
      "<key>NS.objects</key><array><dict><key>CF$UID</key><integer>4</integer></dict>"
      "<dict><key>CF$UID</key><integer>6</integer></dict></array></dict>"
      "<string>name</string><string>when</string>"
      "<dict><key>$class</key><dict><key>CF$UID</key><integer>7</integer></dict>"
      "<key>NS.string</key><string>Lumo</string></dict>"
      "<dict><key>$classes</key><array><string>NSMutableDictionary</string><string>NSDictionary</string>"
      "<string>NSObject</string></array><key>$classname</key><string>NSMutableDictionary</string></dict>"
      "<dict><key>$class</key><dict><key>CF$UID</key><integer>8</integer></dict>"
      "<key>NS.time</key><real>86400.5</real></dict>"
      "<dict><key>$classname</key><string>NSMutableString</string></dict>"
      "<dict><key>$classname</key><string>NSDate</string></dict>"
      "</array>"
      "<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>"
      "<key>$version</key><integer>100000</integer>"
      "</dict></plist>";
  std::string error;
  Decoded d = NSKeyedUnarchiver::unarchiveObjectWithData(bytesOf(xml), &error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(d.className, "NSMutableDictionary");
  EXPECT_EQ(d.value["name"].str(), "Lumo");
  EXPECT_DOUBLE_EQ(d.value["when"].timeIntervalSince1970(), 978307200.0 + 86400.5);
}

TEST_F(KeyedArchive, ObjectsKeepTheirClassNamesAndCodingKeysBothWays) {
  Record r;
  r.scheme = "orvex100";
  r.icons.setObject(Value::data(Bytes{1, 2, 3}), Value("Icon.png"));
  r.flag = true;
  r.ratio = 0.25;
  r.raw = {0, 9};
  r.target = "https://example.com/ad";
  r.child = std::make_shared<Record>();
  r.child->scheme = "inner";
  auto data = NSKeyedArchiver::archivedDataWithRootObject(r);
  ASSERT_TRUE(data.has_value());

  std::string xml = plistutilXml(*data);
  for (const char* s : {"<string>LumoPluginMetadata</string>", "<key>ApiVersion</key>",
                        "<key>iconFiles</key>", "<key>scheme</key>", "<string>orvex100</string>",
                        "<string>NSURL</string>", "<key>NS.relative</key>"}) {
    EXPECT_NE(xml.find(s), std::string::npos) << s;
  }
  EXPECT_EQ(xml.find("RecordImpl"), std::string::npos);

  Decoded d = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
  EXPECT_EQ(d.className, "LumoPluginMetadata");
  auto back = d.as<Record>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->apiVersion, 1);
  EXPECT_EQ(back->scheme, "orvex100");
  EXPECT_EQ(back->icons.objectForKey(Value("Icon.png")).bytes(), (Bytes{1, 2, 3}));
  EXPECT_TRUE(back->flag);
  EXPECT_DOUBLE_EQ(back->ratio, 0.25);
  EXPECT_EQ(back->raw, (Bytes{0, 9}));
  EXPECT_EQ(back->target, "https://example.com/ad");
  ASSERT_TRUE(back->child);
  EXPECT_EQ(back->child->scheme, "inner");
  EXPECT_FALSE(back->child->child);
}

TEST_F(KeyedArchive, TopLevelKeysAndPlainValuesOfEveryKind) {
  NSKeyedArchiver a;
  a.encodeInt(100, "maxSize");
  a.encodeInt64(-7, "realDelay");
  a.encodeObject(Value(fnd::Array{Value(1), Value(2.5), Value(true), Value("s"), Value::data(Bytes{4}),
                                  Value::date(1500000000), Value()}),
                 "list");
  auto data = a.finishEncoding();
  ASSERT_TRUE(data.has_value());
  EXPECT_FALSE(a.finishEncoding());  // once only

  NSKeyedUnarchiver u(*data);
  ASSERT_TRUE(u.ok());
  EXPECT_EQ(u.decodeIntForKey("maxSize"), 100);
  EXPECT_EQ(u.decodeInt64ForKey("realDelay"), -7);
  EXPECT_EQ(u.decodeIntForKey("realMax"), 0);
  EXPECT_FALSE(u.containsValueForKey("realMax"));
  Value list = u.decodeValueForKey("list");
  ASSERT_EQ(list.count(), 7u);
  EXPECT_EQ(list.objectAtIndex(0).intValue(), 1);
  EXPECT_DOUBLE_EQ(list.objectAtIndex(1).doubleValue(), 2.5);
  EXPECT_TRUE(list.objectAtIndex(2).isBool());
  EXPECT_EQ(list.objectAtIndex(3).str(), "s");
  EXPECT_EQ(list.objectAtIndex(4).bytes(), (Bytes{4}));
  EXPECT_DOUBLE_EQ(list.objectAtIndex(5).timeIntervalSince1970(), 1500000000);
  EXPECT_TRUE(list.objectAtIndex(6).isNull());
}

TEST_F(KeyedArchive, BadArchivesGiveNilWithAReason) {
  auto wrap = [](const std::string& objects, const std::string& archiver = "NSKeyedArchiver") {
    return bytesOf("<plist><dict><key>$archiver</key><string>" + archiver + "</string><key>$top</key><dict>" +
                   "<key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>" +
                   "<key>$objects</key><array><string>$null</string>" + objects + "</array></dict></plist>");
  };
  const std::string arrayClass = "<dict><key>$classname</key><string>NSArray</string></dict>";
  struct Case {
    const char* name;
    Bytes data;
  } cases[] = {
      {"empty", Bytes()},
      {"not a list", bytesOf("hello")},
      {"other archiver", wrap("<string>x</string>", "Other")},
      {"missing root", wrap("")},
      {"reference outside",
       wrap("<dict><key>$class</key><dict><key>CF$UID</key><integer>2</integer></dict><key>NS.objects</key>"
            "<array><dict><key>CF$UID</key><integer>9</integer></dict></array></dict>" +
            arrayClass)},
      {"self loop",
       wrap("<dict><key>$class</key><dict><key>CF$UID</key><integer>2</integer></dict><key>NS.objects</key>"
            "<array><dict><key>CF$UID</key><integer>1</integer></dict></array></dict>" +
            arrayClass)},
      {"no class", wrap("<dict><key>NS.objects</key><array/></dict>")},
      {"unknown class",
       wrap("<dict><key>$class</key><dict><key>CF$UID</key><integer>2</integer></dict></dict>"
            "<dict><key>$classname</key><string>NoSuchClass</string></dict>")},
  };
  for (const auto& c : cases) {
    std::string error;
    Decoded d = NSKeyedUnarchiver::unarchiveObjectWithData(c.data, &error);
    EXPECT_TRUE(d.isNil()) << c.name;
    EXPECT_NE(error, "") << c.name;
  }
  // A cut binary archive.
  auto good = NSKeyedArchiver::archivedDataWithRootObject(Value("text"));
  ASSERT_TRUE(good.has_value());
  EXPECT_TRUE(NSKeyedUnarchiver::unarchiveObjectWithData(Bytes(good->begin(), good->end() - 5)).isNil());
}

// A date whose time is no finite number is undecodable: decoded, archived
// again and decoded, a NaN date would not even equal itself.
TEST_F(KeyedArchive, ADateOfNoFiniteTimeIsUndecodable) {
  for (const char* time : {"nan", "-inf", "inf"}) {
    const std::string xml =
        std::string(
            "<plist><dict><key>$archiver</key><string>NSKeyedArchiver</string><key>$top</key><dict>"
            "<key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict><key>$objects</key>"
            "<array><string>$null</string><dict><key>$class</key><dict><key>CF$UID</key><integer>2</integer>"
            "</dict><key>NS.time</key><real>") +
        time +
        "</real></dict><dict><key>$classname</key><string>NSDate</string></dict></array></dict></plist>";
    std::string error;
    Decoded d = NSKeyedUnarchiver::unarchiveObjectWithData(bytesOf(xml), &error);
    EXPECT_TRUE(d.isNil()) << time;
    EXPECT_EQ("a date whose time is not a finite number", error) << time;
  }
}

TEST_F(KeyedArchive, SharedReferencesCannotMultiplyTheWork) {
  // Each list refers twice to the next: 2^40 visits if followed naively.
  std::string objects;
  const int levels = 40;
  for (int i = 1; i <= levels; ++i) {
    std::string next = std::to_string(i + 1);
    objects += "<dict><key>$class</key><dict><key>CF$UID</key><integer>" + std::to_string(levels + 2) +
               "</integer></dict><key>NS.objects</key><array><dict><key>CF$UID</key><integer>" + next +
               "</integer></dict><dict><key>CF$UID</key><integer>" + next +
               "</integer></dict></array></dict>";
  }
  objects += "<string>leaf</string><dict><key>$classname</key><string>NSArray</string></dict>";
  Bytes data = bytesOf(
      "<plist><dict><key>$archiver</key><string>NSKeyedArchiver</string><key>$top</key><dict>"
      "<key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>"
      "<key>$objects</key><array><string>$null</string>" +
      objects + "</array></dict></plist>");
  std::string error;
  EXPECT_TRUE(NSKeyedUnarchiver::unarchiveObjectWithData(data, &error).isNil());
  EXPECT_NE(error, "");
}

TEST_F(KeyedArchive, TextsAListWouldCutShortAreNotArchived) {
  for (const std::string& text : {std::string("C\x82"
                                              "F$UID"),
                                  std::string("a\0b", 3)}) {
    Dictionary keyed;
    keyed.setObject(Value(1), Value(text));
    EXPECT_FALSE(NSKeyedArchiver::archivedDataWithRootObject(Value(text)));
    EXPECT_FALSE(NSKeyedArchiver::archivedDataWithRootObject(Value(keyed)));
  }
}
