// The reporting client's tests: a data root of the test's own (Documents,
// Caches, Library), an information property list it writes, and a model
// made afresh as a new run would make it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "compat/foundation/Value.h"

namespace vnytest {

class VnyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the bundle's information property list and forgets the read one.
  void writeInfo(const fnd::Dictionary& info);
  // Drops the facts model, as the end of a run does.
  void restart();
  std::string documents() const;
  std::string caches() const;

  std::string home_;
  std::string res_;
};

}  // namespace vnytest
