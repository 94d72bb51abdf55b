// Event records: the parameter string, the stored and wire forms, the
// handler's refusals and the merge counters.
#include <gtest/gtest.h>

#include "support/vny/VnyFixture.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/common/AnaModel.h"
#include "sources/eventrecord/AnaLocalDataRecordInterfaceWithEventMerge.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/EventRecordHandler.h"
#include "sources/eventrecord/model/NSEventRecord.h"
#include "sources/eventrecord/model/eventrecord.h"
#include "support/clock/FakeClock.h"

namespace vnytest {
namespace {

using vny::EventRecordHandler;
using vny::NSEventRecord;

EventRecordHandler* handler() { return EventRecordHandler::getDefaultHandler(); }

class EventRecordTest : public VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    vny::AnaLocalDataRecordInterface::resetForTesting();
    vny::AnaRealTimeEventHandler::resetForTesting();
    model()->setAppVersion("3.1");
    model()->setLumoua("");
  }
  void TearDown() override {
    vny::AnaRealTimeEventHandler::resetForTesting();
    vny::AnaLocalDataRecordInterface::resetForTesting();
    VnyTest::TearDown();
  }
  vny::AnaModel* model() { return vny::AnaModel::getDefualtAnaModel(); }
  std::string valueOf(const fnd::Dictionary& params) {
    return handler()->createEventResultFromParam(&params);
  }
  zeltest::FakeClock clock_{1700000000123ull};
};

TEST_F(EventRecordTest, DefaultsComeFirstThenTheCallersPairsThenTheVersion) {
  model()->setOltan("OL1");
  model()->setApn("cmnet");
  model()->setLumoua("lumo ua/1");
  fnd::Dictionary p{{"city", fnd::Value("New York")}, {"n", fnd::Value(5)}};
  EXPECT_EQ("A8=lumo%20ua/1&A3=OL1&A19=cmnet&city=New%20York&n=5&prod_ver=3.1&", valueOf(p));
}

TEST_F(EventRecordTest, AmpersandsAndEqualSignsInValuesAreEscaped) {
  struct Case {
    const char* key;
    const char* value;
    const char* pair;
  } cases[] = {
      {"q", "a&b", "q=a%26b&"}, {"q", "x=1", "q=x%3D1&"},           {"k=&", "v", "k%3D%26=v&"},
      {"p", "50%", "p=50%25&"}, {"u", "/path?x:y", "u=/path?x:y&"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    fnd::Dictionary p{{fnd::Value(c.key), fnd::Value(c.value)}};
    EXPECT_EQ(std::string(c.pair) + "prod_ver=3.1&", valueOf(p));
  }
  // Model facts are escaped the same way where it matters.
  model()->setChannel_id("ch&1=2");
  EXPECT_EQ("A23=ch%261%3D2&prod_ver=3.1&", valueOf(fnd::Dictionary()));
}

TEST_F(EventRecordTest, TheCallersKeysSuppressTheDefaults) {
  model()->setOltan("OL1");
  fnd::Dictionary p{{"A3", fnd::Value("mine")}, {"prod_ver", fnd::Value("9")}};
  EXPECT_EQ("A3=mine&prod_ver=9&", valueOf(p));
}

TEST_F(EventRecordTest, ACreatedRecordCarriesTheModelsFactsAndTheCorrectedTime) {
  model()->setGatewayIP("10.9.8.7");
  model()->setGotServerTime(true);
  model()->setServerTimeDelta(-100);
  NSEventRecord r;
  handler()->createRecordObject(&r, "tap", false, 7, 9, nullptr);
  EXPECT_EQ("tap", r.eventName);
  EXPECT_FALSE(r.isSuccess);
  EXPECT_EQ(7, r.elapse);
  EXPECT_EQ(9, r.packageSize);
  EXPECT_EQ("unkown", r.apn);
  EXPECT_EQ("10.9.8.7", r.srcIp);
  EXPECT_EQ(1700000000123ll - 100000, r.eventTime);
  EXPECT_EQ(r.eventTime, r.time());
  EXPECT_EQ(vny::kPersistEventRecord, r.type());
  EXPECT_EQ(2, r.priority());
}

TEST_F(EventRecordTest, TheStoredFormIsTheFieldsWithoutAStructHead) {
  auto r = NSEventRecord::initWithEName("go", "a=1&", "wifi", "", 5, 0, 300, true);
  r->eventType = 1;
  r->params.setObject(fnd::Value(3), fnd::Value("vnyEC"));
  std::optional<vny::Bytes> bytes = r->encodeData();
  ASSERT_TRUE(bytes);
  // Tag 0 "wifi", tag 1 "", tag 2 "go", bool true, 300 as int16, 0, "a=1&", 5, 1.
  const uint8_t expected[] = {0x06, 4,    'w',  'i',  'f',  'i', 0x16, 0,   0x26, 2,   'g',  'o', 0x30, 1,
                              0x41, 0x01, 0x2C, 0x5C, 0x66, 4,   'a',  '=', '1',  '&', 0x70, 5,   0x80, 1};
  EXPECT_EQ(vny::Bytes(std::begin(expected), std::end(expected)), *bytes);
  NSEventRecord back;
  ASSERT_TRUE(back.setEncodeData(*bytes));
  EXPECT_EQ("go", back.eventName);
  EXPECT_EQ("a=1&", back.eventValue);
  EXPECT_EQ(300, back.packageSize);
  EXPECT_EQ(1, back.eventType);
  EXPECT_TRUE(back.params.empty()) << "merge counters are not stored";
  EXPECT_FALSE(back.setEncodeData(vny::Bytes{0x06, 9, 'x'})) << "cut bytes are refused";
}

TEST_F(EventRecordTest, APackageWritesItsRecordsAsAListAtTagZero) {
  vny::NSEventRecordPackage pkg;
  auto a = NSEventRecord::initWithEName("a", "", "", "", 0, 0, 0, true);
  pkg.addPkgElements({a, std::make_shared<vny::AnalyticsPersistObject>(), a});
  ASSERT_EQ(2u, pkg.list.size()) << "other records are left out";
  pkg.addPkgElements({});
  EXPECT_EQ(2u, pkg.list.size()) << "an empty list changes nothing";
  vny::AnaWyzOutputStream os;
  pkg.setDataToBuffer(&os);
  vny::AnaWyzInputStream is;
  is.setBuffer(os.getBuffer(), os.getLength());
  std::vector<eventrecord::EventRecord> list;
  is.read(list, 0, true);
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ("a", list[1].eventName);
  pkg.setDataToBuffer(nullptr);
}

TEST_F(EventRecordTest, EmptyNamesAreRefused) {
  EXPECT_FALSE(handler()->recordUserEvent("", true, 0, 0, nullptr));
  EXPECT_FALSE(handler()->recordUserEventAndUpload("", true, 0, 0, nullptr));
  EXPECT_FALSE(handler()->recordAndMergeUserEvent("", true, 0, 0, nullptr));
  EXPECT_EQ(0u, vny::AnaRealTimeEventHandler::sharedInstance()->bufferedCount());
}

TEST_F(EventRecordTest, ThreeMergedActionsCountSuccessesAndFailuresApart) {
  vny::AnaLocalDataRecordInterfaceWithEventMerge* store =
      vny::AnaLocalDataRecordInterfaceWithEventMerge::sharedInstance();
  ASSERT_TRUE(handler()->recordAndMergeUserEvent("buy", true, 10, 100, nullptr));
  ASSERT_TRUE(handler()->recordAndMergeUserEvent("buy", false, 5, 50, nullptr));
  ASSERT_TRUE(handler()->recordAndMergeUserEvent("buy", true, 20, 0, nullptr));
  auto r = std::dynamic_pointer_cast<NSEventRecord>(store->findObjBySelector(
      [](const vny::AnalyticsPersistObject& o) -> std::optional<std::string> {
        return static_cast<const NSEventRecord&>(o).eventName;
      },
      "buy"));
  ASSERT_TRUE(r);
  auto n = [&](const char* k) { return r->params.objectForKey(fnd::Value(k)).longLongValue(); };
  EXPECT_EQ(3, n("vnyEC"));
  EXPECT_EQ(30, n("vnyTE"));
  EXPECT_EQ(100, n("vnyTS"));
  EXPECT_EQ(1, n("vnyFC"));
  EXPECT_EQ(5, n("vnyFE"));
  EXPECT_EQ(50, n("vnyFS"));
  EXPECT_EQ(35, r->elapse);
  EXPECT_EQ(150, r->packageSize);
  EXPECT_EQ(1, r->eventType);
  EXPECT_EQ(1, r->priority());
  EXPECT_NE(std::string::npos, r->eventValue.find("vnyEC=3&")) << r->eventValue;
}

TEST_F(EventRecordTest, NumericParametersAddUpAndOthersAreDropped) {
  auto old = NSEventRecord::initWithEName("e", "", "", "", 1, 0, 0, true);
  old->params = fnd::Dictionary{{"n", fnd::Value(3)}, {"s", fnd::Value("keep")}};
  ASSERT_TRUE(handler()->initMergeEvent(old.get()));
  auto fresh = NSEventRecord::initWithEName("e", "", "", "", 2, 0, 0, true);
  fresh->params = fnd::Dictionary{
      {"n", fnd::Value(2)}, {"s", fnd::Value("new")}, {"m", fnd::Value(7)}, {"vnyEC", fnd::Value(100)}};
  ASSERT_TRUE(handler()->mergeEvent(old.get(), fresh.get()));
  fnd::Value n = old->params.objectForKey(fnd::Value("n"));
  EXPECT_DOUBLE_EQ(5.0, n.doubleValue());
  EXPECT_EQ("keep", old->params.objectForKey(fnd::Value("s")).stringValue());
  EXPECT_EQ(7, old->params.objectForKey(fnd::Value("m")).intValue());
  EXPECT_EQ(2, old->params.objectForKey(fnd::Value("vnyEC")).intValue()) << "a reserved key is not taken";
  EXPECT_EQ(2, old->params.objectForKey(fnd::Value("vnyUT")).longLongValue());
  auto other = NSEventRecord::initWithEName("f", "", "", "", 2, 0, 0, true);
  EXPECT_FALSE(handler()->mergeEvent(old.get(), other.get()));
  EXPECT_FALSE(handler()->initMergeEvent(nullptr));
}

}  // namespace
}  // namespace vnytest
