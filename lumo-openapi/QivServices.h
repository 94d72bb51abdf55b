// What the SDKs ask of the QIV usage-analytics client. The analytics
// library fills this registration point when it lands; until then every
// call is recorded here (for tests) and dropped.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"

namespace lumo {

class QivServices {
 public:
  virtual ~QivServices() = default;
  // The shared configuration (QIVConfig).
  virtual void setAutoExceptionCaught(bool on) = 0;
  virtual void setDebugEnable(bool on) = 0;
  virtual void setChannel(const std::string& channel) = 0;
  virtual void setSendPeriodMinutes(unsigned minutes) = 0;
  virtual void setReportStrategy(int strategy) = 0;
  virtual void setStatEnable(bool on) = 0;
  // QIV itself.
  virtual void startWithAppkey(const std::string& appKey) = 0;
  virtual bool startWithAppkeyCheckedSdkVersion(const std::string& appKey, const std::string& sdkVersion) = 0;
  virtual void trackCustomEvent(const std::string& eventId, const std::vector<std::string>& args) = 0;
  virtual void trackCustomKeyValueEvent(const std::string& eventId, const fnd::Dictionary& props) = 0;
  virtual void reportLumo(const std::string& account) = 0;
};

// An empty pointer puts the recorder back.
void setQivServices(std::shared_ptr<QivServices> services);
std::shared_ptr<QivServices> qivServices();

// The calls the recorder took since the last clear, one text each, as
// "name(argument,...)".
std::vector<std::string> droppedQivCalls();
void clearDroppedQivCalls();

}  // namespace lumo
