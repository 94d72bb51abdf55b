// Everything known about one crash: what the handlers learnt (type, error,
// address, thread), the report text and the crash stack with the images it
// touches. One shared record serves the process; the crash file reader
// (AnaCrashFile) fills records of its own from what a crashed run wrote.
//
// The signal handler itself never touches this record: it allocates. It
// writes a crash file instead, and the next start rebuilds the record.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vny {

// The facts of one image other than the application's own.
class CrashBinInfo {
 public:
  CrashBinInfo() = default;
  CrashBinInfo(std::string name, std::string arch, std::string uuid, std::string addr)
      : processName(std::move(name)),
        processArch(std::move(arch)),
        processUUID(std::move(uuid)),
        processAddr(std::move(addr)) {}
  bool operator==(const CrashBinInfo& o) const {
    return processName == o.processName && processArch == o.processArch && processUUID == o.processUUID &&
           processAddr == o.processAddr;
  }

  std::string processName;  // short name
  std::string processArch;
  std::string processUUID;  // build id as lowercase hexadecimal digits
  std::string processAddr;  // load address text ("%#10llx")
};

// The uncaught exception (a C++ exception reaching terminate): its type
// name, its what() and the return addresses of the throwing stack.
struct CrashException {
  std::string name;
  std::string reason;
  std::vector<uint64_t> callStackReturnAddresses;
  bool operator==(const CrashException& o) const {
    return name == o.name && reason == o.reason && callStackReturnAddresses == o.callStackReturnAddresses;
  }
};

class CrashReportData {
 public:
  // The shared record, made on first use.
  static CrashReportData* expData();

  void setAppInfo(const std::string& name, const std::string& arch, const std::string& binUuid,
                  const std::string& appBaseAddr);
  // Appends one more image; equal ones are kept twice.
  void addCrashBinInfo(const std::string& name, const std::string& arch, const std::string& binUuid,
                       const std::string& binBaseAddr);
  // Each name once, in order of first appearance; nothing for no name.
  void appendStackShortName(const std::optional<std::string>& name);
  void appendAllStackShortName(const std::optional<std::string>& name);
  // The decimal digits of the offset, with no separator.
  void appendCrashStackAddress(unsigned long offset);
  // The line and a line break.
  void appendCrashStackLine(const std::string& line);
  void appendLogString(const std::optional<std::string>& text) { appendLogString(text, true); }
  // "nil" for no text.
  void appendLogString(const std::optional<std::string>& text, bool newLine);
  // Empties the texts and lists; the numbers and attachment paths stay.
  void clear();

  int64_t time = 0;  // ms since 1970
  std::optional<std::string> type;
  std::optional<std::string> error;
  std::optional<std::string> address;  // "%#010llx"
  std::optional<std::string> errorStack;
  std::optional<std::string> thread;  // index of the crashed thread, "-1" when not found
  int32_t crashThread = 0;            // kernel thread id that took the signal
  float cpu = 0;
  int32_t battery = 0;
  float freeMem = 0;
  float freeStoreage = 0;
  float freesdcard = 0;
  std::optional<std::string> IMEI;
  std::optional<std::string> crashPath;
  std::optional<std::string> backPath;
  std::optional<std::string> processName;
  std::optional<std::string> processUUID;
  std::optional<std::string> processArch;
  std::optional<std::string> processAddr;  // "%#10llx"
  std::vector<CrashBinInfo> crashBinInfos;
  std::vector<std::string> crashStackShortNames;
  std::vector<std::string> allStackShortNames;
  std::optional<CrashException> exp;
  std::optional<std::string> nsExpStack;
  std::optional<std::string> addresses;
  std::optional<std::string> handler;  // "Sig Handler"
  std::optional<std::string> crashlog;
};

}  // namespace vny
