// The common strategy: upload mode, body compression and cipher with their
// keys, upload address, query interval, store bound and the server's word
// on each module. Stored as a keyed archive (record type 200); received as
// a strategy::CommonStrategy.
//
//   "vny.report_url"  the report server's upload address (no default: with
//                     none, nothing is sent); a received upload address is
//                     taken only over https on this address's host
#pragma once
#include <map>
#include <memory>
#include <string>

#include "sources/analytics/persist/AnalyticsPersistObject.h"
#include "sources/common/model/AnaHixProtocols.h"
#include "sources/common/utils/AnaWyzStream.h"

namespace vny {

enum AnaModuleKey : int {
  kModuleEvent = 1,
  kModuleSpeed = 2,
  kModuleCrash = 3,
};

// Upload modes 0 to 3; the store bound's range; the query interval's (hours).
const int kUploadStrategyMax = 3;
const int kDbMaxSizeMin = 100;
const int kDbMaxSizeMax = 400;
const int kQueryIntervalMinHours = 1;
const int kQueryIntervalMaxHours = 720;

std::string anaReportUrl();
// An https address on the configured report server's host.
bool anaIsAcceptedUploadUrl(const std::string& url);

struct AnaModuleStrategy {
  int moduleKey = 0;
  std::string uploadUrl;  // "" when the server gave none
  bool needDetail = false;
};

class AnaLocalStrategy : public AnalyticsPersistObject, public AnaLocalObjInitWithHixProtocol {
 public:
  AnaLocalStrategy();

  // Replaces an earlier one of the same key; false for null.
  bool addModuleStrategy(const std::shared_ptr<AnaModuleStrategy>& module);
  std::shared_ptr<AnaModuleStrategy> getStrategyForKey(int moduleKey) const;
  bool isModuleEnabled(int moduleKey) const;
  // A stored strategy's repair before it becomes current.
  void checkSafe();
  // A received strategy's check against the current one: values out of
  // range, keys that are not 8 bytes, a cipher switched off and upload
  // addresses not on the report host over https keep the current ones.
  void checkReceived(const AnaLocalStrategy& current);

  std::optional<Bytes> encodeData() const override;
  bool setEncodeData(const Bytes& data) override;
  // Fills it from the server's structure; a decode error is logged and
  // leaves it as it was.
  void initLocalObjWithHixBuffer(AnaWyzInputStream* jin) override;

  int uploadStrategy = 3;
  bool enforceQuery = false;
  bool useServer = false;
  std::string url;
  std::string encKey;
  std::string encPubKey;
  int zipAlg = 2;
  int encAlg = 1;
  int queryInterval = 6;
  int dbMaxSize = 400;
  std::map<int, std::shared_ptr<AnaModuleStrategy>> moduleStrategys;
};

}  // namespace vny
