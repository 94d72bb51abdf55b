#include "support/process/PeakGrowth.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace zeltest {

namespace {

long vmPeakKiB() {
  std::ifstream in("/proc/self/status");
  std::string word;
  while (in >> word)
    if (word == "VmPeak:") {
      long kib = 0;
      in >> kib;
      return kib;
    }
  return -1;
}

}  // namespace

PeakOutcome measurePeakGrowth(const std::function<bool()>& work) {
  int fds[2];
  EXPECT_EQ(0, pipe(fds));
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    long before = vmPeakKiB();
    long report[2] = {work() ? 1 : 0, 0};
    report[1] = (vmPeakKiB() - before) / 1024;
    ssize_t wrote = write(fds[1], report, sizeof report);
    _exit(wrote == sizeof report ? 0 : 1);
  }
  close(fds[1]);
  long report[2] = {0, -1};
  ssize_t got = read(fds[0], report, sizeof report);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  PeakOutcome out;
  if (got == sizeof report && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    out.decoded = report[0] != 0;
    out.peakGrowthMiB = report[1];
  }
  return out;
}

}  // namespace zeltest
