// A folder of the running test's own for every file a test writes: named
// after the test and the process, made on first use under $TMPDIR (or /tmp)
// and removed with all it holds once the test (or, outside a test, its
// suite or the whole program) is over. Tests run side by side under
// `ctest -j` then never read each other's files.
#pragma once
#include <string>

namespace zeltest {

// The folder's path (no trailing slash); the same folder for every call
// within one test.
std::string testDir();
// testDir() + "/" + name.
std::string testFile(const std::string& name);

}  // namespace zeltest
