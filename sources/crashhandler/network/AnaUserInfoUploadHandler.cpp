#include "sources/crashhandler/network/AnaUserInfoUploadHandler.h"

#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/AnaModel.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

const char* const kAnaUserInfoUploadHandlerKey = "AnaUserInfoUploadHandler";

namespace {
std::atomic<bool> uplaoding{false};
std::atomic<bool> isStart{false};
std::atomic<int> packageCount{0};

bool summaryStoreFailed(const fnd::NSError& e) { return e.code() != 0 || !e.domain().empty(); }

// Clears the flag when the outcome is handled: only once the summaries the
// server accepted are deleted, or a package built meanwhile carries them
// again.
struct UploadEnds {
  ~UploadEnds() { uplaoding = false; }
};
}  // namespace

std::shared_ptr<AnaUserInfoUploadHandler> AnaUserInfoUploadHandler::sharedInstance() {
  static std::shared_ptr<AnaUserInfoUploadHandler> instance = std::make_shared<AnaUserInfoUploadHandler>();
  return instance;
}

bool AnaUserInfoUploadHandler::isUploading() { return uplaoding; }

void AnaUserInfoUploadHandler::resetForTesting() {
  uplaoding = false;
  isStart = false;
  packageCount = 0;
  sharedInstance()->setStartSm(nullptr);
}

std::shared_ptr<AnaSummaryInfo> AnaUserInfoUploadHandler::startSm() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_startSm;
}

void AnaUserInfoUploadHandler::setStartSm(std::shared_ptr<AnaSummaryInfo> summary) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_startSm = std::move(summary);
}

std::shared_ptr<AnaUserInfoPackage> AnaUserInfoUploadHandler::getStartUploadData() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (uplaoding.exchange(true)) {
    vnyLog("WARN: init userinfo upload  executing, will retrun");
    return nullptr;
  }
  AnaModel* model = AnaModel::getDefualtAnaModel();
  auto package = std::make_shared<AnaUserInfoPackage>();
  package->mac = model->macadd();
  package->proceName = model->executeable();
  std::string guid = "unkown";
  for (const std::string& id : {model->guid(), model->udidVendor(), model->openudid()}) {
    if (!id.empty()) {
      guid = id;
      break;
    }
  }
  package->guid = guid;
  package->summaryInfos = SummaryInfos();
  package->type = isStart.exchange(true) ? 2 : 1;
  if (m_startSm) {
    package->summaryInfos->push_back(m_startSm);
    m_startSm.reset();
    ++packageCount;
  }
  fnd::NSError e;
  PersistObjects stored = AnaSqlitePersistHandler::getDefaultHandler()->getObjectsWithCountOfTypes(
      {kPersistSummaryInfo, kPersistSummaryInfoBeforeStrategy}, kUserInfoPackageStoredMax, &e);
  if (summaryStoreFailed(e)) {
    vnyLog("ERROR: get sm infos failed for %s", e.description().c_str());
  } else {
    for (const auto& r : stored) {
      if (auto s = std::dynamic_pointer_cast<AnaSummaryInfo>(r)) {
        package->summaryInfos->push_back(s);
        ++packageCount;
      }
    }
  }
  if (packageCount < 1) {
    uplaoding = false;
    return nullptr;
  }
  return package;
}

void AnaUserInfoUploadHandler::startUserInfoUpload() {
  std::shared_ptr<AnaUserInfoPackage> package;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (uplaoding) {
      vnyLog("WARN: init userinfo upload  executing, will retrun");
      return;
    }
    packageCount = 0;
    package = getStartUploadData();
    if (!package) return;
    uplaoding = true;
  }
  std::shared_ptr<NSRequestPackage> request = NSRequestPackage::fromModel(kUserInfoUploadCmd, package);
  std::optional<std::string> url = Analytics::getDefualtAnalytics()->localStrategy()->url;
  if (!url || url->empty()) url = vnyReportServerUrl();
  auto data =
      std::make_shared<AnaRequestDataPackage>(request, 1, std::string(kAnaUserInfoUploadHandlerKey), url);
  data->needRetry = true;
  if (!AnaNetWorkHandlerQueue::sharedInstance()->addRequest(data)) uplaoding = false;
}

bool AnaUserInfoUploadHandler::cleanUserInfoData(const std::shared_ptr<AnaUserInfoPackage>& package) {
  UploadEnds ends;
  if (!package || !package->summaryInfos || package->summaryInfos->empty()) return false;
  PersistObjects rows;
  for (const auto& s : *package->summaryInfos)
    if (s && s->id() != 0) rows.push_back(s);
  if (rows.empty()) return true;
  fnd::NSError e;
  if (!AnaSqlitePersistHandler::getDefaultHandler()->deleteObjects(rows, &e)) {
    vnyLog("ERROR: VNY UserInfoUploadHandler clean failed summary infos with eror %s",
           e.description().c_str());
    return false;
  }
  return true;
}

void AnaUserInfoUploadHandler::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  UploadEnds ends;
  if (!response) {
    vnyLog("ERROR: VNY UserInfoUploadHandler failed with nil rsponse");
    return;
  }
  if (response->result != 0) {
    vnyLog("ERROR: VNY UserInfoUploadHandler failed with  error result code %c ", response->result);
    return;
  }
  vnyLog("INFO: VNY UserInfoUploadHandler success finish request with %d records ", int(packageCount));
  std::shared_ptr<AnaRequestDataPackage> r = request();
  if (r && r->requestPackage)
    if (auto package = std::dynamic_pointer_cast<AnaUserInfoPackage>(r->requestPackage->sBuffer))
      cleanUserInfoData(package);
}

void AnaUserInfoUploadHandler::failWithResponse(const fnd::NSError* error) {
  uplaoding = false;
  if (error)
    vnyLog("ERROR: AnaUserInfoUploadHandler failed with eror %s", error->description().c_str());
  else
    vnyLog("ERROR: AnaUserInfoUploadHandler failed with unkown eror");
}

}  // namespace vny
