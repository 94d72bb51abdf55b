// The reference of the HTTP figures: the curl command fetching a URL into a
// file, as a child process.
#pragma once
#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace zelbench {

inline bool runCurl(const std::string& url, const std::string& out) {
  const char* argv[] = {"curl", "-s", "-f", "-o", out.c_str(), url.c_str(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
    return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zelbench
