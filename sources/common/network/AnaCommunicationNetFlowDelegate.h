// Who hears of the bytes every request of the reporting client moved: the
// network-flow recorder while it is enabled (the handler operations report
// to it), and the recorder's other notifier (the flow event recorder).
#pragma once
#include <string>

namespace vny {

class AnaCommunicationNetFlowDelegate {
 public:
  virtual ~AnaCommunicationNetFlowDelegate() = default;
  virtual void onNetFlowHappened(const std::string& url, const std::string& status, long elapse, bool isWiFi,
                                 long upFlowBytes, long downFlowBytes, double reqTime) {
    (void)url, (void)status, (void)elapse, (void)isWiFi, (void)upFlowBytes, (void)downFlowBytes,
        (void)reqTime;
  }
  virtual void onDayNetFlowOverload(const std::string& day, int counts, long upFlow, long downFlow) {
    (void)day, (void)counts, (void)upFlow, (void)downFlow;
  }
};

// The recorder the handler operations report to; null while none is enabled.
void setAnaNetFlowMonitor(AnaCommunicationNetFlowDelegate* monitor);
AnaCommunicationNetFlowDelegate* anaNetFlowMonitor();

}  // namespace vny
