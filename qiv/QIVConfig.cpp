#include "qiv/QIVConfig.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <limits>
#include <sstream>

#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/JSON.h"
#include "compat/foundation/Text.h"
#include "qiv/QIV.h"
#include "qiv/QIVDispatcher.h"
#include "qiv/QIVEvent.h"
#include "qiv/QIVHelper.h"
#include "qiv/QIVStore.h"

namespace qiv {

const char* const kQivSdkVersion = "1.2.6";
const char* const kReportUrlSetting = "qiv.report_url";
const char* const kRc4KeySetting = "qiv.rc4_key";
const char* const kDefaultRc4Key = "b85d1e47c290fa63d7b1e05c94a82f6e";
const char* const kSpeedTestHostsSetting = "qiv.speed_test_hosts";
const char* const kMaxErrorBytesSetting = "qiv.max_error_bytes";
const char* const kRequestTimeoutSetting = "qiv.request_timeout_s";

namespace {

void vlog(const char* format, va_list args) {
  char line[4096];
  std::vsnprintf(line, sizeof line, format, args);
  zelframe::log("QIV", "%s", line);
}

const char* const kSpeedTestKey = "__QIV_TEST_SPEED__";
const char* const kHibernateKey = "__HIBERNATE__";
const char* const kStrategyKey = "rs";
constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;

}  // namespace

void qivLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vlog(format, args);
  va_end(args);
}

void qivDebug(const char* format, ...) {
  if (!QIVConfig::getInstance()->debugEnable()) return;
  va_list args;
  va_start(args, format);
  vlog(format, args);
  va_end(args);
}

namespace {
std::atomic<int> g_pendingWork{0};
}  // namespace

void qivAsync(const fnd::dispatch_queue_t& queue, std::function<void()> work) {
  ++g_pendingWork;
  fnd::dispatch_async(queue, [work] {
    work();
    --g_pendingWork;
  });
}

bool qivWorkPending() { return g_pendingWork > 0; }

QIVConfig* QIVConfig::getInstance() {
  static QIVConfig* config = new QIVConfig();
  return config;
}

void QIVConfig::resetForTesting() {
  m_debugEnable = false;
  m_statEnable = true;
  m_smartReporting = true;
  m_autoExceptionCaught = true;
  m_sessionTimeoutSecs = 30;
  m_maxStoreEventCount = 1024;
  m_maxLoadEventCount = 30;
  m_minBatchReportCount = 30;
  m_maxSendRetryCount = 3;
  m_sendPeriodMinutes = 1440;
  m_maxParallelTimingEvents = 1024;
  m_maxReportEventLength = 4096;
  m_reportStrategy = QIVStrategySessionStart;
  m_maxSessionStatReportCount = -1;
  std::lock_guard<std::mutex> g(m_textLock);
  m_appkey.clear();
  m_channel = "appstore";
  m_lumo.clear();
  m_customerUserID.clear();
  m_customerAppVersion.clear();
  m_statReportURL.clear();
  m_sp.clear();
  m_op.clear();
  m_cn.clear();
}

fnd::Value QIVConfig::getCustomProperty(const std::string& key, const fnd::Value& def) const {
  QIVDataConfigHolder* holder = QIVDataConfigHolder::getInstance();
  fnd::Value v = holder ? holder->getAppProperty(key) : fnd::Value();
  return v.isNull() ? def : v;
}

bool QIVDataConfig::decode(const fnd::Value& dict) {
  if (!dict.isDictionary()) return false;
  fnd::Value c = dict["c"], v = dict["v"], m = dict["m"];
  if (c.isNull() || v.isNull() || m.isNull()) return false;
  if (!c.isDictionary()) {
    qivLog("Not NSDictionary for decoded config content:%s", c.className());
    return false;
  }
  if (!v.isNumber()) {
    qivLog("Not NSDictionary for decoded config version:%s", c.className());
    return false;
  }
  if (!m.isString()) {
    qivLog("Not NSDictionary for decoded config md5:%s", c.className());
    return false;
  }
  // A version outside the unsigned range would wrap into a small one.
  double number = v.doubleValue();
  if (number < 0 || number > double(std::numeric_limits<uint32_t>::max())) {
    qivLog("[ERROR]Config version out of range:%s", v.description().c_str());
    return false;
  }
  std::optional<std::string> text = fnd::NSJSONSerialization::stringWithJSONObject(c);
  if (!text) return false;
  md5 = m.str();
  content = *text;
  version = uint32_t(number);
  return true;
}

void QIVDataConfig::encodeWithNoContent(fnd::Dictionary& into) const {
  into.setObject(fnd::Value(version), "v");
}

namespace {

InstanceSlot<QIVDataConfigHolder>& holderSlot() {
  static InstanceSlot<QIVDataConfigHolder>* slot = new InstanceSlot<QIVDataConfigHolder>();
  return *slot;
}

std::vector<std::string> listSetting(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
    if (a != std::string::npos) out.push_back(item.substr(a, b - a + 1));
  }
  return out;
}

}  // namespace

QIVDataConfigHolder* QIVDataConfigHolder::initSingleton(const std::function<void()>& block) {
  return holderSlot().get([&block] { return new QIVDataConfigHolder(block); });
}

QIVDataConfigHolder* QIVDataConfigHolder::getInstance() { return holderSlot().peek(); }

void QIVDataConfigHolder::resetForTesting() {
  if (QIVDataConfigHolder* h = holderSlot().take()) {
    fnd::dispatch_sync(h->m_queue, [] {});
    delete h;
  }
}

QIVDataConfigHolder::QIVDataConfigHolder(const std::function<void()>& block)
    : m_queue(fnd::dispatch_queue_create("StatStore")) {
  QIVStore::getInstance()->loadConfig([this](const QIVDataConfig& c) { setConfig(c); });
  if (block) block();
}

void QIVDataConfigHolder::setConfig(const QIVDataConfig& config) {
  try {
    std::string error;
    fnd::Value decoded = fnd::NSJSONSerialization::JSONObjectWithString(config.content, 0, &error);
    if (!error.empty() || decoded.isNull()) {
      qivLog("Decode response config JSON error :%s", error.c_str());
      QIV::trackError("Decode response config JSON error :" + error);
      return;
    }
    if (!decoded.isDictionary()) {
      std::string text =
          std::string("Not NSDictionary for decoded response config object:") + decoded.className();
      qivLog("%s", text.c_str());
      QIV::trackError(text);
      return;
    }
    if (config.type == 1) {
      {
        std::lock_guard<std::mutex> g(m_lock);
        m_sdkCfg = config;
      }
      QIVConfig* cfg = QIVConfig::getInstance();
      fnd::Value rs = decoded[kStrategyKey];
      // Only the strategies there are; anything else leaves it alone.
      if (rs.isNumber() && !rs.isFloatingPoint() && rs.longLongValue() >= QIVStrategyInstant &&
          rs.longLongValue() <= QIVStrategyWifiOnly) {
        cfg->setReportStrategy(int(rs.longLongValue()));
      } else if (!rs.isNull()) {
        qivLog("[WARN]Online strategy out of range:%s", rs.description().c_str());
      }
      fnd::Value hibernate = decoded[kHibernateKey];
      if (hibernate.isString() &&
          fnd::compareNumeric(hibernate.str(), kQivSdkVersion) != fnd::NSOrderedAscending) {
        cfg->setStatEnable(false);
      }
      fnd::Value speed = decoded[kSpeedTestKey];
      if (speed.isString() && !speed.str().empty()) {
        std::string servers = speed.str();
        qivAsync(m_queue, [this, servers] { runSpeedTest(servers); });
      } else {
        qivLog("__QIV_TEST_SPEED_ is not found");
      }
    } else if (config.type == 2) {
      std::lock_guard<std::mutex> g(m_lock);
      m_appCfg = config;
      m_appProperties = decoded.dict();
    }
  } catch (const std::exception& e) {
    qivLog("Caught %s%s", "exception", e.what());
    QIV::trackException(e.what(), {});
  }
}

std::optional<QIVDataConfig> QIVDataConfigHolder::getConfig(unsigned type) const {
  std::lock_guard<std::mutex> g(m_lock);
  if (type == 1) return m_sdkCfg;
  if (type == 2) return m_appCfg;
  return std::nullopt;
}

void QIVDataConfigHolder::updateConfig(const fnd::Value& dict, unsigned type) {
  qivDebug("Start update configuration from QIV's reponse content");
  QIVDataConfig config;
  if (!config.decode(dict)) {
    qivLog("[ERROR]Failed to decode config for %s", dict.description().c_str());
    return;
  }
  config.type = type;
  std::optional<QIVDataConfig> held = getConfig(type);
  uint32_t heldVersion = held ? held->version : 0;
  if (heldVersion < config.version) {
    setConfig(config);
    QIVStore::getInstance()->storeConfig(config);
  } else {
    qivDebug("[WARN]Local has version:%u for config:%u, while remote has version:%u", heldVersion, type,
             config.version);
  }
}

void QIVDataConfigHolder::updateOnlineConfig(const fnd::Value& dict) {
  if (!dict.isDictionary()) return;
  fnd::Value mid = dict["mid"];
  if (!mid.isNull()) {
    std::string id = mid.stringValue();
    if (id != QIVHelper::getInstance()->getMid()) QIVHelper::getInstance()->saveMid(id);
    return;
  }
  fnd::Value cfg = dict["cfg"];
  if (!cfg.isDictionary()) return;
  if (cfg["1"].isDictionary()) updateConfig(cfg["1"], 1);
  if (cfg["2"].isDictionary()) updateConfig(cfg["2"], 2);
}

void QIVDataConfigHolder::encode(fnd::Dictionary& into) const {
  fnd::Dictionary versions;
  for (unsigned type : {1u, 2u}) {
    fnd::Dictionary one;
    if (std::optional<QIVDataConfig> held = getConfig(type)) held->encodeWithNoContent(one);
    versions.setObject(fnd::Value(one), fnd::Value(std::to_string(type)));
  }
  into.setObject(fnd::Value(versions), "cfg");
}

fnd::Value QIVDataConfigHolder::getAppProperty(const std::string& key) const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_appProperties.objectForKey(fnd::Value(key));
}

std::string QIVDataConfigHolder::allowedSpeedServers(const std::string& servers) {
  std::vector<std::string> allowed = listSetting(zelframe::Settings::get(kSpeedTestHostsSetting));
  std::string out;
  std::stringstream in(servers);
  std::string item;
  while (std::getline(in, item, ';')) {
    if (item.empty()) continue;
    size_t comma = item.find(',');
    std::string host = item.substr(0, comma);
    bool known = false;
    for (const std::string& a : allowed) known = known || a == host;
    if (!known) {
      qivLog("[WARN]Speed test of %s left out: not in %s", host.c_str(), kSpeedTestHostsSetting);
      continue;
    }
    if (comma != std::string::npos) {
      std::string port = item.substr(comma + 1);
      bool digits =
          !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
      int n = digits ? std::atoi(port.c_str()) : 0;
      if (n < kLowestPort || n > kHighestPort) {
        qivLog("[WARN]Speed test of %s left out: port %s", host.c_str(), port.c_str());
        continue;
      }
    }
    if (!out.empty()) out += ";";
    out += item;
  }
  return out;
}

void QIVDataConfigHolder::runSpeedTest(const std::string& servers) {
  if (!internetReach().reachable) {
    qivLog("taSocket event since no active network.");
    return;
  }
  std::string allowed = allowedSpeedServers(servers);
  if (allowed.empty()) return;
  QIVDispatcher::getInstance()->speedTest(allowed);
  QIVConfig* cfg = QIVConfig::getInstance();
  auto event = std::make_shared<QIVTestSpeedEvent>();
  event->sp = cfg->sp();
  event->op = cfg->op();
  event->cn = cfg->cn();
  std::string text = event->toJsonString();
  size_t length = utf16Length(text);
  if (length > cfg->maxReportEventLength()) {
    qivLog("[ERROR]Too large event content length to report:%u", unsigned(length));
    return;
  }
  QIVStore::getInstance()->insertEventText(text, event->ts);
}

}  // namespace qiv
