#include "sources/analytics/network/AnaLogUploadHandler.h"

#include <mutex>

#include "base/system/zelSettings.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/Dispatch.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

const char* const kLogUploadHandlerKey = "AnaLogUploadHandler";

namespace {

const int kLogUploadPriority = 2;
const int kLogUploadDefaultDeadline = 600;

struct LogUploadSlot {
  std::mutex lock;
  bool sending = false;  // from the hand-over until the handler is known
  std::weak_ptr<AnaNetworkHandlerBase> handler;
  double since = 0;
};
LogUploadSlot& logUploadSlot() {
  static LogUploadSlot* slot = new LogUploadSlot;
  return *slot;
}

double logUploadDeadline() {
  int s = zelframe::Settings::getInt(kVnyRequestDeadlineSetting, kLogUploadDefaultDeadline);
  return s > 0 ? s : kLogUploadDefaultDeadline;
}

// Under the slot's lock.
bool slotBusy(LogUploadSlot& slot) {
  if (fnd::Clock::now() - slot.since > logUploadDeadline()) return false;
  if (slot.sending) return true;
  std::shared_ptr<AnaNetworkHandlerBase> h = slot.handler.lock();
  return h && !h->isFinished();
}

void sendLogUpload(const std::string& lines) {
  Analytics* core = Analytics::getDefualtAnalytics();
  std::optional<std::string> url;
  std::string strategyUrl = core->localStrategy()->url;
  if (!strategyUrl.empty()) url = strategyUrl;
  if (core->testServerUrl()) url = core->testServerUrl();
  if (!url) url = vnyReportServerUrl();
  auto package = NSRequestPackage::fromModel(kCmdLogUpload, std::make_shared<AnaLogUploadBody>(lines));
  auto request =
      std::make_shared<AnaRequestDataPackage>(package, kLogUploadPriority, kLogUploadHandlerKey, url);
  request->needRetry = false;
  std::shared_ptr<AnaNetworkHandlerBase> handler =
      AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request);
  LogUploadSlot& slot = logUploadSlot();
  std::lock_guard<std::mutex> guard(slot.lock);
  slot.sending = false;
  slot.handler = handler;
}

}  // namespace

void AnaLogUploadBody::setDataToBuffer(AnaWyzOutputStream* jout) {
  if (!jout) {
    vnyLog("ERROR: AnaLogUploadBody got nil stream");
    return;
  }
  jout->write(lines, 0);
}

void AnaLogUploadHandler::install() {
  AnaNetWorkHandlerQueue::sharedInstance()->registHandlerClass<AnaLogUploadHandler>(kLogUploadHandlerKey);
  AnaUploadBufferLog::setUploadSender([](const std::string& lines) { uploadLog(lines); });
}

bool AnaLogUploadHandler::uploadLog(const std::string& lines) {
  {
    LogUploadSlot& slot = logUploadSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    if (slotBusy(slot)) return false;
    slot.sending = true;
    slot.handler.reset();
    slot.since = fnd::Clock::now();
  }
  // The line that filled the buffer may have been written under any lock
  // of the client: the request is made away from it.
  fnd::dispatch_async(fnd::dispatch_get_global_queue(0, 0), [lines] { sendLogUpload(lines); });
  return true;
}

bool AnaLogUploadHandler::isUploading() {
  LogUploadSlot& slot = logUploadSlot();
  std::lock_guard<std::mutex> guard(slot.lock);
  return slotBusy(slot);
}

void AnaLogUploadHandler::resetForTesting() {
  LogUploadSlot& slot = logUploadSlot();
  std::lock_guard<std::mutex> guard(slot.lock);
  slot.sending = false;
  slot.handler.reset();
  slot.since = 0;
}

void AnaLogUploadHandler::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  if (!response || response->result != 0)
    vnyLog("ERROR: log upload answered with result %d", response ? int(response->result) : -1);
}

void AnaLogUploadHandler::failWithResponse(const fnd::NSError* error) {
  vnyLog("ERROR: log upload failed %s", error ? error->description().c_str() : "");
}

}  // namespace vny
