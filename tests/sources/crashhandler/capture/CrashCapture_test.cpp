// Child processes crash with the handlers installed; the crash file each
// leaves is read back as the next start reads it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Paths.h"
#include "sources/common/utils/AnaDeviceUtil.h"
#include "sources/crashhandler/capture/AnaCrashFile.h"
#include "support/fs/TestDir.h"

extern char** environ;

namespace {

using vny::AnaCrashFile;
using vny::CrashReportData;

class CrashCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = zeltest::testFile("home");
    fnd::makeDirectories(root_ + "/res");
    zelframe::Settings::set("zel.data_dir", root_);
    zelframe::Settings::set("zel.rom_root", root_ + "/Documents");
    zelframe::Settings::set("zel.flash_root", root_ + "/Caches");
    zelframe::reloadStorageRoots();
  }
  void TearDown() override {
    for (const char* key : {"zel.data_dir", "zel.rom_root", "zel.flash_root"}) zelframe::Settings::unset(key);
    zelframe::reloadStorageRoots();
  }

  // The child's wait status.
  int runChild(const std::string& mode) {
    std::string child = VNY_CRASH_CHILD;
    char* args[] = {child.data(), const_cast<char*>(mode.c_str()), root_.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, child.c_str(), nullptr, nullptr, args, environ), 0);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    childPid_ = pid;
    return status;
  }

  // The one record the crashed run left, removed as the next start does.
  CrashReportData onlyRecord() {
    std::vector<std::string> files = AnaCrashFile::pendingFiles();
    EXPECT_EQ(files.size(), 1u);
    if (files.empty()) return CrashReportData();
    std::string name = files[0].substr(files[0].rfind('/') + 1);
    EXPECT_TRUE(std::regex_match(name, std::regex("[0-9]+-" + std::to_string(childPid_) + "\\.crash")))
        << name;
    auto data = AnaCrashFile::read(files[0]);
    EXPECT_TRUE(data.has_value());
    EXPECT_TRUE(AnaCrashFile::remove(files[0]));
    EXPECT_TRUE(AnaCrashFile::pendingFiles().empty());
    return data ? *data : CrashReportData();
  }

  std::string root_;
  pid_t childPid_ = 0;
};

// The line of the report that begins with prefix.
std::string lineOf(const std::string& text, const std::string& prefix) {
  size_t at = text.rfind("\n" + prefix);
  if (at == std::string::npos) return "";
  size_t end = text.find('\n', at + 1);
  return text.substr(at + 1, end - at - 1);
}

struct CrashCase {
  const char* mode;
  int signal;
  const char* type;
  const char* error;  // empty: not checked
  const char* address;
};

class CrashCaseTest : public CrashCaptureTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashCaseTest, LeavesARecordAndEndsWithTheSignal) {
  const CrashCase& c = GetParam();
  int status = runChild(c.mode);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), c.signal);

  CrashReportData d = onlyRecord();
  EXPECT_EQ(d.type, std::string(c.type));
  if (*c.error) {
    EXPECT_EQ(d.error, std::string(c.error));
  }
  if (*c.address) {
    EXPECT_EQ(d.address, std::string(c.address));
  }
  EXPECT_EQ(d.handler, std::string("Sig Handler"));
  ASSERT_TRUE(d.crashlog.has_value());
  const std::string& log = *d.crashlog;
  EXPECT_EQ(log.rfind("Handler:Sig Handler\n", 0), 0u) << log.substr(0, 200);
  EXPECT_EQ(lineOf(log, "Exception Type: "), std::string("Exception Type: ") + c.type);
  EXPECT_NE(log.find("\nReport Version: 104\n"), std::string::npos);
  EXPECT_TRUE(std::regex_search(
      log, std::regex("\nDate/Time: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} [+-]\\d{4}\n")));
  EXPECT_NE(log.find("\nPath: " + std::string(VNY_CRASH_CHILD) + "\n"), std::string::npos);
  EXPECT_NE(log.find("\nPYK GUID: guid-of-the-child\n"), std::string::npos);
  EXPECT_NE(log.find("\nNetwork Type: cmnet\n"), std::string::npos);
  // The same local time text as the client's own, made without localtime;
  // without a start time no blank line comes before the next time.
  std::string date = vny::AnaDeviceUtil::getFullTimeStrBy(1700000000);
  if (std::string(c.mode) == "abort") {
    EXPECT_NE(log.find("\nReport Version: 104\nSDK enter background time: " + date + "\n"),
              std::string::npos);
    EXPECT_EQ(log.find("SDK start time: "), std::string::npos);
  } else {
    EXPECT_NE(log.find("\nReport Version: 104\n\nSDK start time: " + date + "\n"), std::string::npos);
  }

  // The crashed thread: its index, its heading, its frames.
  ASSERT_TRUE(d.thread.has_value());
  int crashed = std::stoi(*d.thread);
  EXPECT_GE(crashed, 0);
  EXPECT_EQ(lineOf(log, "Crashed Thread: "), "Crashed Thread: " + *d.thread);
  EXPECT_NE(log.find("\nThread " + *d.thread + " Crashed:\n0  "), std::string::npos);
  // The sleeping thread is listed by its name.
  EXPECT_TRUE(std::regex_search(log, std::regex("\nThread \\d+ Name : vny-sleeper\nThread \\d+:\n")));

  // Registers of the crashed thread.
  EXPECT_NE(log.find("\nThread " + *d.thread + " crashed with "), std::string::npos);
#if defined(__x86_64__)
  EXPECT_TRUE(std::regex_search(log, std::regex("\n  rip: 0x[0-9a-f]{16}  rfl: ")));
#endif

  // The executable is listed with "+" and its build id; its facts are set.
  std::string exe = std::string(VNY_CRASH_CHILD);
  std::string shortName = exe.substr(exe.rfind('/') + 1);
  EXPECT_EQ(d.processName, shortName);
  ASSERT_TRUE(d.processUUID.has_value());
  EXPECT_TRUE(std::regex_match(*d.processUUID, std::regex("[0-9a-f]{16,64}"))) << *d.processUUID;
  EXPECT_TRUE(std::regex_search(log, std::regex("\n *0x[0-9a-f]+ - +0x[0-9a-f]+ \\+" + shortName +
                                                " [a-z0-9_]+ <" + *d.processUUID + "> " + exe + "\n")));
  EXPECT_NE(log.find("\nBinary Images:\n"), std::string::npos);

  // The crash stack starts in the executable's code.
  ASSERT_FALSE(d.crashStackShortNames.empty());
  ASSERT_TRUE(d.errorStack.has_value());
  EXPECT_TRUE(d.addresses.has_value());
  for (const std::string& name : d.crashStackShortNames) {
    if (name == shortName) continue;
    bool listed = false;
    for (const auto& bin : d.crashBinInfos) listed = listed || bin.processName == name;
    EXPECT_TRUE(listed) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashCaseTest,
    ::testing::Values(CrashCase{"segv", SIGSEGV, "SIGSEGV", "SEGV_MAPERR", "0x0000002c"},
                      // abort() sends with a user code: no table row, the decimal code.
                      CrashCase{"abort", SIGABRT, "SIGABRT", "-6", ""},
                      CrashCase{"throw", SIGABRT, "std::runtime_error(SIGABRT)", "no such table: ana_persist",
                                ""},
                      CrashCase{"thread", SIGSEGV, "SIGSEGV", "SEGV_MAPERR", "0x0000002c"}),
    [](const ::testing::TestParamInfo<CrashCase>& param) { return std::string(param.param.mode); });

TEST_F(CrashCaptureTest, SegvStackBeginsInTheFaultingFunction) {
  ASSERT_TRUE(WIFSIGNALED(runChild("segv")));
  CrashReportData d = onlyRecord();
  std::string exe = VNY_CRASH_CHILD;
  ASSERT_FALSE(d.crashStackShortNames.empty());
  EXPECT_EQ(d.crashStackShortNames[0], exe.substr(exe.rfind('/') + 1));
  EXPECT_EQ(d.errorStack->rfind("0  ", 0), 0u);
  EXPECT_FALSE(d.exp.has_value());
  EXPECT_EQ(d.crashlog->find("objc_exception_name:"), std::string::npos);
  EXPECT_EQ(d.crashlog->find("Last Exception Backtrace :"), std::string::npos);
  EXPECT_EQ(d.crashlog->find("x-detect:"), std::string::npos);
}

// A fault whose first frame lies in an image named like the Objective-C
// runtime: the object check follows the register block and extends the
// error (the codes line, written before, keeps the old one).
TEST_F(CrashCaptureTest, ACrashInTheObjcRuntimeNamesTheReceiverAndSelector) {
#if !defined(__x86_64__) && !defined(__aarch64__)
  GTEST_SKIP() << "no fault here that keeps the argument registers";
#endif
  int status = runChild("objc");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 7) GTEST_SKIP() << "the made object's pages are taken";
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  CrashReportData d = onlyRecord();
  ASSERT_TRUE(d.crashlog.has_value());
  const std::string& log = *d.crashlog;
  ASSERT_TRUE(d.thread.has_value());
  EXPECT_NE(log.find("\nThread " + *d.thread + " Crashed:\n0  libobjc.vnytest.so "), std::string::npos);
  EXPECT_NE(log.find("\n\nx-detect: DCBAfake receiver  VNYFakeObject lengthOfBytes: \nBinary Images:\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(lineOf(log, "Exception Codes: "), "Exception Codes: SEGV_MAPERR at 0x0000002c");
  EXPECT_EQ(d.error, "SEGV_MAPERR  DCBAfake receiver   VNYFakeObject lengthOfBytes: ");
  ASSERT_FALSE(d.crashStackShortNames.empty());
  EXPECT_EQ(d.crashStackShortNames[0], "libobjc.vnytest.so");
}

TEST_F(CrashCaptureTest, UncaughtExceptionKeepsItsNameReasonAndStack) {
  ASSERT_TRUE(WIFSIGNALED(runChild("throw")));
  CrashReportData d = onlyRecord();
  ASSERT_TRUE(d.exp.has_value());
  EXPECT_EQ(d.exp->name, "std::runtime_error");
  EXPECT_EQ(d.exp->reason, "no such table: ana_persist");
  EXPECT_FALSE(d.exp->callStackReturnAddresses.empty());
  const std::string& log = *d.crashlog;
  EXPECT_NE(
      log.find(
          "\nobjc_exception_name:std::runtime_error\nobjc_exception_reason:no such table: ana_persist\n"),
      std::string::npos);
  EXPECT_NE(log.find("\nLast Exception Backtrace :\n0  "), std::string::npos);
  EXPECT_EQ(lineOf(log, "Exception Codes: "), "Exception Codes: no such table: ana_persist at " + *d.address);
}

TEST_F(CrashCaptureTest, CrashOnAnotherThreadNamesThatThread) {
  ASSERT_TRUE(WIFSIGNALED(runChild("thread")));
  CrashReportData d = onlyRecord();
  EXPECT_NE(
      d.crashlog->find("\nThread " + *d.thread + " Name : vny-crasher\nThread " + *d.thread + " Crashed:\n"),
      std::string::npos);
  EXPECT_NE(*d.thread, "0");
}

// The frame lines of the sleeping thread's section.
std::vector<std::string> sleeperFrames(const std::string& log) {
  std::vector<std::string> out;
  size_t at = log.find(" Name : vny-sleeper\n");
  if (at == std::string::npos) return out;
  at = log.find('\n', log.find('\n', at + 1) + 1);  // past the name and "Thread N:"
  while (at != std::string::npos && at + 1 < log.size() && log[at + 1] != '\n') {
    size_t end = log.find('\n', at + 1);
    out.push_back(log.substr(at + 1, end - at - 1));
    at = end;
  }
  return out;
}

TEST_F(CrashCaptureTest, TheSymbolicationSwitchNamesEachFramesSymbol) {
  const std::regex offset(R"(\d+ +\S+ +0x[0-9a-f]{8,} 0x[0-9a-f]{8,} \+ \d+)");
  const std::regex symbol(R"(\d+ +\S+ +0x[0-9a-f]{8,} [A-Za-z_][A-Za-z0-9_.@]* \+ \d+)");
  struct Case {
    const char* mode;
    const std::regex* form;
  } cases[] = {{"segv", &offset}, {"symbols", &symbol}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(WIFSIGNALED(runChild(c.mode)));
    CrashReportData d = onlyRecord();
    std::vector<std::string> frames = sleeperFrames(*d.crashlog);
    // It waits in the C library, whose entry points the loader names.
    ASSERT_FALSE(frames.empty()) << *d.crashlog;
    EXPECT_TRUE(std::regex_match(frames[0], *c.form)) << frames[0];
  }
}

TEST_F(CrashCaptureTest, EarlierHandlerStillRunsAfterCapture) {
  int status = runChild("chain");
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  std::ifstream marker(root_ + "/earlier");
  ASSERT_TRUE(marker.good());
  // Nothing was allocated between the fault and the earlier handler.
  std::string allocations;
  marker >> allocations;
  EXPECT_EQ(allocations, "0");
  EXPECT_EQ(onlyRecord().type, std::string("SIGSEGV"));
}

TEST_F(CrashCaptureTest, RunWithoutCrashLeavesNothing) {
  int status = runChild("exit");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(AnaCrashFile::pendingFiles().empty());
}

}  // namespace

namespace {

size_t countOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A run that survives its captures: the second adds to the first's file,
// the third writes nothing.
TEST_F(CrashCaptureTest, SecondCaptureAddsToTheFileAndThirdGivesUp) {
  int status = runChild("again");
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  CrashReportData d = onlyRecord();
  ASSERT_TRUE(d.crashlog.has_value());
  EXPECT_EQ(countOf(*d.crashlog, "Handler:Sig Handler\n"), 2u);
  EXPECT_EQ(countOf(*d.crashlog, "\nException Type: SIGTRAP"), 2u);
  EXPECT_EQ(d.type, std::string("SIGTRAP(SIGTRAP)"));
  // raise() sends with the user code of tgkill.
  EXPECT_EQ(d.error, std::to_string(SI_TKILL));
}

}  // namespace

namespace {

// A thread that never answers gets its heading and no frames, and the
// capture still ends in good time.
TEST_F(CrashCaptureTest, ThreadThatBlocksSignalsIsListedWithoutFrames) {
  auto start = std::chrono::steady_clock::now();
  int status = runChild("deaf");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  CrashReportData d = onlyRecord();
  EXPECT_TRUE(std::regex_search(*d.crashlog, std::regex("\nThread \\d+ Name : vny-deaf\nThread \\d+:\n\n")))
      << *d.crashlog;
}

}  // namespace
