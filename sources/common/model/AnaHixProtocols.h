// What a request body and a reply body must do: a request body writes
// itself into the reporting serialiser's output stream, a reply body reads
// itself from its input stream (catching its own decode errors). Upload
// bodies that gather stored records also take and give their records.
#pragma once
#include <memory>
#include <vector>

#include "sources/common/utils/AnaWyzStream.h"

namespace vny {

using AnaWyzOutputStream = analyticsoyb::VnyWriter;
using AnaWyzInputStream = analyticsoyb::VnyReader;

class AnalyticsPersistObject;
using AnaRecordList = std::vector<std::shared_ptr<AnalyticsPersistObject>>;

class AnaNSObjTransToWyzBufferProtocol {
 public:
  virtual ~AnaNSObjTransToWyzBufferProtocol() = default;
  // A null stream writes nothing (and logs).
  virtual void setDataToBuffer(AnaWyzOutputStream* jout) = 0;
};

class AnaLocalObjInitWithHixProtocol {
 public:
  virtual ~AnaLocalObjInitWithHixProtocol() = default;
  virtual void initLocalObjWithHixBuffer(AnaWyzInputStream* jin) = 0;
};

// A package of stored records (events, speed results): it keeps the
// records of its own kind out of a mixed list.
class AnaPkgElementsProtocol {
 public:
  virtual ~AnaPkgElementsProtocol() = default;
  virtual void addPkgElements(const AnaRecordList& elements) = 0;
  virtual AnaRecordList getPkgElements() const = 0;
};

}  // namespace vny
