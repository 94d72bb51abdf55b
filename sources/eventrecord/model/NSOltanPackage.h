// The device identifier request (command 15): the device's own
// identifiers as the body's fields, and the reply carrying the identifier
// the server made.
#pragma once
#include <optional>
#include <string>

#include "sources/common/model/AnaHixProtocols.h"

namespace oltan {
struct IOSOLTanPackage;
}

namespace vny {

const int kCmdOltan = 15;

class NSOltanPackage : public AnaNSObjTransToWyzBufferProtocol, public AnaLocalObjInitWithHixProtocol {
 public:
  void setDataToBuffer(AnaWyzOutputStream* jout) override;
  void initLocalObjWithHixBuffer(AnaWyzInputStream* jin) override;
  void createHIXModel(oltan::IOSOLTanPackage* model) const;
  void initWithHIXModel(const oltan::IOSOLTanPackage& model);

  std::optional<std::string> oLTAN, vendorId, mac, openuuid, advId, guid;
};

}  // namespace vny
