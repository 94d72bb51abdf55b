#include "support/fs/TestDir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

namespace zeltest {

namespace {

// Longest piece of a test's name kept in the folder name.
constexpr size_t kMaxNameInPath = 80;

void removeTree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    ::unlink(path.c_str());
    return;
  }
  // Some tests take the rights away from their folders; give them back.
  ::chmod(path.c_str(), S_IRWXU);
  if (DIR* d = ::opendir(path.c_str())) {
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    for (const std::string& n : names) removeTree(path + "/" + n);
  }
  ::rmdir(path.c_str());
}

std::string safeName(const std::string& s) {
  std::string out;
  for (char c : s) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.';
    out += plain ? c : '_';
  }
  return out.substr(0, kMaxNameInPath);
}

// What is running now: the test, else the suite (its set-up), else nothing.
const void* owner(std::string& name) {
  const ::testing::UnitTest* u = ::testing::UnitTest::GetInstance();
  if (const ::testing::TestInfo* t = u->current_test_info()) {
    name = std::string(t->test_suite_name()) + "." + t->name();
    return t;
  }
  if (const ::testing::TestSuite* s = u->current_test_suite()) {
    name = s->name();
    return s;
  }
  name = "program";
  return nullptr;
}

class Folders : public ::testing::EmptyTestEventListener {
 public:
  std::string folderFor(const void* who, const std::string& name) {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = made_.find(who);
    if (it != made_.end()) return it->second;
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zeltest-" + safeName(name) + "-" +
                       std::to_string(::getpid()) + "-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
      ADD_FAILURE() << "cannot make a test folder from " << tmpl;
      return tmpl;
    }
    return made_[who] = buf.data();
  }

  void drop(const void* who) {
    std::string path;
    {
      std::lock_guard<std::mutex> lock(lock_);
      auto it = made_.find(who);
      if (it == made_.end()) return;
      path = it->second;
      made_.erase(it);
    }
    removeTree(path);
  }

  // The test object (and so its fixture's files) is gone by now.
  void OnTestEnd(const ::testing::TestInfo& t) override { drop(&t); }
  void OnTestSuiteEnd(const ::testing::TestSuite& s) override { drop(&s); }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { drop(nullptr); }

 private:
  std::mutex lock_;
  std::map<const void*, std::string> made_;
};

Folders& folders() {
  // Handed to GoogleTest, which deletes its listeners at exit.
  static Folders* f = [] {
    auto* made = new Folders;
    ::testing::UnitTest::GetInstance()->listeners().Append(made);
    return made;
  }();
  return *f;
}

}  // namespace

std::string testDir() {
  std::string name;
  const void* who = owner(name);
  return folders().folderFor(who, name);
}

std::string testFile(const std::string& name) { return testDir() + "/" + name; }

}  // namespace zeltest
