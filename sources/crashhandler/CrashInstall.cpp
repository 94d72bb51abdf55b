#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/crashhandler/AnalyticsCrashModule.h"
#include "sources/crashhandler/CrashReporter.h"
#include "sources/crashhandler/capture/AnaSigHandler.h"

namespace vny {

void installVnyCrash() {
  setAnaModuleFactory(kModuleCrash, [] { return std::shared_ptr<AnalyticsModule>(AnalyticsCrashModule::sharedInstance()); });
  setLastCloseByCrashSource([] { return CrashReporter::sharedInstance()->isLastCloseByCrash(); });
  // The capture's own handlers; inside the signal handler they put
  // themselves back without the reporter (which locks and allocates).
  CrashCaptureHandlers h;
  h.installSignal = [] { AnaSigHandler::sharedInstance()->install(); };
  h.installException = [] { AnaNSExpHandler::sharedInstance()->install(); };
  h.uninstallException = [] { AnaNSExpHandler::sharedInstance()->uninstall(); };
  h.uninstallSignal = [] { AnaSigHandler::sharedInstance()->uninstall(); };
  setCrashCaptureHandlers(h);
}

}  // namespace vny
