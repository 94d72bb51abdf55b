// The device as the SDKs ask about it. A Linux machine is not a phone: what
// it cannot tell comes from settings (defaults in brackets), read at every
// call so that tests and --set change them:
//   "zel.device.system_name"     ["iPhone OS"]
//   "zel.device.system_version"  ["7.0"]; every version test of the SDKs
//                                reads this one setting
//   "zel.device.machine"         hardware identifier ["iPhone5,2"]; never
//                                the host's own ("x86_64" means a simulator)
//   "zel.device.model"           ["iPhone"], also the localised model
//   "zel.device.name"            the user-visible name ["Varnok"]
//   "zel.device.vendor_id"       identifier for the vendor [a UUID made on
//                                first use and kept in Library]
//   "zel.device.languages"       preferred languages, comma separated
//                                ["zh-Hans,en"]
//   "zel.device.locale"          locale identifier ["zh_CN"]
//   "zel.device.battery_level"   0 to 1 [-1: unknown]
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "compat/uikit/UIGeometry.h"

namespace fnd {

class UIDevice {
 public:
  static UIDevice* currentDevice();

  std::string systemName() const;
  std::string systemVersion() const;
  // The version read as a decimal number ("7.0.4" gives 7.0).
  float systemVersionNumber() const;
  std::string model() const;
  std::string localizedModel() const { return model(); }
  std::string name() const;
  // Upper-case UUID text, the same for the life of the installation.
  std::string identifierForVendor() const;
  float batteryLevel() const;

 private:
  UIDevice() = default;
};

// The main screen: the GL view's size in points and its scale, as the host
// laid them out.
class UIScreen {
 public:
  static UIScreen* mainScreen();
  CGRect bounds() const;
  double scale() const;
};

namespace device {

// The hardware identifier of "zel.device.machine".
std::string machine();
std::vector<std::string> preferredLanguages();
std::string localeIdentifier();

// Memory in pages of pageSize bytes (from /proc/meminfo; wired is the
// memory that cannot be paged out). All 0 when unreadable.
struct Memory {
  uint64_t pageSize = 0;
  uint64_t physicalBytes = 0;
  uint64_t freePages = 0, activePages = 0, inactivePages = 0, wiredPages = 0;
};
Memory memory();

// The file system holding `path`: total and free bytes; -1 when unreadable.
double fileSystemSize(const std::string& path);
double fileSystemFree(const std::string& path);

// Processor time since start, in ticks (from /proc/stat); ok false when
// unreadable.
struct CpuTicks {
  uint64_t user = 0, system = 0, idle = 0, nice = 0;
  bool ok = false;
};
CpuTicks cpuTicks();

// The command name of a process ("" when it cannot be read).
std::string processName(long pid);

}  // namespace device
}  // namespace fnd
