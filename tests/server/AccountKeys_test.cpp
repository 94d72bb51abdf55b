// The sessions the safe login hands out, kept in a file as a real server
// keeps them across a restart: a server started afresh on the file knows
// them; the file is its owner's alone; a file that does not read is named
// and replaced by the next session.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "server/SafeLoginService.h"
#include "support/fs/TestDir.h"

namespace zeltest {
namespace {

TEST(AccountKeys, ASessionLearntIsKnownToTheNextServerOnTheSameFile) {
  const std::string path = testFile("localserver.sessions");
  {
    AccountKeys first;
    ASSERT_TRUE(first.keepIn(path));
    EXPECT_EQ(0u, first.size());
    first.learn(10001, {"OPT-10001", "KEY-10001-KEY-10"});
    first.learn(42, {"OPT-42", "KEY-42-KEY-42-KE"});
    first.learn(10001, {"OPT-10001-NEW", "KEY-10001-NEW-KE"});
  }
  struct stat st;
  ASSERT_EQ(0, ::stat(path.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777u);
  EXPECT_NE(0, ::access((path + ".part").c_str(), F_OK));
  AccountKeys restarted;
  std::string why;
  ASSERT_TRUE(restarted.keepIn(path, &why)) << why;
  EXPECT_EQ(2u, restarted.size());
  AccountKeys::Keys k;
  ASSERT_TRUE(restarted.find(10001, k));
  EXPECT_EQ("OPT-10001-NEW", k.option);
  EXPECT_EQ("KEY-10001-NEW-KE", k.bodyKey);
  ASSERT_TRUE(restarted.find(42, k));
  EXPECT_EQ("KEY-42-KEY-42-KE", k.bodyKey);
  // Bytes of any value (a line break, a space) come back as they went.
  restarted.learn(7, {"O P", std::string("\n\0 \xff", 4)});
  AccountKeys again;
  ASSERT_TRUE(again.keepIn(path));
  ASSERT_TRUE(again.find(7, k));
  EXPECT_EQ("O P", k.option);
  EXPECT_EQ(std::string("\n\0 \xff", 4), k.bodyKey);
}

TEST(AccountKeys, AFileThatDoesNotReadIsNamedAndReplacedByTheNextSession) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;  // the end of the reason given
  } cases[] = {
      {"another file", "uin option key\n", " is no sessions file"},
      {"a line cut short", "zel_localserver sessions 1\n42 4f50\n", ": line 2 is no session"},
      {"not hex", "zel_localserver sessions 1\n42 4f50 zz\n", ": line 2 is no session"},
      {"an account past 32 bits", "zel_localserver sessions 1\n4294967296 4f 4b\n", ": line 2 is no session"},
      {"a field too many", "zel_localserver sessions 1\n42 4f 4b 4b\n", ": line 2 is no session"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = testFile("damaged.sessions");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    AccountKeys keys;
    std::string why;
    EXPECT_FALSE(keys.keepIn(path, &why));
    EXPECT_EQ(path + c.reason, why);
    EXPECT_EQ(0u, keys.size());
    keys.learn(5, {"OPT-5", "KEY-5"});
    AccountKeys next;
    ASSERT_TRUE(next.keepIn(path, &why)) << why;
    EXPECT_EQ(1u, next.size());
  }
  AccountKeys none;
  EXPECT_TRUE(none.keepIn(testFile("never-written.sessions")));
  EXPECT_EQ(0u, none.size());
}

}  // namespace
}  // namespace zeltest
