#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/crashhandler/AnalyticsCrashModule.h"
#include "sources/crashhandler/CrashReporter.h"

namespace vny {

void installVnyCrash() {
  setAnaModuleFactory(kModuleCrash, [] { return std::shared_ptr<AnalyticsModule>(AnalyticsCrashModule::sharedInstance()); });
  setLastCloseByCrashSource([] { return CrashReporter::sharedInstance()->isLastCloseByCrash(); });
}

}  // namespace vny
