// The expired login's code has one name, the result codes' own: no other
// constant of the client is declared 78 for it and no reply is compared
// with the bare number, so that a code moved in the list is moved
// everywhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "support/text/Pattern.h"

namespace {

namespace fs = std::filesystem;

TEST(ServerResult, TheExpiredLoginIsNamedOnceInTheClient) {
  static_assert(GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL == 78, "the code of an expired login");
  const char* src = std::getenv("ZEL_SOURCE_DIR");
  ASSERT_NE(src, nullptr) << "ZEL_SOURCE_DIR";
  const fs::path root = fs::path(src) / "client";
  ASSERT_TRUE(fs::is_directory(root));
  // A constant of its own for the code, or a result compared with 78.
  const std::string ownName =
      ".*\\b\\w*(INDENTITY|IDENTITY|[Ii]ndentity|[Ii]dentity|TokenInvalid|TokenFail|LoginExpired)\\w*\\s*="
      "\\s*78\\b.*";
  const std::string bareCompare = ".*iReturn\\s*[!=]=\\s*78\\b.*";
  std::vector<std::string> found;
  size_t files = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    if (e.path().filename() == "ServerResult.h") continue;
    ++files;
    std::ifstream in(e.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (line.find("78") != std::string::npos &&
          (zeltest::fullMatch(line, ownName) || zeltest::fullMatch(line, bareCompare)))
        found.push_back(fs::relative(e.path(), src).string() + ":" + std::to_string(n) + ": " + line);
  }
  EXPECT_GT(files, 100u);
  EXPECT_TRUE(found.empty()) << found.size() << " more names, the first: " << found.front();
}

}  // namespace
