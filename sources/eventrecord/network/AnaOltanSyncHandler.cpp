#include "sources/eventrecord/network/AnaOltanSyncHandler.h"

#include "sources/common/AnaModel.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/eventrecord/AnaEventUploadUrl.h"
#include "sources/eventrecord/AnaKrellUtil.h"
#include "sources/eventrecord/model/NSOltanPackage.h"

namespace vny {

const char* const kOltanHandlerKey = "AnaOltanNetWokHandlerKey";

namespace {
std::optional<std::string> fact(const std::string& v) {
  return v.empty() ? std::nullopt : std::optional<std::string>(v);
}
}  // namespace

bool AnaOltanSyncHandler::requestOltan() {
  AnaModel* model = AnaModel::getDefualtAnaModel();
  auto body = std::make_shared<NSOltanPackage>();
  body->oLTAN = fact(model->oltan());
  body->vendorId = fact(model->udidVendor());
  body->mac = fact(model->macadd());
  body->openuuid = fact(model->openudid());
  body->advId = fact(model->advUid());
  body->guid = fact(model->guid());
  std::optional<std::string> url = anaEventUploadUrl();
  if (!url) {
    vnyLog("WARN: no report server, device identifier not requested");
    return true;
  }
  auto request = std::make_shared<AnaRequestDataPackage>(NSRequestPackage::fromModel(kCmdOltan, body),
                                                         kRequestPriority, kOltanHandlerKey, url);
  request->needRetry = true;
  AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request);
  return true;
}

void AnaOltanSyncHandler::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  if (!response || response->result != 0) {
    vnyLog("WARN: VNY failed gen oltan with nil rsp or without OK resultcode");
    return;
  }
  if (auto body = std::dynamic_pointer_cast<NSOltanPackage>(response->sBuffer)) {
    std::string given = body->oLTAN.value_or("");
    vnyLog("INFO: got oltan %s ", given.c_str());
    AnaModel* model = AnaModel::getDefualtAnaModel();
    if (!given.empty() && given != model->oltan()) {
      model->setOltan(given);
      vnyLog("INFO: save new oltan %s ", given.c_str());
      AnaKrellUtil::saveOltan(given);
    }
  } else {
    vnyLog("WARN: rsp does not contain oltanpackage object");
  }
  vnyLog("INFO: VNY finish gen oltan...finish ");
}

void AnaOltanSyncHandler::failWithResponse(const fnd::NSError* error) {
  if (error) {
    vnyLog("ERROR: VNY AnaOltanSyncHandler failed with eror %s", error->description().c_str());
  } else {
    vnyLog("ERROR: VNY AnaOltanSyncHandler failed with unkown eror");
  }
}

}  // namespace vny
