#include "sources/eventrecord/network/AnaRealTimeEventUploader.h"

#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaHixWrapHelper.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaEncryptUtil.h"
#include "sources/common/utils/AnaErrorPopulator.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/eventrecord/AnaEventUploadUrl.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/model/NSEventRecord.h"

namespace vny {

const char* const kRealTimeUploaderKey = "AnaRealTimeEventUploader";

namespace {

const int kErrCallOrder = 8;

// The package handed to the app and not yet settled, once per process.
struct Pending {
  std::mutex lock;
  std::shared_ptr<NSRequestPackage> package;
  fnd::Bytes bytes;
};
Pending& pending() {
  static Pending* p = new Pending;
  return *p;
}

int recordCount(const std::shared_ptr<NSRequestPackage>& package) {
  auto body = package ? std::dynamic_pointer_cast<NSEventRecordPackage>(package->sBuffer) : nullptr;
  return body ? int(body->list.size()) : 0;
}

}  // namespace

std::shared_ptr<AnaRealTimeEventUploader> AnaRealTimeEventUploader::sharedInstance() {
  static std::shared_ptr<AnaRealTimeEventUploader>* u =
      new std::shared_ptr<AnaRealTimeEventUploader>(std::make_shared<AnaRealTimeEventUploader>());
  return *u;
}

void AnaRealTimeEventUploader::resetForTesting() {
  std::lock_guard<std::mutex> g(pending().lock);
  pending().package.reset();
  pending().bytes.clear();
}

void AnaRealTimeEventUploader::reachMaxsize() {
  std::lock_guard<std::mutex> g(pending().lock);
  std::shared_ptr<NSRequestPackage> package =
      AnaRealTimeEventHandler::sharedInstance()->getUploadPkg(kRealTimeMaxBytes);
  if (!package) return;
  std::optional<std::string> url = anaEventUploadUrl();
  if (!url) {
    // No report server: the records wait in the store.
    AnaRealTimeEventHandler::saveObjectsToLocalDB(package);
    return;
  }
  auto request = std::make_shared<AnaRequestDataPackage>(package, kUploadPriority, kRealTimeUploaderKey, url);
  request->needRetry = true;
  if (!AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request))
    AnaRealTimeEventHandler::saveObjectsToLocalDB(package);
}

void AnaRealTimeEventUploader::keepSentRecords() {
  std::shared_ptr<AnaRequestDataPackage> req = request();
  AnaRealTimeEventHandler::saveObjectsToLocalDB(req ? req->requestPackage : nullptr);
}

void AnaRealTimeEventUploader::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  if (!response || response->result != 0) {
    vnyLog("WARN: VNY failed realtime event uploading with nil rsp or without OK resultcode");
    keepSentRecords();
    return;
  }
  std::shared_ptr<AnaRequestDataPackage> req = request();
  vnyLog("INFO: VNY finish realtime event uploading...success with %d records",
         recordCount(req ? req->requestPackage : nullptr));
}

void AnaRealTimeEventUploader::failWithResponse(const fnd::NSError* error) {
  if (error) {
    vnyLog("ERROR: VNY RealTimeNetWokHandler failed with eror %s", error->description().c_str());
  } else {
    vnyLog("ERROR: VNY RealTimeNetWokHandler failed with unkown eror");
  }
  keepSentRecords();
}

void AnaRealTimeEventUploader::onRequestCancel() { keepSentRecords(); }

void AnaRealTimeEventUploader::failWithError(const fnd::NSError& error) {
  vnyLog("WARN: VNY failed realtime event uploading without net work,will flush to db");
  AnalyticsNetwokHandler::failWithError(error);
}

std::optional<fnd::Bytes> AnaRealTimeEventUploader::getUploadData(bool, fnd::NSError* error) {
  std::lock_guard<std::mutex> g(pending().lock);
  Pending& p = pending();
  if (p.package) {
    vnyLog(
        "ERROR: error getUploadData, you didnot clean data gotten last time, call uploadFinishWithResult "
        "first");
    AnaErrorPopulator::populateError(error, kErrCallOrder,
                                     "invalid callable, set cleanDataAtomatic to NO must call "
                                     "uploadFinishWithResult before another call of  getUploadData");
    return p.bytes;
  }
  std::shared_ptr<NSRequestPackage> package =
      AnaRealTimeEventHandler::sharedInstance()->getUploadPkg(kRealTimeMaxBytes);
  if (!package) return std::nullopt;
  fnd::NSError wrapError;
  std::optional<fnd::Bytes> bytes = AnaHixWrapHelper::createReqData(
      package, std::string("detail"), std::string("upload"), std::string("access"), kAnaZipAlgGZip,
      kAnaEncAlgDES, anaDefaultEncKey(), &wrapError);
  if (!bytes) {
    vnyLog("ERROR: create hix request protocol meet crash %s", wrapError.description().c_str());
    AnaErrorPopulator::populateError(error, kErrCallOrder,
                                     "getUploadData meet crash " + wrapError.description());
    // The records are not lost with the package: they go to the store.
    AnaRealTimeEventHandler::saveObjectsToLocalDB(package);
    return std::nullopt;
  }
  p.package = package;
  p.bytes = *bytes;
  return bytes;
}

bool AnaRealTimeEventUploader::uploadFinishWithResult(bool ok, fnd::NSError*) {
  std::lock_guard<std::mutex> g(pending().lock);
  Pending& p = pending();
  if (!p.package) {
    vnyLog("WARN: error to persist realtime event, no ndata");
    return true;
  }
  if (!ok) AnaRealTimeEventHandler::saveObjectsToLocalDB(p.package);
  p.package.reset();
  p.bytes.clear();
  return true;
}

}  // namespace vny
