#include "sources/analytics/persist/AnalyticsPersistObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using vny::AnalyticsPersistObject;
using vny::AnalyticsPersistObjectRegister;

struct KindA : AnalyticsPersistObject {};
struct KindB : AnalyticsPersistObject {};

class PersistRegisterTest : public ::testing::Test {
 protected:
  void TearDown() override { AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting(); }
};

TEST_F(PersistRegisterTest, ALaterKindReplacesAnEarlierOneAndEmptyIsIgnored) {
  AnalyticsPersistObjectRegister* r = AnalyticsPersistObjectRegister::sharedInstance();
  r->registPersisteObjectType<KindA>(30);
  r->registPersisteObjectType<KindA>(40);
  r->registPersisteObjectType<KindA>(2);
  r->registPersisteObjectType<KindB>(2);
  r->registPersisteObjectType(AnalyticsPersistObjectRegister::Factory(), 30);
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<KindB>(r->getPersistObjectType(2)()));
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<KindA>(r->getPersistObjectType(30)()));
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<KindA>(r->getPersistObjectType(40)()));
  EXPECT_FALSE(r->getPersistObjectType(4));
  std::vector<int> types = r->getRegistedTypes();
  std::sort(types.begin(), types.end());
  EXPECT_EQ((std::vector<int>{2, 30, 40}), types);
}

TEST_F(PersistRegisterTest, AFreshRecordHasNothingToStore) {
  AnalyticsPersistObject record;
  EXPECT_EQ(0, record.id());
  EXPECT_EQ(0, record.md5());
  EXPECT_EQ(0, record.type());
  EXPECT_FALSE(record.encodeData());
  EXPECT_TRUE(record.setEncodeData({1, 2, 3}));
}

}  // namespace
