// Puts the engine log line of the util layer onto this platform's system
// log, stamped by the engine clock. Every program linking the platform
// library pulls this file in (see ZEL_Platform/CMakeLists.txt).
#include "ZEL_Framework/framework/util/zelLog.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelTime.h"

extern "C" {
extern const int zel_platform_log_output;
const int zel_platform_log_output = 1;
}

namespace {

struct tm engineDate() { return zelGetCurDate(); }

const bool g_installed = (zelframe::setLogOutput({&zelLogout, &engineDate}), true);

}  // namespace
