#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/crashhandler/AnalyticsCrashModule.h"
#include "sources/crashhandler/CrashReporter.h"
#include "sources/crashhandler/QivCrashCapturer.h"
#include "sources/crashhandler/capture/AnaSigHandler.h"
#include "sources/interface/AnalyticsInterface.h"

namespace vny {

void installVnyCrash() {
  setAnaModuleFactory(
      kModuleCrash, [] { return std::shared_ptr<AnalyticsModule>(AnalyticsCrashModule::sharedInstance()); });
  setLastCloseByCrashSource([] { return CrashReporter::sharedInstance()->isLastCloseByCrash(); });
  // The capture's own handlers; inside the signal handler they put
  // themselves back without the reporter (which locks and allocates).
  CrashCaptureHandlers h;
  h.installSignal = [] { AnaSigHandler::sharedInstance()->install(); };
  h.installException = [] { AnaNSExpHandler::sharedInstance()->install(); };
  h.uninstallException = [] { AnaNSExpHandler::sharedInstance()->uninstall(); };
  h.uninstallSignal = [] { AnaSigHandler::sharedInstance()->uninstall(); };
  setCrashCaptureHandlers(h);
  AnalyticsInterface::CrashCalls calls;
  calls.uploader = [] {
    // The reporter lives for the process.
    return std::shared_ptr<AnaUploader>(std::shared_ptr<AnaUploader>(), CrashReporter::sharedInstance());
  };
  calls.setSummaryEnabled = [](bool on) {
    AnalyticsCrashModule::sharedInstance()->setUserSummaryEnabled(on);
  };
  AnalyticsInterface::setCrashCalls(calls);
  // The analytics client captures its own crash reports on the same capture.
  installQivCrashCapture();
}

}  // namespace vny
