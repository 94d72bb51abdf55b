// Usage summaries: a start of the client (1), a return to the foreground
// (2) or a day of use (3), stored as persist type 30 (40 before the
// server's strategy), and the package that uploads them (command 110).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"
#include "sources/common/model/AnaHixProtocols.h"

namespace userinfo {
struct SummaryInfo;
struct UserInfoPackage;
}  // namespace userinfo

namespace vny {

enum AnaSummaryStartType : int { kSummaryStart = 1, kSummaryResume = 2, kSummaryDaily = 3 };

class AnaSummaryInfo : public AnalyticsPersistObject {
 public:
  AnaSummaryInfo() { setType(kPersistSummaryInfo); }
  void createHIXModel(userinfo::SummaryInfo* model) const;
  void initWithHIXModel(const userinfo::SummaryInfo* model);
  std::optional<Bytes> encodeData() const override;
  bool setEncodeData(const Bytes& data) override;

  int64_t startTime = 0;
  int32_t startType = 0;
  std::optional<std::string> lumoua;
  std::optional<std::string> proc;
};

using SummaryInfos = std::vector<std::shared_ptr<AnaSummaryInfo>>;

class AnaUserInfoPackage : public AnaNSObjTransToWyzBufferProtocol {
 public:
  void createHIXModel(userinfo::UserInfoPackage* model) const;
  void setDataToBuffer(AnaWyzOutputStream* jout) override;

  std::optional<std::string> guid, proceName, imei, mac;
  std::optional<fnd::Dictionary> valueMap;
  int32_t type = 0;
  std::optional<SummaryInfos> summaryInfos;
};

}  // namespace vny
