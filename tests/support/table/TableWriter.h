// Configuration tables for tests: a private table root that the engine's
// flash root and the system object's resource path point at, and files
// written from rows built in a test through the generated writers: a
// single-file table, or a folder of range files named "from_to.d" or "id.d".
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/Protocol/WyzStream.h"
#include "support/net/NetTestUtil.h"

namespace zeltest {

using TableBytes = std::vector<uint8_t>;

template <typename TD>
using TableRows = decltype(TD::mapData);

// The bytes of one table file holding the rows: the file structure's
// fields with no structure head around them.
template <typename TD>
TableBytes tableFileBytes(const TableRows<TD>& rows) {
  TD file;
  file.mapData = rows;
  oyb::WyzWriter os;
  file.writeTo(os);
  return os.bytes();
}

class TableRoot {
 public:
  // The resource path the program gives its system object.
  static constexpr const char* kResPath = "/res/Varnok/ScreenSize.640x1024/";

  TableRoot() {
    flash_ = dir_.path() + "/flash";
    zelframe::Settings::set("zel.flash_root", flash_);
    zelframe::reloadStorageRoots();
    if (!zelframe::SystemManager::getSystemInstance()) {
      system_.reset(new zelframe::SystemManager());
      system_->setResPath(kResPath);
    }
    root_ = flash_ + zelframe::SystemManager::getSystemInstance()->getResPath() + "ClientDataTable/";
    zelCreateDirectory(root_.c_str());
  }
  ~TableRoot() {
    if (system_) system_->removeAll();
    system_.reset();
    zelframe::Settings::unset("zel.flash_root");
    zelframe::reloadStorageRoots();
  }
  TableRoot(const TableRoot&) = delete;
  TableRoot& operator=(const TableRoot&) = delete;

  // The table root, ending in "/".
  const std::string& root() const { return root_; }
  // A folder of its own beside the roots, for what must lie outside them.
  std::string outside(const std::string& name) const { return dir_.path() + "/" + name; }
  std::string path(const std::string& rel) const { return root_ + rel; }

  bool writeBytes(const std::string& rel, const TableBytes& bytes) const {
    std::string p = path(rel);
    size_t slash = p.rfind('/');
    zelCreateDirectory(p.substr(0, slash).c_str());
    return writeFileBytes(p, bytes);
  }

  // A single-file table, or one file of a folder, holding every row given.
  template <typename TD>
  bool writeFile(const std::string& rel, const TableRows<TD>& rows) const {
    return writeBytes(rel, tableFileBytes<TD>(rows));
  }

  // The file "id.d" of a folder table.
  template <typename TD>
  bool writeIdFile(const std::string& folder, int id, const TableRows<TD>& rows) const {
    return writeFile<TD>(folder + std::to_string(id) + ".d", rows);
  }

  // The file "from_to.d" of a folder table with the rows whose keys lie in
  // from..to.
  template <typename TD>
  bool writeRangeFile(const std::string& folder, int from, int to, const TableRows<TD>& rows) const {
    TableRows<TD> part(rows.lower_bound(from), rows.upper_bound(to));
    return writeFile<TD>(folder + std::to_string(from) + "_" + std::to_string(to) + ".d", part);
  }

  // A folder table: keys first .. first + files * perFile - 1 split into
  // `files` range files of `perFile` keys each.
  template <typename TD>
  bool writeRanges(const std::string& folder, const TableRows<TD>& rows, int first, int perFile,
                   int files) const {
    for (int i = 0; i < files; ++i) {
      int from = first + i * perFile;
      if (!writeRangeFile<TD>(folder, from, from + perFile - 1, rows)) return false;
    }
    return true;
  }

 private:
  TempDir dir_;
  std::string flash_;
  std::string root_;
  std::unique_ptr<zelframe::SystemManager> system_;
};

}  // namespace zeltest
