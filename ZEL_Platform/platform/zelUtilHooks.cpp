// Fills the util layer's hooks from this platform: the engine log line goes
// to the system log, stamped by the engine clock, and text is measured by the
// renderer. Every program linking the platform library pulls this file in
// (see ZEL_Platform/CMakeLists.txt).
#include "base/util/TextUtil.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelTime.h"

extern "C" {
extern const int zel_platform_util_hooks;
const int zel_platform_util_hooks = 1;
}

namespace {

struct tm engineDate() {
  return zelGetCurDate();
}

const bool g_installed = (zelframe::setLogOutput({&zelLogout, &engineDate}),
                          zelframe::TextUtil::setDefaultCharWidthFunction(&getCharWidth), true);

}  // namespace
