#include "sources/crashhandler/model/NSExpUpload.h"

#include <gtest/gtest.h>

#include "sources/crashhandler/CrashFixture.h"
#include "sources/crashhandler/model/NSAssertUploadPackage.h"
#include "sources/crashhandler/model/exceptionupload.h"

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

}  // namespace
}  // namespace vnytest
