#include "sources/crashhandler/model/NSExpUpload.h"

#include <gtest/gtest.h>

#include "sources/crashhandler/CrashFixture.h"
#include "sources/crashhandler/model/ExpText.h"
#include "sources/crashhandler/model/NSAssertUploadPackage.h"
#include "sources/crashhandler/model/exceptionupload.h"
#include "sources/crashhandler/network/AnaAssertUploadHandler.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/utils/AnaLog.h"
#include "compat/foundation/NSError.h"
#include "support/wyz/WyzTestBytes.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace vnytest {
namespace {

std::string written(vny::AnaNSObjTransToWyzBufferProtocol& body) {
  vny::AnaWyzOutputStream os;
  body.setDataToBuffer(&os);
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

// Worked by hand: every one of the 23 tags, strings with one length byte,
// zeros as bare heads, empty lists as a head and a zero count, the three
// nested structures with their constructor defaults, tags from 15 on with
// two-byte heads.
TEST(NSExpUploadTest, AnEmptyRecordEncodesAllItsTags) {
  vny::NSExpUpload r;
  EXPECT_EQ(
      "06 00 16 00 26 00 3C 49 0C 56 00 66 00 76 00 "
      "8A 06 00 16 00 0B "
      "9A 04 00 00 00 00 14 00 00 00 00 2C 3C 4C 0B "
      "AA 06 00 16 00 26 00 36 00 46 00 56 00 0B "
      "B6 00 C9 0C DC E6 00 "
      "F6 0F 00 F6 10 00 F6 11 00 F6 12 00 F6 13 00 F6 14 00 F9 15 0C F6 16 00",
      hexOf(*r.encodeData()));
}

TEST(NSExpUploadTest, EncodingAndDecodingGivesEveryValueBackInNewObjects) {
  vny::NSExpUpload r;
  r.exceptionType = std::string("SIGSEGV");
  r.hash = std::string("ABC");
  r.cashTime = 1700000000123LL;
  r.setCount(-1);
  r.callStack = std::string("0 varnok 0x10\n");
  auto a1 = std::make_shared<vny::NSExpAttachment>();
  a1->type = 11;
  a1->fileName = std::string("crash.log");
  a1->data = fnd::Bytes{'r', 0, 'x'};
  auto a2 = std::make_shared<vny::NSExpAttachment>();
  a2->fileName = std::string("crash_times.log");
  r.attachmentList = vny::ExpAttachments{a1, a2};
  r.runInfo = std::make_shared<vny::NSRunInfo>();
  r.runInfo->cpu = 0.5f;
  r.runInfo->freeMem = 5000000000LL;

  vny::NSExpUpload back;
  ASSERT_TRUE(back.setEncodeData(*r.encodeData()));
  EXPECT_EQ("SIGSEGV", back.exceptionType.value_or("nil"));
  EXPECT_EQ("ABC", back.hash.value_or("nil"));
  EXPECT_EQ(1700000000123LL, back.cashTime);
  EXPECT_EQ(-1, back.count()) << "tag 13 carries the signed count";
  EXPECT_EQ("", back.memo.value_or("nil")) << "a text that held none comes back empty";
  ASSERT_TRUE(back.attachmentList);
  ASSERT_EQ(2u, back.attachmentList->size());
  EXPECT_NE(a1, (*back.attachmentList)[0]);
  EXPECT_EQ("crash.log", (*back.attachmentList)[0]->fileName.value_or("nil"));
  EXPECT_EQ((fnd::Bytes{'r', 0, 'x'}), *(*back.attachmentList)[0]->data);
  EXPECT_EQ("crash_times.log", (*back.attachmentList)[1]->fileName.value_or("nil"));
  ASSERT_TRUE(back.appInfoList);
  EXPECT_TRUE(back.appInfoList->empty()) << "a missing array comes back empty";
  ASSERT_TRUE(back.runInfo);
  EXPECT_FLOAT_EQ(0.5f, back.runInfo->cpu);
  EXPECT_EQ(5000000000LL, back.runInfo->freeMem);
  ASSERT_TRUE(back.contactInfo);
  EXPECT_EQ("", back.contactInfo->all.value_or("nil"))
      << "a missing nested object comes back with empty texts";
}

// Encoding lends the attachment bytes to the structure it writes: they are
// back in the record afterwards, and one attachment listed twice is written
// twice with its bytes.
TEST(NSExpUploadTest, EncodingLeavesTheAttachmentsAsTheyWere) {
  auto log = std::make_shared<vny::NSExpAttachment>();
  log->fileName = std::string("crash.log");
  log->data = fnd::Bytes{'l', 'o', 'g'};
  auto none = std::make_shared<vny::NSExpAttachment>();
  none->fileName = std::string("empty.log");
  struct Case {
    const char* what;
    vny::ExpAttachments list;
  } cases[] = {
      {"one", {log}},
      {"twice", {log, log}},
      {"with a null and one without bytes", {nullptr, none, log}},
      {"around one without bytes", {log, none, log}},
  };
  for (const Case& c : cases) {
    vny::NSExpUpload r;
    r.attachmentList = c.list;
    vny::NSExpUpload back;
    ASSERT_TRUE(back.setEncodeData(*r.encodeData())) << c.what;
    EXPECT_EQ((fnd::Bytes{'l', 'o', 'g'}), log->data.value_or(fnd::Bytes())) << c.what;
    EXPECT_FALSE(none->data.has_value()) << c.what;
    std::vector<vny::NSExpAttachment*> sent;
    for (const auto& a : c.list)
      if (a) sent.push_back(a.get());
    ASSERT_TRUE(back.attachmentList);
    ASSERT_EQ(sent.size(), back.attachmentList->size()) << c.what;
    for (size_t i = 0; i < sent.size(); ++i) {
      const auto& got = (*back.attachmentList)[i];
      EXPECT_EQ(*sent[i]->fileName, got->fileName.value_or("nil")) << c.what << " " << i;
      EXPECT_EQ(sent[i]->data.value_or(fnd::Bytes()), got->data.value_or(fnd::Bytes())) << c.what << " " << i;
    }
  }
}

const char* const kEmptyRecord =
    "06 00 16 00 26 00 3C 49 0C 56 00 66 00 76 00 "
    "8A 06 00 16 00 0B "
    "9A 04 00 00 00 00 14 00 00 00 00 2C 3C 4C 0B "
    "AA 06 00 16 00 26 00 36 00 46 00 56 00 0B "
    "B6 00 C9 0C DC E6 00 "
    "F6 0F 00 F6 10 00 F6 11 00 F6 12 00 F6 13 00 F6 14 00 F9 15 0C F6 16 00";

// Worked by hand: the empty record with a type "A", a hash of 20 digits,
// one text attachment "b" of two bytes, one image "libvarnok-core.so.1", a
// memo "m" and an app name of three UTF-8 bytes.
const char* const kFilledRecord =
    "06 01 41 16 00 "
    "26 14 30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46 30 31 32 33 "
    "3C 49 00 01 0A 00 0B 16 01 62 2D 00 00 02 78 79 0B "
    "56 00 66 00 76 00 "
    "8A 06 00 16 00 0B "
    "9A 04 00 00 00 00 14 00 00 00 00 2C 3C 4C 0B "
    "AA 06 00 16 00 26 00 36 00 46 00 56 00 0B "
    "B6 00 C9 00 01 0A 06 13 6C 69 62 76 61 72 6E 6F 6B 2D 63 6F 72 65 2E 73 6F 2E 31 16 00 26 00 36 00 0B "
    "DC E6 01 6D "
    "F6 0F 00 F6 10 03 E5 B4 A9 F6 11 00 F6 12 00 F6 13 00 F6 14 00 F9 15 0C F6 16 00";
// Where the required fields of the filled record end (after tag 4).
const size_t kFilledRequiredEnd = 44;

TEST(NSExpUploadTest, ARecordReadChangedAndWrittenAgainIsTheGolden) {
  vny::NSExpUpload r;
  ASSERT_TRUE(r.setEncodeData(wyztest::hex(kEmptyRecord)));
  EXPECT_EQ(kEmptyRecord, hexOf(*r.encodeData())) << "read and written unchanged";
  r.exceptionType = std::string("A");
  r.hash = std::string("0123456789ABCDEF0123");
  auto log = std::make_shared<vny::NSExpAttachment>();
  log->type = vny::kExpAttachmentText;
  log->fileName = std::string("b");
  log->data = fnd::Bytes{'x', 'y'};
  r.attachmentList = vny::ExpAttachments{log};
  auto image = std::make_shared<vny::NSAppInfo>();
  image->processName = std::string("libvarnok-core.so.1");
  r.appInfoList = vny::AppInfos{image};
  r.memo = std::string("m");
  r.appName = std::string("\xe5\xb4\xa9");
  EXPECT_EQ(kFilledRecord, hexOf(*r.encodeData()));
  EXPECT_EQ(kFilledRecord, hexOf(*r.encodeData())) << "a second write: the texts came back";
  EXPECT_EQ("0123456789ABCDEF0123", r.hash.value_or("nil"));
  EXPECT_EQ("libvarnok-core.so.1", image->processName.value_or("nil"));

  vny::NSExpUpload back;
  ASSERT_TRUE(back.setEncodeData(wyztest::hex(kFilledRecord)));
  EXPECT_EQ(kFilledRecord, hexOf(*back.encodeData()));
}

// The texts and bytes a record reads are its own: the buffer they came from
// can be overwritten and freed.
TEST(NSExpUploadTest, ARecordsTextsOutliveTheBytesItWasReadFrom) {
  vny::NSExpUpload r;
  {
    fnd::Bytes stored = wyztest::hex(kFilledRecord);
    ASSERT_TRUE(r.setEncodeData(stored));
    std::fill(stored.begin(), stored.end(), 0xEE);
    stored.clear();
    stored.shrink_to_fit();
  }
  EXPECT_EQ("A", r.exceptionType.value_or("nil"));
  EXPECT_EQ("0123456789ABCDEF0123", r.hash.value_or("nil"));
  EXPECT_EQ("\xe5\xb4\xa9", r.appName.value_or("nil"));
  ASSERT_TRUE(r.attachmentList);
  ASSERT_EQ(1u, r.attachmentList->size());
  EXPECT_EQ("b", (*r.attachmentList)[0]->fileName.value_or("nil"));
  EXPECT_EQ((fnd::Bytes{'x', 'y'}), (*r.attachmentList)[0]->data.value_or(fnd::Bytes()));
  ASSERT_TRUE(r.appInfoList);
  ASSERT_EQ(1u, r.appInfoList->size());
  EXPECT_EQ("libvarnok-core.so.1", (*r.appInfoList)[0]->processName.value_or("nil"));
  EXPECT_EQ(kFilledRecord, hexOf(*r.encodeData()));
}

// Writing leaves each text as it was, absent or empty, short or long, and
// a text of an entry listed twice is written twice.
TEST(NSExpUploadTest, WritingKeepsEveryTextAbsentEmptyShortOrLong) {
  const std::optional<std::string> cases[] = {
      std::nullopt,
      std::string(),
      std::string("SIGSEGV"),
      std::string("0  varnok 0x4012a0\n1  varnok 0x401300\n"),
  };
  for (const auto& text : cases) {
    const std::string what = text ? "\"" + *text + "\"" : "none";
    vny::NSExpUpload r;
    r.hash = text;
    r.callStack = text;
    r.mobileInfo = std::make_shared<vny::NSMobileInfo>();
    r.mobileInfo->other = text;
    auto image = std::make_shared<vny::NSAppInfo>();
    image->processName = text;
    auto log = std::make_shared<vny::NSExpAttachment>();
    log->fileName = text;
    r.appInfoList = vny::AppInfos{image, image};
    r.attachmentList = vny::ExpAttachments{log, log};
    const fnd::Bytes written = *r.encodeData();
    EXPECT_EQ(text, r.hash) << what;
    EXPECT_EQ(text, r.callStack) << what;
    EXPECT_EQ(text, r.mobileInfo->other) << what;
    EXPECT_EQ(text, image->processName) << what;
    EXPECT_EQ(text, log->fileName) << what;
    EXPECT_EQ(written, *r.encodeData()) << what;

    vny::NSExpUpload back;
    ASSERT_TRUE(back.setEncodeData(written)) << what;
    const std::string stored = text.value_or("");
    EXPECT_EQ(stored, back.hash.value_or("nil")) << what;
    EXPECT_EQ(stored, back.callStack.value_or("nil")) << what;
    EXPECT_EQ(stored, back.mobileInfo->other.value_or("nil")) << what;
    ASSERT_EQ(2u, back.appInfoList->size()) << what;
    ASSERT_EQ(2u, back.attachmentList->size()) << what;
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(stored, (*back.appInfoList)[i]->processName.value_or("nil")) << what << " " << i;
      EXPECT_EQ(stored, (*back.attachmentList)[i]->fileName.value_or("nil")) << what << " " << i;
    }
  }
}

// A stored text that is not UTF-8 comes back as no text; a record cut
// short fails with the decoder's error and leaves the record as it was.
TEST(NSExpUploadTest, BadTextsAndCutRecordsAreRefusedCleanly) {
  exceptionupload::ExceptionUpload s;
  s.hash = "0123456789abcdef\xff";
  s.memo = "\xc3";
  exceptionupload::Attachment a;
  a.fileName = "\xff.log";
  a.data = {1, 2, 3};
  s.attachmentList.push_back(a);
  vny::AnaWyzOutputStream os;
  s.writeTo(os);
  vny::NSExpUpload r;
  ASSERT_TRUE(r.setEncodeData(os.takeBytes()));
  EXPECT_FALSE(r.hash.has_value());
  EXPECT_FALSE(r.memo.has_value());
  ASSERT_EQ(1u, r.attachmentList->size());
  EXPECT_FALSE((*r.attachmentList)[0]->fileName.has_value());
  EXPECT_EQ((fnd::Bytes{1, 2, 3}), (*r.attachmentList)[0]->data.value_or(fnd::Bytes()));

  const fnd::Bytes whole = wyztest::hex(kFilledRecord);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    vny::NSExpUpload kept;
    kept.exceptionType = std::string("kept");
    bool refused = false;
    try {
      kept.setEncodeData(fnd::Bytes(whole.begin(), whole.begin() + long(cut)));
    } catch (const analyticsoyb::WyzDecodeException&) {
      refused = true;
    }
    if (cut < kFilledRequiredEnd) {
      EXPECT_TRUE(refused) << cut;
    }
    if (refused) {
      EXPECT_EQ("kept", kept.exceptionType.value_or("nil")) << cut;
    }
  }
}

TEST(NSExpUploadTest, RequiredTagsDecideWhetherAStoredBlobReads) {
  vny::AnaWyzOutputStream os;
  os.write(std::string("SIGABRT"), 0);
  os.write((long long)7, 3);
  std::vector<exceptionupload::Attachment> none;
  std::string withoutList(os.getBuffer(), os.getBuffer() + os.getLength());
  vny::NSExpUpload r;
  r.exceptionType = std::string("kept");
  EXPECT_THROW(r.setEncodeData(fnd::Bytes(withoutList.begin(), withoutList.end())), std::exception);
  EXPECT_EQ("kept", r.exceptionType.value_or("nil")) << "nothing changes before the whole structure was read";

  os.write(none, 4);
  std::string minimal(os.getBuffer(), os.getBuffer() + os.getLength());
  ASSERT_TRUE(r.setEncodeData(fnd::Bytes(minimal.begin(), minimal.end())));
  EXPECT_EQ("SIGABRT", r.exceptionType.value_or("nil"));
  EXPECT_EQ(7, r.cashTime);
  EXPECT_EQ("", r.expUid.value_or("nil"));
  EXPECT_EQ(0, r.count());
}

TEST(NSExpUploadTest, TextsThatAreNotUtf8BecomeNoText) {
  exceptionupload::ExceptionUpload s;
  s.exceptionType = "\xff\xfe";
  s.memo = std::string("ab\0cd", 5);
  vny::NSExpUpload r;
  r.initWithHIXModel(&s);
  EXPECT_FALSE(r.exceptionType.has_value());
  EXPECT_EQ("ab", r.memo.value_or("nil")) << "up to the first zero byte";
  exceptionupload::ExceptionUpload again;
  again.exceptionType = "before";
  r.createHIXModel(&again);
  EXPECT_EQ("before", again.exceptionType) << "no text leaves the field as it was";
}

// Texts long and short, plain and not, as a stored record brings them.
TEST(NSExpUploadTest, StoredTextsReadUpToTheirFirstZeroAndOnlyAsUtf8) {
  struct Case {
    std::string field;
    const char* text;  // null: no text
  } cases[] = {
      {"", ""},
      {"0x0000002c", "0x0000002c"},
      {"0  varnok 0x4012a0\n1  varnok 0x401300\n", "0  varnok 0x4012a0\n1  varnok 0x401300\n"},
      {std::string("abcdefgh\0ijk", 12), "abcdefgh"},
      {std::string("abcdefghijklmno\0", 16), "abcdefghijklmno"},
      {std::string("\0abcdefghijklmnop", 17), ""},
      {"abcdefghijkl\xff", nullptr},
      {"abcdefghijklmnop\xe4\xb8", nullptr},
      {"\xe5\xb4\xa9\xe6\xba\x83 crash", "\xe5\xb4\xa9\xe6\xba\x83 crash"},
      {std::string("abcdefgh\0\xff", 10), "abcdefgh"},
  };
  for (const Case& c : cases) {
    exceptionupload::ExceptionUpload s;
    s.callStack = c.field;
    s.contactInfo.tel = c.field;
    vny::NSExpUpload r;
    r.initWithHIXModel(&s);
    std::optional<std::string> want = c.text ? std::optional<std::string>(c.text) : std::nullopt;
    EXPECT_EQ(want, r.callStack) << hexOf(fnd::Bytes(c.field.begin(), c.field.end()));
    ASSERT_TRUE(r.contactInfo);
    EXPECT_EQ(want, r.contactInfo->tel) << hexOf(fnd::Bytes(c.field.begin(), c.field.end()));
  }
}

// A zero byte or a byte that is never UTF-8 is found wherever it stands:
// at every place of every length around the eight-byte words the plain
// text check reads, in a whole word, the last overlapping one or a short
// text read in one word.
TEST(NSExpUploadTest, AZeroOrABadByteIsFoundAtEveryPlace) {
  for (size_t n = 1; n <= 20; ++n) {
    for (size_t at = 0; at < n; ++at) {
      std::string zero(n, 'a'), bad(n, 'a');
      zero[at] = '\0';
      bad[at] = '\xff';
      EXPECT_EQ(std::optional<std::string>(std::string(at, 'a')), vny::textOf(zero)) << n << " " << at;
      EXPECT_EQ(std::nullopt, vny::textOf(bad)) << n << " " << at;
    }
    EXPECT_EQ(std::optional<std::string>(std::string(n, 'a')), vny::textOf(std::string(n, 'a'))) << n;
  }
}

TEST(NSExpUploadTest, MirrorObjectsMadeWithInitWriteUnknown) {
  exceptionupload::MobileDetail m;
  vny::NSMobileInfo().createHIXModel(&m);
  EXPECT_EQ("unknown", m.symbol);
  EXPECT_EQ("unknown", m.other);
  exceptionupload::ContactInfo c;
  vny::NSContactInfo().createHIXModel(&c);
  for (const std::string* f : {&c.all, &c.tel, &c.lumoua, &c.email, &c.comment, &c.other})
    EXPECT_EQ("unknown", *f);
  exceptionupload::AppInfo a;
  vny::NSAppInfo().createHIXModel(&a);
  EXPECT_EQ("", a.processName);
}

TEST(NSExpUploadTest, ThePackageKeepsOnlyCrashRecords) {
  auto first = std::make_shared<vny::NSExpUpload>();
  auto third = std::make_shared<vny::NSExpUpload>();
  first->exceptionType = std::string("A");
  third->exceptionType = std::string("C");
  vny::NSExceptionUploadPackage p;
  p.addPkgElements(vny::AnaRecordList{first, std::make_shared<vny::AnalyticsPersistObject>(), third});
  ASSERT_TRUE(p.list);
  ASSERT_EQ(2u, p.list->size());
  EXPECT_EQ(third, (*p.list)[1]);
  p.addPkgElements(vny::AnaRecordList{});
  EXPECT_EQ(2u, p.list->size()) << "an empty array leaves the previous list";

  vny::NSExceptionUploadPackage empty;
  EXPECT_EQ("09 0C", hexOf(written(empty))) << "an empty list at tag 0";
  vny::AnaWyzOutputStream* none = nullptr;
  empty.setDataToBuffer(none);
}

// Worked by hand: the package as the assert handler builds it (only the
// groups) keeps the constructor defaults of the device and contact facts.
TEST(NSAssertUploadPackageTest, OnlyTheGroupsAreConverted) {
  auto detail = std::make_shared<vny::NSAssertDetailInfo>();
  detail->assertTime = 5;
  detail->message = std::string("m");
  auto group = std::make_shared<vny::NSMergedAssertInfo>();
  group->assertName = std::string("n");
  group->assertDetails.emplace();
  group->assertDetails->push_back(detail);
  vny::NSAssertUploadPackage p;
  p.mergetAssertList.emplace();
  p.mergetAssertList->push_back(group);
  EXPECT_EQ(
      "09 00 01 "              // one group
      "0A 06 01 6E 19 00 01 "  // name "n", one detail
      "0A 00 05 16 01 6D 2A 04 00 00 00 00 14 00 00 00 00 2C 3C 4C 0B 36 00 46 00 0B "  // the detail
      "26 00 36 00 49 0C 0B "                                               // stack, process, attachments
      "1A 06 00 16 00 0B 2A 06 00 16 00 26 00 36 00 46 00 56 00 0B 39 0C",  // facts, images
      hexOf(written(p)));

  vny::NSAssertUploadPackage factsOnly;
  factsOnly.mobileInfo = std::make_shared<vny::NSMobileInfo>();
  factsOnly.contactInfo = std::make_shared<vny::NSContactInfo>();
  exceptionupload::AssertPackage s;
  factsOnly.createHIXModel(&s);
  EXPECT_EQ("", s.mobileInfo.symbol) << "without groups the nested objects are not converted";

  auto nameless = std::make_shared<vny::NSMergedAssertInfo>();
  nameless->assertName = std::string("x");
  nameless->attachments.emplace();
  nameless->attachments->push_back(std::make_shared<vny::NSExpAttachment>());
  exceptionupload::MergedAssertInfo g;
  nameless->createHIXModel(&g);
  EXPECT_EQ("", g.assertName) << "a group without details fills nothing";
  EXPECT_TRUE(g.attachments.empty());
}

// What each part of a full package becomes, in order: groups with their
// occurrences and attachments, the facts and the images once groups exist.
TEST(NSAssertUploadPackageTest, AFullPackageKeepsEveryPartInOrder) {
  auto detail = [](int64_t time, const char* message) {
    auto d = std::make_shared<vny::NSAssertDetailInfo>();
    d->assertTime = time;
    d->message = std::string(message);
    d->apn = std::string("WiFi");
    return d;
  };
  auto first = std::make_shared<vny::NSMergedAssertInfo>();
  first->assertName = std::string("index < count");
  first->assertDetails.emplace();
  first->assertDetails->push_back(detail(7, "once"));
  auto second = std::make_shared<vny::NSMergedAssertInfo>();
  second->assertName = std::string("ptr != nil");
  second->callStack = std::string("0 varnok 0x10");
  second->processName = std::string("varnok");
  second->assertDetails.emplace();
  second->assertDetails->push_back(detail(1, "a"));
  auto withRun = detail(2, "b");
  withRun->runInfo = std::make_shared<vny::NSRunInfo>();
  withRun->runInfo->cpu = 0.25f;
  second->assertDetails->push_back(withRun);
  auto log = std::make_shared<vny::NSExpAttachment>();
  log->type = 11;
  log->fileName = std::string("a.log");
  log->data = fnd::Bytes{'x'};
  second->attachments.emplace();
  second->attachments->push_back(log);

  vny::NSAssertUploadPackage p;
  p.mergetAssertList.emplace();
  p.mergetAssertList->push_back(first);
  p.mergetAssertList->push_back(second);
  p.mobileInfo = std::make_shared<vny::NSMobileInfo>();
  p.mobileInfo->symbol = std::string("iPhone5,2");
  p.contactInfo = std::make_shared<vny::NSContactInfo>();
  p.contactInfo->lumoua = std::string("10001");
  auto image = std::make_shared<vny::NSAppInfo>();
  image->processName = std::string("varnok");
  p.appInfos = vny::AppInfos{image};

  exceptionupload::AssertPackage s;
  p.createHIXModel(&s);
  ASSERT_EQ(2u, s.mergetAssertList.size());
  EXPECT_EQ("index < count", s.mergetAssertList[0].assertName);
  const exceptionupload::MergedAssertInfo& g = s.mergetAssertList[1];
  EXPECT_EQ("ptr != nil", g.assertName);
  EXPECT_EQ("0 varnok 0x10", g.callStack);
  EXPECT_EQ("varnok", g.processName);
  ASSERT_EQ(2u, g.assertDetails.size());
  EXPECT_EQ(1, g.assertDetails[0].assertTime);
  EXPECT_EQ("a", g.assertDetails[0].message);
  EXPECT_EQ(0.0f, g.assertDetails[0].runInfo.cpu) << "no run facts: zeros";
  EXPECT_EQ(2, g.assertDetails[1].assertTime);
  EXPECT_EQ(0.25f, g.assertDetails[1].runInfo.cpu);
  EXPECT_EQ("WiFi", g.assertDetails[1].apn);
  ASSERT_EQ(1u, g.attachments.size());
  EXPECT_EQ(11, g.attachments[0].type);
  EXPECT_EQ("a.log", g.attachments[0].fileName);
  EXPECT_EQ("iPhone5,2", s.mobileInfo.symbol);
  EXPECT_EQ("unknown", s.mobileInfo.other) << "the mirror's own default";
  EXPECT_EQ("10001", s.contactInfo.lumoua);
  ASSERT_EQ(1u, s.appInfos.size());
  EXPECT_EQ("varnok", s.appInfos[0].processName);

  // An empty image list stays empty; a group without a name fills nothing.
  p.appInfos = vny::AppInfos{};
  auto unnamed = std::make_shared<vny::NSMergedAssertInfo>();
  unnamed->assertDetails.emplace();
  unnamed->assertDetails->push_back(detail(3, "c"));
  p.mergetAssertList->push_back(unnamed);
  exceptionupload::AssertPackage t;
  p.createHIXModel(&t);
  EXPECT_TRUE(t.appInfos.empty());
  ASSERT_EQ(3u, t.mergetAssertList.size());
  EXPECT_TRUE(t.mergetAssertList[2].assertDetails.empty());
}

TEST(AnaAssertUploadHandlerTest, EachEndIsOneLogLine) {
  struct Case {
    const char* name;
    std::function<void(vny::AnaAssertUploadHandler&)> end;
    std::string line;
  } cases[] = {
      {"no reply", [](vny::AnaAssertUploadHandler& h) { h.finishWithResponse(nullptr); },
       "ERROR: VNY AnaAssertUploadHandler failed with nil rsponse"},
      {"refused",
       [](vny::AnaAssertUploadHandler& h) {
         auto r = std::make_shared<vny::NSResponsePackage>();
         r->result = 2;
         h.finishWithResponse(r);
       },
       "ERROR: VNY AnaAssertUploadHandler failed with error code"},
      {"taken",
       [](vny::AnaAssertUploadHandler& h) {
         h.finishWithResponse(std::make_shared<vny::NSResponsePackage>());
       },
       "INFO: AnaAssertUploadHandler success uplod asserts"},
      {"failed",
       [](vny::AnaAssertUploadHandler& h) {
         fnd::NSError e("AnalyticsErrorDomain", 4,
                        fnd::Dictionary{{fnd::NSLocalizedDescriptionKey, "error http status 500"}});
         h.failWithResponse(&e);
       },
       "ERROR: AnaAssertUploadHandler failed with eror " +
           fnd::NSError("AnalyticsErrorDomain", 4,
                        fnd::Dictionary{{fnd::NSLocalizedDescriptionKey, "error http status 500"}})
               .description()},
      {"failed unknown", [](vny::AnaAssertUploadHandler& h) { h.failWithResponse(nullptr); },
       "ERROR: AnaAssertUploadHandler failed with unkown eror"},
  };
  std::vector<std::string> lines;
  vny::setVnySystemLogWriter([&](const std::string& line) { lines.push_back(line); });
  int level = vny::vnyLogLevel.exchange(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    auto handler = std::make_shared<vny::AnaAssertUploadHandler>();
    c.end(*handler);
    EXPECT_EQ(std::vector<std::string>{c.line}, lines);
  }
  vny::vnyLogLevel = level;
  vny::setVnySystemLogWriter(nullptr);
}

}  // namespace
}  // namespace vnytest
