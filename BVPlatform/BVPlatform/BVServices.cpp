#include "BVPlatform/BVPlatform/BVServices.h"

#include "BVPlatform/BVPlatform/LumoShareBridge.h"
#include "BVPlatform/BVPlatform/TAVVIInterface.h"
#include "base/util/zelLog.h"

namespace belvo {

void DroppedCalls::note(const char* client, const char* call) {
  std::string name = std::string(client) + " " + call;
  bool first;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    first = m_counts[name]++ == 0;
  }
  if (first) zelframe::log("Belvo", "%s is not built in: %s dropped", client, call);
}

std::map<std::string, long> DroppedCalls::counts() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_counts;
}

namespace {

DroppedCalls& dropped() {
  static DroppedCalls calls;
  return calls;
}

class UnfilledVny : public VnyReporting {
 public:
  bool enableAnalytics(const std::optional<std::string>&, const std::optional<std::string>&) override {
    return drop("enableAnalytics");
  }
  bool enableCrashReport(bool) override { return drop("enableCrashReport"); }
  bool onUserAction(const std::string&, bool, int32_t, int32_t, const fnd::Dictionary&) override {
    return drop("onUserAction");
  }
  bool onDirectUserAction(const std::string&, bool, int32_t, int32_t, const fnd::Dictionary&) override {
    return drop("onDirectUserAction");
  }
  void onLogin(bool, int32_t, int32_t, const fnd::Dictionary&) override { drop("onLogin"); }
  void setUserId(const std::string&) override { drop("setUserId"); }
  std::string getSDKVersion() override {
    drop("getSDKVersion");
    return std::string();
  }

 private:
  static bool drop(const char* call) {
    dropped().note("VNY", call);
    return false;
  }
};

// One slot per client: the filled one, or the unfilled default.
template <typename T, typename Unfilled>
class Slot {
 public:
  T& get() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_client) m_client = std::make_shared<Unfilled>();
    return *m_client;
  }
  void set(std::shared_ptr<T> client) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_client = client ? std::move(client) : std::make_shared<Unfilled>();
  }

 private:
  std::mutex m_lock;
  std::shared_ptr<T> m_client;
};

Slot<VnyReporting, UnfilledVny>& vnySlot() {
  static Slot<VnyReporting, UnfilledVny> s;
  return s;
}
Slot<TavviLink, TavviLinkBridge>& tavviLinkSlot() {
  static Slot<TavviLink, TavviLinkBridge> s;
  return s;
}
Slot<LumoShareApi, LumoShareBridge>& lumoShareSlot() {
  static Slot<LumoShareApi, LumoShareBridge> s;
  return s;
}

}  // namespace

VnyReporting& vnyReporting() { return vnySlot().get(); }
void setVnyReporting(std::shared_ptr<VnyReporting> client) { vnySlot().set(std::move(client)); }
TavviLink& tavviLink() { return tavviLinkSlot().get(); }
void setTavviLink(std::shared_ptr<TavviLink> link) { tavviLinkSlot().set(std::move(link)); }
LumoShareApi& lumoShareApi() { return lumoShareSlot().get(); }
void setLumoShareApi(std::shared_ptr<LumoShareApi> api) { lumoShareSlot().set(std::move(api)); }
std::map<std::string, long> droppedServiceCalls() { return dropped().counts(); }

}  // namespace belvo
