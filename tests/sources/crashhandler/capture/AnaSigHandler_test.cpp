#include "sources/crashhandler/capture/AnaSigHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "sources/common/utils/AnaLog.h"
#include "support/fs/TestDir.h"

namespace {

using vny::AnaSigHandler;

class Lines : public vny::AnaVnyLogListener {
 public:
  void onLog(const std::string& text) override { lines.push_back(text); }
  bool isEnabled() const override { return true; }
  std::vector<std::string> lines;
};

void earlierHandler(int) {}

class AnaSigHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelframe::Settings::set("zel.rom_root", zeltest::testFile("Documents"));
    zelframe::reloadStorageRoots();
    vny::AnaVnyLoggerManager::sharedInstance()->registVnyLogListerners(&lines_);
    // Something of the test's own was in force before.
    struct sigaction mine;
    std::memset(&mine, 0, sizeof mine);
    mine.sa_handler = earlierHandler;
    sigaction(SIGSEGV, &mine, &before_);
  }
  void TearDown() override {
    if (AnaSigHandler::sharedInstance()->installed()) AnaSigHandler::sharedInstance()->uninstall();
    sigaction(SIGSEGV, &before_, nullptr);
    vny::AnaVnyLoggerManager::sharedInstance()->regMoveLogListerners(&lines_);
    zelframe::Settings::unset("zel.rom_root");
    zelframe::reloadStorageRoots();
  }
  struct sigaction current(int signal) {
    struct sigaction now;
    sigaction(signal, nullptr, &now);
    return now;
  }
  bool logged(const std::string& line) const {
    for (const std::string& l : lines_.lines) {
      if (l == line) return true;
    }
    return false;
  }
  Lines lines_;
  struct sigaction before_;
};

TEST_F(AnaSigHandlerTest, InstallSetsTheSixActionsAndUninstallPutsBackTheEarlierOnes) {
  AnaSigHandler* h = AnaSigHandler::sharedInstance();
  ASSERT_TRUE(h->install());
  for (int signal : AnaSigHandler::kSignals) {
    struct sigaction now = current(signal);
    EXPECT_EQ(now.sa_sigaction, &vny::vny_signal_handler) << signal;
    EXPECT_EQ(now.sa_flags & (SA_SIGINFO | SA_ONSTACK), SA_SIGINFO | SA_ONSTACK);
  }
  stack_t stack;
  ASSERT_EQ(sigaltstack(nullptr, &stack), 0);
  EXPECT_FALSE(stack.ss_flags & SS_DISABLE);
  EXPECT_EQ(stack.ss_size, AnaSigHandler::kAltStackSize);

  EXPECT_FALSE(h->install());
  EXPECT_TRUE(logged("ERROR: sighandler already installed"));

  ASSERT_TRUE(h->uninstall());
  EXPECT_EQ(current(SIGSEGV).sa_handler, &earlierHandler);
  ASSERT_EQ(sigaltstack(nullptr, &stack), 0);
  EXPECT_TRUE(stack.ss_flags & SS_DISABLE);
  EXPECT_FALSE(h->uninstall());
  EXPECT_TRUE(logged("ERROR: sighandler already uninstalled"));

  // And again, on the same kept stack.
  EXPECT_TRUE(h->install());
  EXPECT_TRUE(h->uninstall());
}

TEST_F(AnaSigHandlerTest, ExceptionHandlerPutsBackTheEarlierTerminate) {
  std::terminate_handler earlier = std::get_terminate();
  vny::AnaNSExpHandler* h = vny::AnaNSExpHandler::sharedInstance();
  EXPECT_TRUE(h->install());
  EXPECT_EQ(std::get_terminate(), &vny::vny_objc_uncaught_handler);
  EXPECT_TRUE(h->uninstall());
  EXPECT_EQ(std::get_terminate(), earlier);
}

}  // namespace
