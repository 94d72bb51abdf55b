// The strategy queries: the common query (command 200, carrying the start
// data modules attach) with its periodic re-query and its 300-second retry
// while no strategy is known, and the mixed query of the event and speed
// modules (command 204).
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "compat/foundation/RunLoop.h"
#include "sources/analytics/network/AnalyticsNetwokHandler.h"

namespace vny {

class AnalyticsModule;
class NSMixPackage;
class NSResponsePackage;

const int kCmdCommonQuery = 200;
const int kCmdMixQuery = 204;
const int kReplyCommonStrategy = 300;
const int kReplyMixQuery = 304;
const int kReplyCommonMix = 305;

class AnalyticsStrategyQueryHandler : public AnalyticsNetwokHandler {
 public:
  static const int kFailedQueryRetrySeconds = 300;
  static const int kDefaultRefreshSeconds = 21600;

  static std::shared_ptr<AnalyticsStrategyQueryHandler> sharedInstance();
  void startStrategyQuery();
  void startRefreshStrategyTask();
  void cleanStrategyQuery();
  void prepareStartRefresh();
  // The refresh timer's interval in seconds, 0 when none runs (tests).
  double refreshInterval() const;

  bool processCommonStrategy(const std::shared_ptr<NSResponsePackage>& reply);
  bool processCommonMixStrategy(const std::shared_ptr<NSMixPackage>& mix);
  bool processOtherStrategy(const std::shared_ptr<NSResponsePackage>& reply);
  bool processOtherMixStrategy(const std::shared_ptr<NSMixPackage>& mix);

 protected:
  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;

 private:
  void failQuery();
  std::vector<int> attachedKeys() const;
  std::shared_ptr<NSMixPackage> attached() const;

  mutable std::mutex m_timerLock;
  std::shared_ptr<fnd::NSTimer> m_refreshTimer;
  // The retry after a failed query, ended with the refresh by a clean.
  std::shared_ptr<fnd::NSTimer> m_retryTimer;
};

class AnaMixStrategyQueryHandler : public AnalyticsNetwokHandler {
 public:
  static std::shared_ptr<AnaMixStrategyQueryHandler> sharedInstance();
  bool registModule(const std::shared_ptr<AnalyticsModule>& module);
  bool removeModule(const std::shared_ptr<AnalyticsModule>& module);
  bool supportMixStrategyQuery(int moduleKey) const;
  int getMixQueryKey(int moduleKey) const;
  bool executeQuery(int moduleKey);
  bool processStrategy(const std::shared_ptr<NSResponsePackage>& reply);
  bool processMixStrategy(const std::shared_ptr<NSMixPackage>& mix);
  // Tests: no module registered.
  void resetForTesting();

 protected:
  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;

 private:
  mutable std::mutex m_lock;
  std::map<int, std::shared_ptr<AnalyticsModule>> m_modules;
};

// The body a common query carries, when a module attaches one.
std::shared_ptr<NSMixPackage> attachedMixOf(const std::shared_ptr<NSRequestPackage>& package);

}  // namespace vny
