// Fills the lower layers' hooks from this platform: the engine log line goes
// to the system log, stamped by the engine clock, text is measured by the
// renderer, and the stand-ins' main screen is the GL view. Every program
// linking the platform library pulls this file in (see
// ZEL_Platform/CMakeLists.txt).
#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelTime.h"
#include "base/util/TextUtil.h"
#include "base/util/zelLog.h"
#include "compat/uikit/UIScreenSource.h"
#include "compat/uikit/UIView.h"

extern "C" {
extern const int zel_platform_util_hooks;
const int zel_platform_util_hooks = 1;
}

namespace {

struct tm engineDate() {
  return zelGetCurDate();
}

UIScreenFacts glViewScreen() {
  UIScreenFacts facts;
  facts.bounds = zelGetGLView()->bounds();
  facts.scale = globalScaleFactor;
  return facts;
}

const bool g_installed = (zelframe::setLogOutput({&zelLogout, &engineDate}),
                          zelframe::TextUtil::setDefaultCharWidthFunction(&getCharWidth),
                          uikitSetScreenSource(&glViewScreen), true);

}  // namespace
