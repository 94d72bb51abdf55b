#include "support/vnypeer/VnyLogUpload.h"

#include <stdexcept>

#include "sources/common/utils/AnaWyzStream.h"

namespace zeltest {

std::string readVnyLogUpload(const std::string& body) {
  if (body.empty()) throw std::runtime_error("log upload without lines");
  analyticsoyb::VnyReader is;
  is.setBuffer(body.data(), body.size());
  std::string lines;
  is.read(lines, 0, true);
  return lines;
}

}  // namespace zeltest
