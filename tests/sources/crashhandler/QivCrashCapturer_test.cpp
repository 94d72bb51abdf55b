// The analytics client's capturer on the crash capture: a crashed run
// leaves it a copy of the crash file beside the crash records' own.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>

#include "compat/foundation/Paths.h"
#include "sources/crashhandler/CrashFixture.h"
#include "sources/crashhandler/QivCrashCapturer.h"
#include "sources/crashhandler/capture/AnaCrashFile.h"
#include "sources/crashhandler/capture/AnaSigHandler.h"

extern char** environ;

namespace vnytest {
namespace {

class QivCrashCapturerTest : public CrashTest {
 protected:
  int crashRun(const char* mode) {
    std::string child = VNY_CRASH_CHILD;
    char* args[] = {child.data(), const_cast<char*>(mode), home_.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(0, posix_spawn(&pid, child.c_str(), nullptr, nullptr, args, environ));
    int status = 0;
    EXPECT_EQ(pid, waitpid(pid, &status, 0));
    return status;
  }
};

TEST_F(QivCrashCapturerTest, ACrashedRunLeavesItsReportForTheNextStartAlone) {
  vny::QivCrashCapturer capturer;
  EXPECT_FALSE(capturer.hasPendingCrashReport());
  ASSERT_TRUE(WIFSIGNALED(crashRun("copy")));
  ASSERT_TRUE(capturer.hasPendingCrashReport());

  fnd::NSError error;
  std::optional<fnd::Bytes> data = capturer.loadPendingCrashReport(&error);
  ASSERT_TRUE(data) << error.description();
  std::shared_ptr<qiv::QIVCrashReport> report = capturer.parseCrashReport(*data, &error);
  ASSERT_TRUE(report) << error.description();
  std::string text = capturer.plainTextOfReport(*report);
  EXPECT_EQ(0u, text.find("Handler:Sig Handler\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\nException Type: SIGSEGV\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\nException Codes: SEGV_MAPERR at 0x0000002c\n")) << text;
  capturer.purgePendingCrashReport();
  EXPECT_FALSE(capturer.hasPendingCrashReport());
  EXPECT_EQ(1u, vny::AnaCrashFile::pendingFiles().size()) << "the crash records' copy stays theirs";

  // A run without the copy folder leaves nothing for it.
  ASSERT_TRUE(WIFSIGNALED(crashRun("segv")));
  EXPECT_FALSE(capturer.hasPendingCrashReport());
  EXPECT_EQ(2u, vny::AnaCrashFile::pendingFiles().size());
}

TEST_F(QivCrashCapturerTest, BytesThatAreNoCrashFileAreRefused) {
  vny::QivCrashCapturer capturer;
  fnd::NSError error;
  EXPECT_FALSE(capturer.loadPendingCrashReport(&error)) << "nothing pending";
  EXPECT_FALSE(error.domain().empty());
  for (const char* bytes : {"", "VNYCRASH 2\n", "VNYCRASH 1\ntime x\n"}) {
    SCOPED_TRACE(bytes);
    fnd::NSError e;
    std::string text = bytes;
    EXPECT_EQ(nullptr, capturer.parseCrashReport(fnd::Bytes(text.begin(), text.end()), &e));
    EXPECT_FALSE(e.domain().empty());
  }
}

TEST_F(QivCrashCapturerTest, EnablingInstallsTheCaptureOnceAndMakesTheFolder) {
  vny::QivCrashCapturer capturer;
  vny::AnaSigHandler* signals = vny::AnaSigHandler::sharedInstance();
  ASSERT_FALSE(signals->installed());
  fnd::NSError error;
  ASSERT_TRUE(capturer.enableCrashReporter(&error)) << error.description();
  EXPECT_TRUE(signals->installed());
  struct stat st;
  EXPECT_TRUE(stat(vny::QivCrashCapturer::folder().c_str(), &st) == 0 && S_ISDIR(st.st_mode));
  EXPECT_TRUE(capturer.enableCrashReporter(&error)) << "already in: taken as it is";
  vny::AnaNSExpHandler::sharedInstance()->uninstall();
  signals->uninstall();
}

}  // namespace
}  // namespace vnytest
