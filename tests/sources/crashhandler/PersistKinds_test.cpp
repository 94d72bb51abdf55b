// The record kinds that the crash reporter, the crash module and the speed
// module register: each type stored comes back from the store as its own
// class, under its own type.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/crashhandler/CrashFixture.h"
#include "sources/crashhandler/model/AnaCrashStrategy.h"
#include "sources/crashhandler/model/AnaSummaryInfo.h"
#include "sources/speedtrack/AnalyticsSpeedModule.h"
#include "sources/speedtrack/model/NSSpeedMonitor.h"
#include "sources/speedtrack/model/NSSpeedMonitorSource.h"

namespace vnytest {
namespace {

template <class T>
vny::PersistObjectPtr made() {
  return std::make_shared<T>();
}

TEST_F(CrashTest, EachRegisteredKindComesBackAsItsOwnClass) {
  vny::AnalyticsSpeedModule::registTypes();
  struct Case {
    int type;
    std::function<vny::PersistObjectPtr()> make;
    const std::type_info& kind;
  } cases[] = {
      {vny::kPersistIPMonitor, made<vny::NSIPMonitor>, typeid(vny::NSIPMonitor)},
      // A host result is a domain result of its own kind: 1 and 5 differ.
      {vny::kPersistDomainMonitor, made<vny::NSDomainMonitor>, typeid(vny::NSDomainMonitor)},
      {vny::kPersistHostMonitor, made<vny::NSHostMonitor>, typeid(vny::NSHostMonitor)},
      {vny::kPersistExpUpload, made<vny::NSExpUpload>, typeid(vny::NSExpUpload)},
      // One class under two types: the row's type tells them apart.
      {vny::kPersistSummaryInfo, made<vny::AnaSummaryInfo>, typeid(vny::AnaSummaryInfo)},
      {vny::kPersistSummaryInfoBeforeStrategy, made<vny::AnaSummaryInfo>, typeid(vny::AnaSummaryInfo)},
      {vny::kPersistSpeedMonitorSource, made<vny::NSSpeedMonitorSource>, typeid(vny::NSSpeedMonitorSource)},
      {vny::kPersistCrashStrategy, made<vny::AnaCrashStrategy>, typeid(vny::AnaCrashStrategy)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    store()->deleteObjectsByType(c.type, nullptr);
    vny::PersistObjectPtr r = c.make();
    r->setType(c.type);
    r->setCount(c.type + 1);
    ASSERT_TRUE(store()->saveObject(*r, nullptr));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    vny::PersistObjects back = store()->getObjectsWithCountOfType(c.type, 10, nullptr);
    ASSERT_EQ(1u, back.size());
    const vny::AnalyticsPersistObject& got = *back[0];
    EXPECT_EQ(c.kind, typeid(got));
    EXPECT_EQ(c.type, got.type());
    EXPECT_EQ(c.type + 1, got.count());
    store()->deleteObjectsByType(c.type, nullptr);
  }
}

}  // namespace
}  // namespace vnytest
