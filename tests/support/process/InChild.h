// Runs a piece of work in a forked child, so that a crash in it fails only
// the case that ran it: the test program goes on and reports it.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <functional>
#include <string>

namespace zeltest {

struct ChildOutcome {
  bool exited = false;  // normally, not by a signal or an abort
  std::string said;     // what the work returned
};

inline ChildOutcome runInChild(const std::function<std::string()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (child == 0) {
    close(fds[0]);
    // An exception ends the child too: it must never go on as the test
    // program.
    std::string said;
    try {
      said = work();
    } catch (const std::exception& e) {
      said = std::string("exception: ") + e.what();
    } catch (...) {
      said = "exception";
    }
    const char* at = said.data();
    size_t left = said.size();
    while (left > 0) {
      const ssize_t n = write(fds[1], at, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      left -= static_cast<size_t>(n);
      at += n;
    }
    // No exit handlers: the parent's objects are the parent's to end.
    _exit(0);
  }
  close(fds[1]);
  ChildOutcome out;
  char buffer[512];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      out.said.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  out.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return out;
}

}  // namespace zeltest
