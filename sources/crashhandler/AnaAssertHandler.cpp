#include "sources/crashhandler/AnaAssertHandler.h"

#include "compat/foundation/RunLoop.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/crashhandler/AnalyticsCrashModule.h"
#include "sources/crashhandler/network/AnaAssertUploadHandler.h"

namespace vny {

const char* const kAnaAssertUploadHandlerKey = "AnaAssertUploadHandlerKey";

AnaAssertHandler::AnaAssertHandler() {
  AnaNetWorkHandlerQueue::sharedInstance()->registHandlerClass<AnaAssertUploadHandler>(
      kAnaAssertUploadHandlerKey);
}

AnaAssertHandler* AnaAssertHandler::sharedInstance() {
  static AnaAssertHandler* instance = new AnaAssertHandler();
  return instance;
}

void AnaAssertHandler::resetForTesting() {
  clearTimer();
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_maxCount = 50;
  m_maxTime = 60;
  m_groups.clear();
  m_counter = 0;
  AnaNetWorkHandlerQueue::sharedInstance()->registHandlerClass<AnaAssertUploadHandler>(
      kAnaAssertUploadHandlerKey);
}

bool AnaAssertHandler::hasTimer() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_timer != nullptr;
}

size_t AnaAssertHandler::pendingGroups() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_groups.size();
}

bool AnaAssertHandler::saveAssert(const std::string& key, const std::shared_ptr<NSAssertDetailInfo>& detail,
                                  const std::shared_ptr<NSMergedAssertInfo>& merge) {
  bool uploadNow = false;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!detail || !merge || !merge->assertName) return false;
    std::shared_ptr<NSMergedAssertInfo> target;
    for (const auto& g : m_groups)
      if (g.first == key) target = g.second;
    if (!target) {
      target = merge;
      m_groups.emplace_back(key, merge);
    }
    if (target->assertName && *merge->assertName == *target->assertName) {
      if (!target->assertDetails) target->assertDetails.emplace();
      target->assertDetails->push_back(detail);
    }
    ++m_counter;
    if (m_counter >= m_maxCount) {
      uploadNow = true;
    } else if (!m_timer) {
      m_timer = fnd::NSTimer::timerWithTimeInterval(double(m_maxTime), false,
                                                    [](fnd::NSTimer*) { sharedInstance()->uploadAsserts(); });
      fnd::NSRunLoop::mainRunLoop()->addTimer(m_timer);
    }
  }
  if (uploadNow) uploadAsserts();
  return true;
}

void AnaAssertHandler::clearTimer() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_timer && m_timer->isValid()) m_timer->invalidate();
  m_timer.reset();
}

void AnaAssertHandler::uploadAsserts() {
  MergedAsserts groups;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    clearTimer();
    m_counter = 0;
    for (const auto& g : m_groups) groups.push_back(g.second);
    m_groups.clear();
  }
  if (groups.empty()) return;
  std::shared_ptr<NSRequestPackage> package = createUploadPackage(groups);
  std::optional<std::string> url = AnalyticsCrashModule::sharedInstance()->uploadUrl();
  if (!url || url->empty()) url = Analytics::getDefualtAnalytics()->localStrategy()->url;
  auto request =
      std::make_shared<AnaRequestDataPackage>(package, 1, std::string(kAnaAssertUploadHandlerKey), url);
  request->needRetry = false;
  AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request);
}

std::shared_ptr<NSRequestPackage> AnaAssertHandler::createUploadPackage(const MergedAsserts& groups) {
  auto body = std::make_shared<NSAssertUploadPackage>();
  body->mergetAssertList = groups;
  return NSRequestPackage::fromModel(kAssertUploadCmd, body);
}

}  // namespace vny
