// Facts of the device and the process, and day and month texts of times.
//
//   "vny.system_version_plist"  the file whose "ProductBuildVersion" names
//                               the system's build
//                               [/System/Library/CoreServices/SystemVersion.plist]
#pragma once
#include <string>

namespace vny {

class AnaDeviceUtil {
 public:
  static std::string generateUUID();
  static std::string model();
  static std::string getDeviceName();
  static std::string getDeviceModel();
  static std::string getOSName();
  // The version, with "(<build>)" when the build is known.
  static std::string getOSVersion();
  static std::string get_sys_buildver();

  // Local time: "%d-%02d-%02d %02d:%02d:%02d", "%d-%02d-%02d", "%d-%02d".
  static std::string getFullTimeStr();
  static std::string getFullTimeStrBy(double seconds);
  static std::string getDayTimeStr();
  static std::string getDayTimeStrBy(double seconds);
  static std::string getMonthTimeStr();
  static std::string getMonthTimeStrBy(double seconds);

  // -1 when unreadable.
  static float getFreeSpace();
  static float getFreeSDCard();
  static float getTotalSpace();
  static float getFreeMemory();
  static float getToalMem();
  // Percent since the previous call (since start-up the first time).
  static float getCpuUsage();
  static int getBatteryLevel();
  static std::string getProcessName();
  static std::string getParentProcessName();
  static long getProcessId();
  static long getParentProcessId();
};

}  // namespace vny
