// Strategies from the server, applied by the processor of their reply key,
// and the strategies the store holds: loaded at the service start and on
// every resume, the received ones written when the application goes to
// the background.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sources/analytics/persist/AnalyticsPersistObject.h"
#include "sources/common/model/AnaHixProtocols.h"

namespace vny {

class AnaLocalStrategy;

// Reply keys of the strategies.
enum AnaStrategyKey : int {
  kStrategyKeyDebug = 40,
  kStrategyKeyCommon = 300,
  kStrategyKeyEvent = 301,
  kStrategyKeyCrash = 302,
  kStrategyKeySpeed = 303,
};

using StrategyPtr = std::shared_ptr<AnaLocalObjInitWithHixProtocol>;

class AnaStrategyProcesser {
 public:
  virtual ~AnaStrategyProcesser() = default;
  virtual int getProcesserKey() const = 0;
  // False for a strategy of another kind (or none).
  virtual bool processStrategy(const StrategyPtr& strategy) = 0;
};

// What the strategies need of the reporting core; the core registers
// itself (AnaStrategyProcessFactory::setStrategyHost).
class AnaStrategyHost {
 public:
  virtual ~AnaStrategyHost() = default;
  virtual std::shared_ptr<AnaLocalStrategy> localStrategy() = 0;
  virtual void setLocalStrategy(const std::shared_ptr<AnaLocalStrategy>& strategy) = 0;
  // The strategy record type of each module, in the order of the core's
  // module list (-1 for one switched off by its user setting).
  virtual std::vector<int> moduleStrategyTypes() = 0;
  // Gives the module of that key its upload address, when there is such a
  // module and it takes one.
  virtual void setModuleUploadUrl(int moduleKey, const std::string& url) = 0;
  // The mixed data uploader's upload address.
  virtual void setMixUploadUrl(const std::string& url) = 0;
  virtual void setHasLocalDB(bool has) = 0;
};

class AnaStrategyProcessFactory {
 public:
  static AnaStrategyProcessFactory* sharedInstance();
  static void setStrategyHost(std::shared_ptr<AnaStrategyHost> host);
  static std::shared_ptr<AnaStrategyHost> strategyHost();

  bool registProcesser(const std::shared_ptr<AnaStrategyProcesser>& processer);
  std::shared_ptr<AnaStrategyProcesser> getProcesserForKey(int key) const;
  void loadAllStrategy();
  PersistObjectPtr getStrategyByType(int type) const;
  void updateStrategy(const PersistObjectPtr& strategy);
  void saveAllUpdateStrategys();
  // The received strategies waiting for the next save (tests).
  PersistObjects pendingStrategies() const;
  // Forgets processors, lists and the host (tests).
  void resetForTesting();

 private:
  AnaStrategyProcessFactory() = default;
  mutable std::mutex m_lock;
  std::map<int, std::shared_ptr<AnaStrategyProcesser>> m_processers;
  PersistObjects m_loaded;
  PersistObjects m_pending;
};

// Key 300: makes a received common strategy the current one.
class AnaCommonStrategyProcesser : public AnaStrategyProcesser {
 public:
  static std::shared_ptr<AnaCommonStrategyProcesser> sharedInstance();
  int getProcesserKey() const override { return kStrategyKeyCommon; }
  bool processStrategy(const StrategyPtr& strategy) override;
};

// The server's switch of the client's own logging; applied at once and
// never stored.
//
//   "vny.debug_log_max_buffer"  the largest log buffer a debug strategy
//                               may ask for, in characters [1048576]
class AnaVnyDebugStrategy : public AnaLocalObjInitWithHixProtocol {
 public:
  void initLocalObjWithHixBuffer(AnaWyzInputStream* jin) override;
  bool localLog = false;
  bool remoteLog = false;
  bool saveLocalLog = false;
  unsigned logBufferSize = 0;
  unsigned loguploadDur = 0;
};

// Key 40.
class AnaLogStrategyProcesser : public AnaStrategyProcesser {
 public:
  static std::shared_ptr<AnaLogStrategyProcesser> sharedInstance();
  int getProcesserKey() const override { return kStrategyKeyDebug; }
  bool processStrategy(const StrategyPtr& strategy) override;
};

}  // namespace vny
