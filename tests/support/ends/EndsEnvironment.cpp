// Built into every test program: the singletons the tests leave behind end
// when the program's tests are over, the way the engine's finish ends them
// in the client, and never in the exit handlers' order.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/util/zelEnds.h"

namespace {

// Each program keeps its stores (data folder, SDK stores, pasteboards) in
// a home of its own: programs run side by side and read each other's
// stored strategies and queues otherwise. Named before any test reads it,
// made when the tests start (a listing of the tests makes nothing).
std::string& ownHome() {
  static std::string home = "/tmp/zeltest-home-" + std::to_string(getpid());
  return home;
}

const bool g_ownHome = setenv("HOME", ownHome().c_str(), 1) == 0;

class EndsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(ownHome(), ignored);
    std::filesystem::create_directories(ownHome(), ignored);
  }
  void TearDown() override {
    zelframe::zelRunEnds();
    std::error_code ignored;
    std::filesystem::remove_all(ownHome(), ignored);
  }
};

const ::testing::Environment* const g_ends = ::testing::AddGlobalTestEnvironment(new EndsEnvironment);

}  // namespace
