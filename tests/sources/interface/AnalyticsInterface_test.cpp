#include "sources/interface/AnalyticsInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "compat/foundation/Paths.h"
#include "support/vny/VnyFixture.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/AnaModel.h"

namespace vnytest {
namespace {

using vny::AnalyticsInterface;
using Setter = void (*)(const std::optional<std::string>&);

class AnalyticsInterfaceTest : public VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    vny::AnaSqlitePersistHandler::resetForTesting();
  }
  void TearDown() override {
    vny::AnaSqlitePersistHandler::resetForTesting();
    VnyTest::TearDown();
  }
  static vny::AnaModel* model() { return vny::AnaModel::getDefualtAnaModel(); }
};

TEST_F(AnalyticsInterfaceTest, IdentitySettersStoreTheirDefaultOrIgnoreAnEmptyValue) {
  struct Case {
    const char* name;
    Setter set;
    std::function<std::string()> field;
    const char* whenEmpty;  // null: an empty value leaves the field as it was
  } cases[] = {
      {"guid", AnalyticsInterface::setGUID, [] { return model()->guid(); }, "unknown"},
      {"gameAppid", AnalyticsInterface::setGameCPAppId, [] { return model()->gameAppid(); }, "unknown"},
      {"userDefinedId", AnalyticsInterface::setUserDefinedId, [] { return model()->userDefinedId(); },
       "unknown"},
      {"oltan", AnalyticsInterface::setOLTAN, [] { return AnalyticsInterface::getOLTAN(); }, "unknown"},
      {"contact", AnalyticsInterface::setContact, [] { return model()->contact(); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(std::string("given-") + c.name);
    EXPECT_EQ(std::string("given-") + c.name, c.field());
    for (const std::optional<std::string>& empty :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
      c.set(empty);
      EXPECT_EQ(c.whenEmpty ? std::string(c.whenEmpty) : std::string("given-") + c.name, c.field());
      c.set(std::string("given-") + c.name);
    }
  }
}

TEST_F(AnalyticsInterfaceTest, RebuildingTheStoreElsewhereOpensItThere) {
  std::string there = home_ + "/elsewhere";
  ASSERT_TRUE(fnd::makeDirectories(there));
  fnd::NSError error;
  ASSERT_TRUE(AnalyticsInterface::setDBPathAndReBuild(there, &error));
  EXPECT_TRUE(error.domain().empty());
  auto* store = vny::AnaSqlitePersistHandler::getDefaultHandlerWithOutInitDB();
  EXPECT_TRUE(store->isInited());
  EXPECT_EQ(there + "/.analytics.db", store->dbFile());
  EXPECT_TRUE(fnd::readFile(there + "/.analytics.db"));

  EXPECT_FALSE(AnalyticsInterface::setDBPathAndReBuild(there, &error)) << "the same folder";
  EXPECT_FALSE(AnalyticsInterface::setDBPathAndReBuild(home_ + "/missing", nullptr));
  EXPECT_EQ(there + "/.analytics.db", store->dbFile());
}

TEST_F(AnalyticsInterfaceTest, AStoreThatDoesNotOpenHandsItsErrorToTheCaller) {
  std::string there = home_ + "/blocked";
  // The store's file name is taken by a folder.
  ASSERT_TRUE(fnd::makeDirectories(there + "/.analytics.db/x"));
  fnd::NSError error;
  EXPECT_FALSE(AnalyticsInterface::setDBPathAndReBuild(there, &error));
  EXPECT_EQ("AnalyticsErrorDomain", error.domain());
  ASSERT_TRUE(fnd::makeDirectories(home_ + "/blocked2/.analytics.db/x"));
  EXPECT_FALSE(AnalyticsInterface::setDBPathAndReBuild(home_ + "/blocked2", nullptr)) << "no place, no crash";
}

}  // namespace
}  // namespace vnytest
