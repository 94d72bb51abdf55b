// What the reporting client keeps between runs: persist records (a header
// in columns of their own around a payload the record kind encodes), the
// registry from type number to record kind, and the ordering and range
// values of the store's condition queries.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"

namespace vny {

using fnd::Bytes;

// Persist record types of the whole client.
enum AnaPersistType : int {
  kPersistIPMonitor = 0,
  kPersistDomainMonitor = 1,
  kPersistEventRecord = 2,
  kPersistExpUpload = 3,
  kPersistHostMonitor = 5,
  kPersistSummaryInfo = 30,
  kPersistSummaryInfoBeforeStrategy = 40,
  kPersistEventRecordBeforeStrategy = 41,
  kPersistLocalStrategy = 200,
  kPersistSpeedMonitorSource = 201,
  kPersistEventStrategy = 202,
  kPersistCrashStrategy = 203,
};

class AnalyticsPersistObject {
 public:
  virtual ~AnalyticsPersistObject() = default;

  // The payload; nothing for a record with nothing to store.
  virtual std::optional<Bytes> encodeData() const { return std::nullopt; }
  // Fills the record from its payload; false (or a decoder exception) when
  // the bytes cannot be read.
  virtual bool setEncodeData(const Bytes& data) {
    (void)data;
    return true;
  }

  int32_t id() const { return m_id; }
  void setId(int32_t v) { m_id = v; }
  int32_t type() const { return m_type; }
  void setType(int32_t v) { m_type = v; }
  int32_t priority() const { return m_priority; }
  void setPriority(int32_t v) { m_priority = v; }
  int64_t time() const { return m_time; }
  void setTime(int64_t v) { m_time = v; }
  int32_t encLength() const { return m_encLength; }
  void setEncLength(int32_t v) { m_encLength = v; }
  int32_t count() const { return m_count; }
  void setCount(int32_t v) { m_count = v; }
  int64_t md5() const { return m_md5; }
  void setMd5(int64_t v) { m_md5 = v; }

 private:
  int32_t m_id = 0;
  int32_t m_type = 0;
  int32_t m_priority = 0;
  int64_t m_time = 0;
  int32_t m_encLength = 0;
  int32_t m_count = 0;
  int64_t m_md5 = 0;
};

using PersistObjectPtr = std::shared_ptr<AnalyticsPersistObject>;
using PersistObjects = std::vector<PersistObjectPtr>;

// Type number -> the kind of record (a maker of empty records).
class AnalyticsPersistObjectRegister {
 public:
  using Factory = std::function<PersistObjectPtr()>;

  static AnalyticsPersistObjectRegister* sharedInstance();

  // A later registration of a type replaces the earlier one; an empty
  // factory is ignored.
  void registPersisteObjectType(Factory factory, int type);
  template <typename T>
  void registPersisteObjectType(int type) {
    registPersisteObjectType([] { return PersistObjectPtr(std::make_shared<T>()); }, type);
  }
  Factory getPersistObjectType(int type) const;
  std::vector<int> getRegistedTypes() const;
  // Forgets every registration (tests).
  void clearForTesting();

 private:
  AnalyticsPersistObjectRegister() = default;
  mutable std::mutex m_lock;
  std::map<int, Factory> m_types;
};

// A condition's order: a column of ana_persist and the direction.
class AnaPersistOrderby : public fnd::ValueObject {
 public:
  AnaPersistOrderby(std::string column, bool ascending) : orderby(std::move(column)), asc(ascending) {}
  const char* className() const override { return "AnaPersistOrderby"; }
  std::string orderby;
  bool asc = true;
};

// A condition's range of numbers, both bounds inclusive; either may be
// missing (null), not both.
class ANAPersistPropRange : public fnd::ValueObject {
 public:
  ANAPersistPropRange(fnd::Value lower, fnd::Value upper) : mix(std::move(lower)), max(std::move(upper)) {}
  const char* className() const override { return "ANAPersistPropRange"; }
  fnd::Value mix;
  fnd::Value max;
};

}  // namespace vny
