#include "compat/foundation/PropertyList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/system/zelFileSystem.h"
#include "compat/foundation/Paths.h"
#include "Plistutil.h"
#include "support/fs/TestDir.h"
#include "support/media/MediaFiles.h"

using fnd::Array;
using fnd::Bytes;
using fnd::Dictionary;
using fnd::Value;

namespace {

Value sample() {
  Dictionary d;
  d.setObject(Value("text 中文"), Value("s"));
  d.setObject(Value(-5), Value("neg"));
  d.setObject(Value(1.5), Value("real"));
  d.setObject(Value(true), Value("flag"));
  d.setObject(Value::data(Bytes{0, 1, 0xFF}), Value("bytes"));
  d.setObject(Value::date(978307200.0 + 86400), Value("when"));
  d.setObject(Value(Array{Value(1), Value("two")}), Value("list"));
  return Value(std::move(d));
}

}  // namespace

TEST(PropertyList, BinaryAndXmlRoundTripKeepingKindsAndOrder) {
  for (auto format : {fnd::PropertyListFormat::Binary, fnd::PropertyListFormat::Xml}) {
    auto data = fnd::dataFromPropertyList(sample(), format);
    ASSERT_TRUE(data.has_value());
    fnd::PropertyListFormat seen{};
    auto back = fnd::propertyListFromData(*data, &seen);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(seen, format);
    EXPECT_EQ(*back, sample());
    EXPECT_TRUE((*back)["flag"].isBool());
    EXPECT_TRUE((*back)["real"].isFloatingPoint());
    EXPECT_EQ((*back)["neg"].longLongValue(), -5);
    EXPECT_DOUBLE_EQ((*back)["when"].timeIntervalSince1970(), 978307200.0 + 86400);
    ASSERT_EQ(back->dict().entries().size(), 7u);
    EXPECT_EQ(back->dict().entries()[0].first.str(), "s");
  }
  // The binary form keeps parts of a second; XML dates are whole seconds.
  auto bin = fnd::dataFromPropertyList(Value::date(1500000000.25));
  ASSERT_TRUE(bin.has_value());
  EXPECT_DOUBLE_EQ(fnd::propertyListFromData(*bin)->timeIntervalSince1970(), 1500000000.25);
}

// Binary dates keep their microseconds, before 2001 too, and once read go
// round unchanged however often they are written.
TEST(PropertyList, BinaryDatesKeepTheirMicrosecondsBothSidesOfTheReference) {
  const double kRef = fnd::kReferenceDate1970;
  // 86400.000133 cannot be kept exactly and drifted a microsecond per
  // round; -4.7 read back as -3.3.
  for (double since2001 : {86400.000133038, 310.58970474129006, 1e9 + 0.999999, -4.7, -86400.25, 0.5}) {
    SCOPED_TRACE(since2001);
    Value v = Value::date(kRef + since2001);
    for (int round = 0; round < 3; ++round) {
      auto bin = fnd::dataFromPropertyList(v);
      ASSERT_TRUE(bin.has_value());
      Value back = *fnd::propertyListFromData(*bin);
      EXPECT_NEAR(back.timeIntervalSince1970() - kRef, since2001, 2e-6);
      if (round > 0) {
        EXPECT_EQ(back, v);
      }
      v = back;
    }
  }
}

TEST(PropertyList, BinaryFileIsReadByPlistutil) {
  std::string path = zeltest::testFile("sample.plist");
  ASSERT_TRUE(fnd::writePropertyListFile(path, sample()));
  std::string xml = zeltest::plistutilXml(path);
  EXPECT_NE(xml.find("<key>neg</key>\n\t<integer>-5</integer>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<string>text 中文</string>"), std::string::npos);
  EXPECT_NE(xml.find("<date>2001-01-02T00:00:00Z</date>"), std::string::npos);
  EXPECT_NE(xml.find("<true/>"), std::string::npos);
  EXPECT_NE(xml.find("AAH/"), std::string::npos);
}

TEST(PropertyList, RefusesWhatAListCannotHoldAndBadData) {
  EXPECT_FALSE(fnd::dataFromPropertyList(Value()));
  EXPECT_FALSE(fnd::dataFromPropertyList(Value(Array{Value(1), Value()})));
  Dictionary numberKey;
  numberKey.setObject(Value(1), Value(2));
  EXPECT_FALSE(fnd::dataFromPropertyList(Value(numberKey)));
  // Texts the list would cut short, as values and as keys, in both formats.
  for (const std::string& text : {std::string("C\x82"
                                              "F$UID"),
                                  std::string("a\0b", 3)}) {
    Dictionary key;
    key.setObject(Value(1), Value(text));
    for (auto format : {fnd::PropertyListFormat::Binary, fnd::PropertyListFormat::Xml}) {
      EXPECT_FALSE(fnd::dataFromPropertyList(Value(text), format));
      EXPECT_FALSE(fnd::dataFromPropertyList(Value(key), format));
    }
  }

  auto good = fnd::dataFromPropertyList(sample());
  ASSERT_TRUE(good.has_value());
  for (size_t cut : {size_t(0), size_t(8), good->size() / 2, good->size() - 1}) {
    EXPECT_FALSE(fnd::propertyListFromData(Bytes(good->begin(), good->begin() + cut))) << cut;
  }
  // A binary dictionary whose UTF-16 key "a\0b" libplist asserts on when
  // it is read.
  const uint8_t nulKey[] = {'b',  'p', 'l', 'i', 's', 't', '0', '0',
                            0xD1, 1,   2,                             // object 0: { key 1: value 2 }
                            0x63, 0,   'a', 0,   0,   0,   'b',       // object 1: u"a\0b"
                            0x10, 1,                                  // object 2: 1
                            8,    11,  18,                            // offsets of the objects
                            0,    0,   0,   0,   0,   0,   1,   1,    // offset and reference sizes
                            0,    0,   0,   0,   0,   0,   0,   3,    // objects
                            0,    0,   0,   0,   0,   0,   0,   0,    // top object
                            0,    0,   0,   0,   0,   0,   0,   20};  // offset table
  EXPECT_FALSE(fnd::propertyListFromData(Bytes(std::begin(nulKey), std::end(nulKey))));
  const std::string junk = "not a list at all";
  EXPECT_FALSE(fnd::propertyListFromData(Bytes(junk.begin(), junk.end())));

  // Nesting beyond the cap is refused rather than followed.
  Value deep("leaf");
  for (int i = 0; i < fnd::kMaxPropertyListDepth + 2; ++i) deep = Value(Array{deep});
  EXPECT_FALSE(fnd::dataFromPropertyList(deep));
}

TEST(AtomicWrite, ReplacesWholeWithModeAndLeavesNoTemporaryFiles) {
  std::string path = zeltest::testFile("secret.bin");
  ASSERT_TRUE(fnd::writeFileAtomically(path, Bytes{1, 2, 3}, 0600));
  ASSERT_TRUE(fnd::writeFileAtomically(path, Bytes{4, 5}, 0600));
  EXPECT_EQ(fnd::readFile(path), (Bytes{4, 5}));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto names = zelGetFilesInPath(zeltest::testDir().c_str());
  EXPECT_EQ(names.size(), 1u);

  // A folder in the way: the write fails and nothing is left behind.
  std::string folder = zeltest::testFile("taken");
  zelCreateDirectory(folder.c_str());
  EXPECT_FALSE(fnd::writeFileAtomically(folder, Bytes{1}));
  EXPECT_EQ(zelGetFilesInPath(zeltest::testDir().c_str()).size(), 2u);
  EXPECT_FALSE(fnd::writeFileAtomically(zeltest::testFile("missing/dir/file"), Bytes{1}));

  // Without a mode, as the stores write, the file is its owner's alone.
  std::string plain = zeltest::testFile("plain.bin");
  ASSERT_TRUE(fnd::writeFileAtomically(plain, Bytes{6}));
  ASSERT_EQ(stat(plain.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicWrite, ReadRefusesFoldersAndOversizedFiles) {
  std::string path = zeltest::testFile("ten.bin");
  ASSERT_TRUE(fnd::writeFileAtomically(path, Bytes(10, 7)));
  EXPECT_TRUE(fnd::readFile(path, 10));
  EXPECT_FALSE(fnd::readFile(path, 9));
  EXPECT_FALSE(fnd::readFile(zeltest::testDir()));
  EXPECT_FALSE(fnd::readFile(zeltest::testFile("absent")));
}
