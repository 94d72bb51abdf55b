// Shared by the targets that feed one kind of package record: the input's
// first byte picks a package version, the rest is that kind's object table
// (a 16-bit count, then the records), wrapped in the smallest package head
// of the version and loaded by the package loader, as a downloaded package
// would be.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "fuzz/FuzzTemp.h"

namespace zelfuzz {

struct PackageVersion {
  uint8_t major, minor;
};

// Each version that changes a record layout.
constexpr PackageVersion kPackageVersions[] = {{3, 0}, {3, 1}, {3, 3}, {3, 5}, {4, 2}, {7, 0}};

inline PackageVersion packageVersion(uint8_t pick) {
  return kPackageVersions[pick % (sizeof kPackageVersions / sizeof kPackageVersions[0])];
}

// The package head up to the object tables, with empty tables before the
// one at index `table` (whose records the caller appends).
inline std::vector<uint8_t> packageHead(PackageVersion v, int table) {
  std::vector<uint8_t> b = {0, 0, 0, 0, v.major, v.minor};
  bool const common = v.major > 3 || (v.major == 3 && v.minor >= 1);
  if (common) b.insert(b.end(), {0, 0});  // no property values
  b.insert(b.end(), {0, 0, 0, 0, 25});    // two bytes, no extension, 25 fps
  b.push_back(static_cast<uint8_t>(table + 1));
  for (int i = 0; i < table; ++i) b.insert(b.end(), {0, 0});
  return b;
}

inline bool newTableOrder(PackageVersion v) { return v.major > 3 || (v.major == 3 && v.minor >= 3); }

// Loads "<scratch>/<name>" made of head + records; null when the loader
// refused it.
inline std::unique_ptr<zelframe::CProject> loadPackage(std::vector<uint8_t> const& head,
                                                       uint8_t const* records, size_t size,
                                                       std::string const& name) {
  std::vector<uint8_t> file(head);
  file.insert(file.end(), records, records + size);
  std::string root = scratchDir();
  root.pop_back();  // the package path starts with the slash
  if (!writeFile(root + "/" + name, file.data(), file.size())) return nullptr;
  std::unique_ptr<zelframe::CProject> project(new zelframe::CProject("none", 0));
  if (!project->LoadResPackageL(root, "/" + name)) return nullptr;
  return project;
}

}  // namespace zelfuzz
