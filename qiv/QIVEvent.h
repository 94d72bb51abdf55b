// The facts the analytics client reports, each an event that becomes one
// JSON object, and the records that feed them.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

namespace qiv {

struct QIVUser {
  std::string uid;
  int userType = 0;  // 0 new, 1 returning; 2 is or'ed in after an update
  std::string appVer;
  uint32_t tagTime = 0;
};

struct QIVEnv {
  std::string platform, os_version, language, resolution, deviceid, mccmnc, timezone, app_version,
      sdk_version, devicename, modulename, ifv;
};

struct QIVAppMonitorStat {
  std::string interface;
  uint32_t requestPackageSize = 0;
  uint32_t responsePackageSize = 0;
  uint64_t consumedMilliseconds = 0;
  int returnCode = 0;
  int resultType = 0;
  uint32_t sampling = 0;  // 0 reads as 1
};

struct QIVTestSpeed {
  std::string dm;
  int pt = 80;
  std::string rip;
  int st = -1;
  uint32_t ts = 0;
  int tm = 0;
  bool measured = false;  // tm is set only once connected

  std::string toJsonString() const;
  std::string description() const;
};

class QIVEvent {
 public:
  QIVEvent();
  virtual ~QIVEvent() = default;
  virtual uint32_t getType() const { return 0; }
  // Adds the type's own keys.
  virtual void encode(fnd::Dictionary& into);
  // Takes the next "idx" each time.
  std::string toJsonString();

  uint32_t sid = 0;
  uint32_t ts = 0;
};

class QIVPageView : public QIVEvent {
 public:
  uint32_t getType() const override { return 1; }
  void encode(fnd::Dictionary& into) override;
  std::string page, refer;
  uint32_t duration = 0;
};

class QIVSessionEnv : public QIVEvent {
 public:
  uint32_t getType() const override { return 2; }
  void encode(fnd::Dictionary& into) override;
  std::string mid;
};

class QIVErrorEvent : public QIVEvent {
 public:
  uint32_t getType() const override { return 3; }
  void encode(fnd::Dictionary& into) override;
  std::string error;
  uint32_t attr = 0;  // 0 error text, 1 exception or crash report
};

class QIVCustomEvent : public QIVEvent {
 public:
  uint32_t getType() const override { return 1000; }
  void encode(fnd::Dictionary& into) override;
  std::string eventID;
  std::optional<fnd::Array> args;
  std::optional<fnd::Dictionary> kvs;
  uint32_t duration = 0;
};

class QIVAdditionEvent : public QIVEvent {
 public:
  uint32_t getType() const override { return 1001; }
  void encode(fnd::Dictionary& into) override;
};

class QIVMonitorStatEvent : public QIVEvent {
 public:
  uint32_t getType() const override { return 1002; }
  void encode(fnd::Dictionary& into) override;
  std::shared_ptr<QIVAppMonitorStat> stat;
};

class QIVGameUserEvent : public QIVEvent {
 public:
  uint32_t getType() const override { return 1003; }
  void encode(fnd::Dictionary& into) override;
  std::string uid, world, level;
};

class QIVTestSpeedEvent : public QIVEvent {
 public:
  uint32_t getType() const override { return 1004; }
  void encode(fnd::Dictionary& into) override;
  std::string sp, op, cn;
};

constexpr uint32_t kErrorEventType = 3;
constexpr size_t kMaxErrorLines = 100;

// The length limit counts UTF-16 code units, as the string length does.
size_t utf16Length(const std::string& utf8);
// The first `lines` lines, then at most `bytes` bytes cut at a character.
std::string cutErrorText(const std::string& text, size_t lines, size_t bytes);

// The next "idx" to be taken (tests).
void resetEventSequenceForTesting();

}  // namespace qiv
