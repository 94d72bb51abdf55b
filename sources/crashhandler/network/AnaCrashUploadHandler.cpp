#include "sources/crashhandler/network/AnaCrashUploadHandler.h"

#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/CrashHandler.h"
#include "sources/crashhandler/CrashReporter.h"
#include "sources/crashhandler/network/AnaCrashStrategyHandler.h"

namespace vny {

namespace {
const char* const kUnknownErr = "unknown err";

void tellFail() {
  if (auto d = CrashReporter::sharedInstance()->delegate())
    if (d->respondsToFail()) d->onUploadCrashFail(kUnknownErr);
}
}  // namespace

std::optional<ExpUploads> AnaCrashUploadHandler::records() const {
  std::shared_ptr<AnaRequestDataPackage> r = request();
  if (!r || !r->requestPackage) return std::nullopt;
  auto package = std::dynamic_pointer_cast<NSExceptionUploadPackage>(r->requestPackage->sBuffer);
  if (!package) return std::nullopt;
  return package->list.value_or(ExpUploads());
}

void AnaCrashUploadHandler::doFailOperation() {
  std::optional<ExpUploads> sent = records();
  if (sent && CrashReporter::sharedInstance()->isCleanBeforeUpload())
    CrashHandler::sharedInstance()->doUploadFailProcess(*sent);
}

void AnaCrashUploadHandler::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  CrashReporter* reporter = CrashReporter::sharedInstance();
  if (!response) {
    vnyLog("ERROR: VNY CrashUploadHandler failed with nil rsponse");
    doFailOperation();
  } else if (response->result != 0) {
    vnyLog("ERROR: VNY CrashUploadHandler failed with error code");
    doFailOperation();
    tellFail();
  } else {
    AnaCrashStrategyHandler::sharedInstance()->processStrategy(response);
    int recordCount = 0, crashCount = 0;
    if (std::optional<ExpUploads> sent = records()) {
      if (!reporter->isCleanBeforeUpload()) CrashHandler::sharedInstance()->doUploadPostProcess(*sent);
      recordCount = int(sent->size());
      for (const auto& r : *sent) {
        int c = r->count();
        crashCount += c >= 2 ? c - 1 : c <= 0 ? 1 - c : c;
      }
    }
    vnyLog("INFO: @@@@@@@@@@@@@finish crash uploading. with %d records and %d crashes", recordCount,
           crashCount);
    if (auto d = reporter->delegate())
      if (d->respondsToSuccess()) d->onUploadCrashSuccess();
  }
  reporter->setUploading(false);
}

void AnaCrashUploadHandler::failWithResponse(const fnd::NSError* error) {
  if (error)
    vnyLog("ERROR: AnaCrashUploadHandler failed with eror %s", error->description().c_str());
  else
    vnyLog("ERROR: AnaCrashUploadHandler failed with unkown eror");
  doFailOperation();
  tellFail();
  CrashReporter::sharedInstance()->setUploading(false);
}

}  // namespace vny
