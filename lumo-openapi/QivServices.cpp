#include "lumo-openapi/QivServices.h"

#include <mutex>

#include "compat/foundation/Description.h"

namespace lumo {
namespace {

std::mutex g_qivLock;
std::vector<std::string> g_qivDropped;

class QivRecorder : public QivServices {
 public:
  void setAutoExceptionCaught(bool on) override { note("setAutoExceptionCaught", {flag(on)}); }
  void setDebugEnable(bool on) override { note("setDebugEnable", {flag(on)}); }
  void setChannel(const std::string& channel) override { note("setChannel", {channel}); }
  void setSendPeriodMinutes(unsigned minutes) override {
    note("setSendPeriodMinutes", {std::to_string(minutes)});
  }
  void setReportStrategy(int strategy) override { note("setReportStrategy", {std::to_string(strategy)}); }
  void setStatEnable(bool on) override { note("setStatEnable", {flag(on)}); }
  void startWithAppkey(const std::string& appKey) override { note("startWithAppkey", {appKey}); }
  bool startWithAppkeyCheckedSdkVersion(const std::string& appKey, const std::string& sdkVersion) override {
    note("startWithAppkeyCheckedSdkVersion", {appKey, sdkVersion});
    return true;
  }
  void trackCustomEvent(const std::string& eventId, const std::vector<std::string>& args) override {
    std::vector<std::string> all{eventId};
    all.insert(all.end(), args.begin(), args.end());
    note("trackCustomEvent", all);
  }
  void trackCustomKeyValueEvent(const std::string& eventId, const fnd::Dictionary& props) override {
    note("trackCustomKeyValueEvent", {eventId, fnd::Value(props).description()});
  }
  void reportLumo(const std::string& account) override { note("reportLumo", {account}); }

 private:
  static std::string flag(bool on) { return on ? "YES" : "NO"; }
  static void note(const std::string& name, const std::vector<std::string>& args) {
    std::string text = name + "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? "," : "") + args[i];
    text += ")";
    std::lock_guard<std::mutex> g(g_qivLock);
    g_qivDropped.push_back(text);
  }
};

std::shared_ptr<QivServices>& installed() {
  static std::shared_ptr<QivServices> s = std::make_shared<QivRecorder>();
  return s;
}

}  // namespace

void setQivServices(std::shared_ptr<QivServices> services) {
  std::lock_guard<std::mutex> g(g_qivLock);
  installed() = services ? std::move(services) : std::make_shared<QivRecorder>();
}

std::shared_ptr<QivServices> qivServices() {
  std::lock_guard<std::mutex> g(g_qivLock);
  return installed();
}

std::vector<std::string> droppedQivCalls() {
  std::lock_guard<std::mutex> g(g_qivLock);
  return g_qivDropped;
}

void clearDroppedQivCalls() {
  std::lock_guard<std::mutex> g(g_qivLock);
  g_qivDropped.clear();
}

}  // namespace lumo
