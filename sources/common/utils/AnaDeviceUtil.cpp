#include "sources/common/utils/AnaDeviceUtil.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <mutex>

#include "base/system/zelSettings.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/UIDevice.h"

namespace vny {

namespace {

struct tm localOf(double seconds) {
  time_t t = time_t(seconds);
  struct tm parts {};
  localtime_r(&t, &parts);
  return parts;
}

double wholeNow() { return double(int64_t(fnd::Clock::now())); }

}  // namespace

std::string AnaDeviceUtil::generateUUID() { return fnd::uuidString(); }
std::string AnaDeviceUtil::model() { return fnd::device::machine(); }
std::string AnaDeviceUtil::getDeviceName() { return fnd::UIDevice::currentDevice()->name(); }
std::string AnaDeviceUtil::getDeviceModel() { return fnd::UIDevice::currentDevice()->localizedModel(); }
std::string AnaDeviceUtil::getOSName() { return fnd::UIDevice::currentDevice()->systemName(); }

std::string AnaDeviceUtil::getOSVersion() {
  std::string version = fnd::UIDevice::currentDevice()->systemVersion();
  std::string build = get_sys_buildver();
  return build.empty() ? version : version + "(" + build + ")";
}

std::string AnaDeviceUtil::get_sys_buildver() {
  std::string path =
      zelframe::Settings::get("vny.system_version_plist", "/System/Library/CoreServices/SystemVersion.plist");
  std::optional<fnd::Value> plist = fnd::readPropertyListFile(path);
  if (!plist || !plist->isDictionary()) return std::string();
  fnd::Value build = plist->objectForKey("ProductBuildVersion");
  return build.isString() ? build.stringValue() : std::string();
}

std::string AnaDeviceUtil::getFullTimeStr() { return getFullTimeStrBy(wholeNow()); }
std::string AnaDeviceUtil::getFullTimeStrBy(double seconds) {
  struct tm t = localOf(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}
std::string AnaDeviceUtil::getDayTimeStr() { return getDayTimeStrBy(wholeNow()); }
std::string AnaDeviceUtil::getDayTimeStrBy(double seconds) {
  struct tm t = localOf(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return text;
}
std::string AnaDeviceUtil::getMonthTimeStr() { return getMonthTimeStrBy(wholeNow()); }
std::string AnaDeviceUtil::getMonthTimeStrBy(double seconds) {
  struct tm t = localOf(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%d-%02d", t.tm_year + 1900, t.tm_mon + 1);
  return text;
}

float AnaDeviceUtil::getFreeSpace() { return float(fnd::device::fileSystemFree("/")); }
float AnaDeviceUtil::getFreeSDCard() { return float(fnd::device::fileSystemFree("/User")); }
float AnaDeviceUtil::getTotalSpace() { return float(fnd::device::fileSystemSize(fnd::documentsDirectory())); }

float AnaDeviceUtil::getFreeMemory() {
  fnd::device::Memory m = fnd::device::memory();
  if (!m.pageSize) return -1;
  return float(m.freePages * m.pageSize);
}

float AnaDeviceUtil::getToalMem() {
  fnd::device::Memory m = fnd::device::memory();
  if (!m.pageSize) return -1;
  return float((m.freePages + m.activePages + m.inactivePages + m.wiredPages) * m.pageSize);
}

float AnaDeviceUtil::getCpuUsage() {
  static std::mutex lock;
  static fnd::device::CpuTicks previous;
  std::lock_guard<std::mutex> guard(lock);
  fnd::device::CpuTicks now = fnd::device::cpuTicks();
  if (!now.ok) {
    std::fprintf(stderr, "Failed to fetch vm statistics\n");
    return -1;
  }
  double busy = double(now.user - previous.user) + double(now.system - previous.system);
  double all = busy + double(now.idle - previous.idle) + double(now.nice - previous.nice);
  previous = now;
  return all > 0 ? float(busy / all * 100.0) : 0.0f;
}

int AnaDeviceUtil::getBatteryLevel() { return int(fnd::UIDevice::currentDevice()->batteryLevel() * 100); }
std::string AnaDeviceUtil::getProcessName() { return fnd::device::processName(long(getpid())); }
std::string AnaDeviceUtil::getParentProcessName() { return fnd::device::processName(long(getppid())); }
long AnaDeviceUtil::getProcessId() { return long(getpid()); }
long AnaDeviceUtil::getParentProcessId() { return long(getppid()); }

}  // namespace vny
