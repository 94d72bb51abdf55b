// Turns a named user action into an event record and routes it: to the
// record store, the temporary store kept before the first strategy, the
// real-time buffer, or one of the merging stores, which fold repeated
// actions of one name into one record with counters.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"

namespace vny {

class NSEventRecord;

class EventRecordHandler {
 public:
  static EventRecordHandler* getDefaultHandler();

  bool recordUserEvent(const std::string& name, bool ok, long elapse, long size,
                       const fnd::Dictionary* params);
  bool recordTempUserEvent(const std::string& name, bool ok, long elapse, long size,
                           const fnd::Dictionary* params);
  bool recordUserEventAndUpload(const std::string& name, bool ok, long elapse, long size,
                                const fnd::Dictionary* params);
  bool recordUserEventAndImmediateUpload(const std::string& name, bool ok, long elapse, long size,
                                         const fnd::Dictionary* params);
  bool recordAndMergeUserEvent(const std::string& name, bool ok, long elapse, long size,
                               const fnd::Dictionary* params);
  bool recordAndMergeTempUserEvent(const std::string& name, bool ok, long elapse, long size,
                                   const fnd::Dictionary* params);
  bool recordAndMergeUserEventAndUpload(const std::string& name, bool ok, long elapse, long size,
                                        const fnd::Dictionary* params);

  void createRecordObject(NSEventRecord* record, const std::string& name, bool ok, long elapse, long size,
                          const fnd::Dictionary* params);
  // The parameter string: the model's defaults, the caller's pairs, the
  // version; every pair "key=value&", values escaped so that "&" and "="
  // inside them cannot split a pair.
  std::string createEventResultFromParam(const fnd::Dictionary* params) const;
  static void appendStringWithUrlEncoding(std::string* out, const std::string* key, const std::string* value,
                                          bool escape);
  bool initMergeEvent(NSEventRecord* record) const;
  bool mergeEvent(NSEventRecord* old, const NSEventRecord* fresh) const;

  // The merge counters, never taken from a caller's parameters.
  const std::vector<std::string>& reservedKeys() const { return m_reserved; }

 private:
  EventRecordHandler();
  enum class Store { Local, LocalTemp, RealTime, RealTimeNow, Merge, MergeTemp, MergeRealTime };
  bool record(Store store, const std::string& name, bool ok, long elapse, long size,
              const fnd::Dictionary* params);
  std::vector<std::string> m_reserved;
};

}  // namespace vny
