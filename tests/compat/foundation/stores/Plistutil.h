// Debian's plistutil as the independent reader of the files the stores
// write: the file's XML form, or "" when plistutil cannot read it.
#pragma once
#include <string>

#include "support/media/MediaFiles.h"

namespace zeltest {

inline std::string plistutilXml(const std::string& path) {
  std::string out = path + ".plistutil.xml";
  if (!runCommand("plistutil -i " + shellQuote(path) + " -o " + shellQuote(out))) return std::string();
  auto bytes = readBytes(out);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace zeltest
