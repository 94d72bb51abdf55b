#include "compat/foundation/UIDevice.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "base/system/zelSettings.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/Paths.h"
#include "compat/uikit/UIScreenSource.h"

using zelframe::Settings::get;

namespace {

const char* const kVendorIdFile = "/.vendor_identifier";

std::mutex g_vendorLock;

bool isUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (s[i] == '-')) return false;
    if (!dash && !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, ',')) {
    size_t b = item.find_first_not_of(' ');
    size_t e = item.find_last_not_of(' ');
    if (b != std::string::npos) out.push_back(item.substr(b, e - b + 1));
  }
  return out;
}

}  // namespace

namespace fnd {

UIDevice* UIDevice::currentDevice() {
  static UIDevice device;
  return &device;
}

std::string UIDevice::systemName() const { return get("zel.device.system_name", "iPhone OS"); }
std::string UIDevice::systemVersion() const { return get("zel.device.system_version", "7.0"); }
float UIDevice::systemVersionNumber() const { return std::strtof(systemVersion().c_str(), nullptr); }
std::string UIDevice::model() const { return get("zel.device.model", "iPhone"); }
std::string UIDevice::name() const { return get("zel.device.name", "Varnok"); }

std::string UIDevice::identifierForVendor() const {
  std::string set = get("zel.device.vendor_id", "");
  if (!set.empty()) return set;
  std::lock_guard<std::mutex> lock(g_vendorLock);
  std::string path = libraryDirectory() + kVendorIdFile;
  if (auto kept = readFile(path, 64)) {
    std::string text(kept->begin(), kept->end());
    if (isUuid(text)) return text;
  }
  std::string made = uuidString();
  writeFileAtomically(path, std::vector<uint8_t>(made.begin(), made.end()), 0600);
  return made;
}

float UIDevice::batteryLevel() const {
  return std::strtof(get("zel.device.battery_level", "-1").c_str(), nullptr);
}

UIScreen* UIScreen::mainScreen() {
  static UIScreen screen;
  return &screen;
}

CGRect UIScreen::bounds() const { return uikitScreenFacts().bounds; }
double UIScreen::scale() const { return uikitScreenFacts().scale; }

namespace device {

std::string machine() { return get("zel.device.machine", "iPhone5,2"); }
std::vector<std::string> preferredLanguages() { return splitList(get("zel.device.languages", "zh-Hans,en")); }
std::string localeIdentifier() { return get("zel.device.locale", "zh_CN"); }

Memory memory() {
  Memory m;
  long page = sysconf(_SC_PAGESIZE);
  long pages = sysconf(_SC_PHYS_PAGES);
  if (page <= 0) return m;
  m.pageSize = static_cast<uint64_t>(page);
  if (pages > 0) m.physicalBytes = static_cast<uint64_t>(pages) * m.pageSize;
  std::ifstream in("/proc/meminfo");
  std::string key;
  uint64_t kib = 0;
  std::string unit;
  while (in >> key >> kib) {
    std::getline(in, unit);
    uint64_t count = kib * 1024 / m.pageSize;
    if (key == "MemFree:")
      m.freePages = count;
    else if (key == "Active:")
      m.activePages = count;
    else if (key == "Inactive:")
      m.inactivePages = count;
    else if (key == "Unevictable:")
      m.wiredPages = count;
  }
  return m;
}

double fileSystemSize(const std::string& path) {
  struct statvfs st;
  if (statvfs(path.c_str(), &st) != 0) return -1;
  return static_cast<double>(st.f_blocks) * static_cast<double>(st.f_frsize);
}

double fileSystemFree(const std::string& path) {
  struct statvfs st;
  if (statvfs(path.c_str(), &st) != 0) return -1;
  return static_cast<double>(st.f_bavail) * static_cast<double>(st.f_frsize);
}

CpuTicks cpuTicks() {
  CpuTicks t;
  std::ifstream in("/proc/stat");
  std::string cpu;
  if (in >> cpu >> t.user >> t.nice >> t.system >> t.idle && cpu == "cpu") t.ok = true;
  return t;
}

std::string processName(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

}  // namespace device
}  // namespace fnd
