#include "sources/crashhandler/network/AnaAssertUploadHandler.h"

#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

void AnaAssertUploadHandler::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  if (!response)
    vnyLog("ERROR: VNY AnaAssertUploadHandler failed with nil rsponse");
  else if (response->result != 0)
    vnyLog("ERROR: VNY AnaAssertUploadHandler failed with error code");
  else
    vnyLog("INFO: AnaAssertUploadHandler success uplod asserts");
}

void AnaAssertUploadHandler::failWithResponse(const fnd::NSError* error) {
  if (error)
    vnyLog("ERROR: AnaAssertUploadHandler failed with eror %s", error->description().c_str());
  else
    vnyLog("ERROR: AnaAssertUploadHandler failed with unkown eror");
}

}  // namespace vny
