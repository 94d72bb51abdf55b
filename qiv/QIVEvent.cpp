#include "qiv/QIVEvent.h"

#include <atomic>
#include <cstdio>

#include "base/system/zelSettings.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/JSON.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVHelper.h"

namespace qiv {

namespace {

std::atomic<uint64_t> g_seq{1};

std::string jsonText(const fnd::Dictionary& d) {
  return fnd::NSJSONSerialization::stringWithJSONObject(fnd::Value(d)).value_or("{}");
}

void putText(fnd::Dictionary& d, const char* key, const std::string& value) {
  if (!value.empty()) d.setObject(fnd::Value(value), key);
}

}  // namespace

void resetEventSequenceForTesting() { g_seq = 1; }

size_t utf16Length(const std::string& utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;
    n += c >= 0xF0 ? 2 : 1;  // beyond the basic plane: a surrogate pair
  }
  return n;
}

std::string cutErrorText(const std::string& text, size_t lines, size_t bytes) {
  std::string out;
  size_t start = 0;
  for (size_t kept = 0; kept < lines; ++kept) {
    size_t nl = text.find('\n', start);
    if (kept) out += '\n';
    out += text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  if (out.size() > bytes) {
    size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

QIVEvent::QIVEvent() : ts(uint32_t(fnd::Clock::now())) {}

void QIVEvent::encode(fnd::Dictionary&) {}

std::string QIVEvent::toJsonString() {
  QIVConfig* cfg = QIVConfig::getInstance();
  QIVHelper* helper = QIVHelper::getInstance();
  const QIVEnv& env = helper->getEnv();
  const bool session = getType() == 2;
  fnd::Dictionary d;
  d.setObject(fnd::Value(ts), "ts");
  d.setObject(fnd::Value(sid), "si");
  d.setObject(fnd::Value(static_cast<unsigned long long>(g_seq++)), "idx");
  if (!session) {
    d.setObject(fnd::Value(env.sdk_version), "sv");
    if (std::optional<QIVUser> user = helper->getUser()) d.setObject(fnd::Value(user->userType), "ut");
    putText(d, "ch", cfg->channel());
  }
  putText(d, "mc", QIVHelper::getMacAddress());
  putText(d, "cui", cfg->customerUserID());
  putText(d, "cav", cfg->customerAppVersion());
  putText(d, "ui", env.deviceid);
  putText(d, "ifv", env.ifv);
  d.setObject(fnd::Value(getType()), "et");
  putText(d, "ky", cfg->appkey());
  encode(d);
  return jsonText(d);
}

void QIVPageView::encode(fnd::Dictionary& d) {
  putText(d, "pi", page);
  d.setObject(fnd::Value(duration), "du");
  if (!refer.empty()) d.setObject(fnd::Value(refer == page ? std::string("-") : refer), "rf");
}

void QIVSessionEnv::encode(fnd::Dictionary& d) {
  QIVHelper* helper = QIVHelper::getInstance();
  const QIVEnv& env = helper->getEnv();
  fnd::Dictionary ev;
  ev.setObject(fnd::Value(env.platform), "pl");
  ev.setObject(fnd::Value(env.timezone), "tz");
  ev.setObject(fnd::Value(env.os_version), "ov");
  ev.setObject(fnd::Value(env.app_version), "av");
  ev.setObject(fnd::Value(2), "os");
  ev.setObject(fnd::Value(env.sdk_version), "sv");
  ev.setObject(fnd::Value(env.language), "lg");
  ev.setObject(fnd::Value(env.resolution), "sr");
  putText(ev, "op", env.mccmnc);
  ev.setObject(fnd::Value(env.devicename), "md");
  ev.setObject(fnd::Value(env.modulename), "mf");
  ev.setObject(fnd::Value(helper->fetchSSIDInfo()), "wf");
  putText(ev, "ch", QIVConfig::getInstance()->channel());
  putText(ev, "cn", networkKindText());
  d.setObject(fnd::Value(ev), "ev");
  if (std::optional<QIVUser> user = helper->getUser()) d.setObject(fnd::Value(user->userType), "ut");
  d.setObject(fnd::Value(mid), "mid");
  if (QIVDataConfigHolder* holder = QIVDataConfigHolder::getInstance()) {
    holder->encode(d);
  } else {
    d.setObject(fnd::Value(fnd::Dictionary{{"1", fnd::Value::dictionary()}, {"2", fnd::Value::dictionary()}}),
                "cfg");
  }
}

void QIVErrorEvent::encode(fnd::Dictionary& d) {
  // Exempt from the length limit, so held to a byte cap of its own.
  int cap = zelframe::Settings::getInt(kMaxErrorBytesSetting, kDefaultMaxErrorBytes);
  d.setObject(fnd::Value(cutErrorText(error, kMaxErrorLines, size_t(cap > 0 ? cap : 0))), "er");
  d.setObject(fnd::Value(attr), "ea");
  d.setObject(fnd::Value(QIVHelper::getInstance()->getEnv().app_version), "av");
}

void QIVCustomEvent::encode(fnd::Dictionary& d) {
  d.setObject(fnd::Value(eventID), "ei");
  if (args) d.setObject(fnd::Value(*args), "ar");
  if (kvs) d.setObject(fnd::Value(*kvs), "kv");
  if (duration) d.setObject(fnd::Value(duration), "du");
}

void QIVAdditionEvent::encode(fnd::Dictionary& d) { putText(d, "lumo", QIVConfig::getInstance()->lumo()); }

void QIVMonitorStatEvent::encode(fnd::Dictionary& d) {
  if (!stat || stat->interface.empty()) return;
  if (stat->sampling == 0) stat->sampling = 1;
  const QIVEnv& env = QIVHelper::getInstance()->getEnv();
  d.setObject(fnd::Value(stat->interface), "na");
  d.setObject(fnd::Value(stat->requestPackageSize), "rq");
  d.setObject(fnd::Value(stat->responsePackageSize), "rp");
  d.setObject(fnd::Value(int32_t(uint32_t(stat->consumedMilliseconds & 0xFFFFFFFFu))), "tm");
  d.setObject(fnd::Value(stat->returnCode), "rc");
  d.setObject(fnd::Value(stat->sampling), "sp");
  d.setObject(fnd::Value(stat->resultType), "rt");
  d.setObject(fnd::Value(env.app_version), "av");
  putText(d, "op", env.mccmnc);
  putText(d, "cn", networkKindText());
}

void QIVGameUserEvent::encode(fnd::Dictionary& d) {
  putText(d, "gid", uid);
  putText(d, "wod", world);
  putText(d, "lev", level);
}

void QIVTestSpeedEvent::encode(fnd::Dictionary& d) {
  putText(d, "sp", sp);
  putText(d, "op", op);
  putText(d, "cn", cn);
}

std::string QIVTestSpeed::toJsonString() const {
  fnd::Dictionary d;
  putText(d, "dm", dm);
  d.setObject(fnd::Value(pt), "pt");
  putText(d, "rip", rip);
  d.setObject(fnd::Value(st), "st");
  d.setObject(fnd::Value(ts), "ts");
  if (measured) d.setObject(fnd::Value(tm), "tm");
  return jsonText(d);
}

std::string QIVTestSpeed::description() const {
  char line[512];
  std::snprintf(line, sizeof line, "QIVTestSpeed info is dm:%s , pt:%d , rip:%s , st:%d , ts:%u , tm:%d ",
                dm.c_str(), pt, rip.c_str(), st, ts, tm);
  return line;
}

}  // namespace qiv
