#include "sources/crashhandler/capture/CrashReportData.h"

#include <algorithm>

namespace vny {

CrashReportData* CrashReportData::expData() {
  // Lives for the process: a crash may read it while statics are ending.
  static CrashReportData* shared = new CrashReportData();
  return shared;
}

void CrashReportData::setAppInfo(const std::string& name, const std::string& arch, const std::string& binUuid,
                                 const std::string& appBaseAddr) {
  processArch = arch;
  processName = name;
  processUUID = binUuid;
  processAddr = appBaseAddr;
}

void CrashReportData::addCrashBinInfo(const std::string& name, const std::string& arch,
                                      const std::string& binUuid, const std::string& binBaseAddr) {
  crashBinInfos.emplace_back(name, arch, binUuid, binBaseAddr);
}

static void appendOnce(std::vector<std::string>& names, const std::optional<std::string>& name) {
  if (!name) return;
  if (std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(*name);
}

void CrashReportData::appendStackShortName(const std::optional<std::string>& name) {
  appendOnce(crashStackShortNames, name);
}

void CrashReportData::appendAllStackShortName(const std::optional<std::string>& name) {
  appendOnce(allStackShortNames, name);
}

void CrashReportData::appendCrashStackAddress(unsigned long offset) {
  if (!addresses) addresses.emplace();
  *addresses += std::to_string(offset);
}

void CrashReportData::appendCrashStackLine(const std::string& line) {
  if (!errorStack) errorStack.emplace();
  *errorStack += line;
  *errorStack += '\n';
}

void CrashReportData::appendLogString(const std::optional<std::string>& text, bool newLine) {
  if (!crashlog) crashlog.emplace();
  *crashlog += text ? *text : std::string("nil");
  if (newLine) *crashlog += '\n';
}

void CrashReportData::clear() {
  type.reset();
  error.reset();
  address.reset();
  errorStack.reset();
  thread.reset();
  IMEI.reset();
  processName.reset();
  processUUID.reset();
  processArch.reset();
  processAddr.reset();
  crashBinInfos.clear();
  crashStackShortNames.clear();
  allStackShortNames.clear();
  exp.reset();
  nsExpStack.reset();
  addresses.reset();
  crashlog.reset();
  handler.reset();
}

}  // namespace vny
