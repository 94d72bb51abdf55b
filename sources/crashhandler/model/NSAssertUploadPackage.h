// Assertion reports grouped by name (a group with its occurrences) and
// the package that uploads the groups (command 208). Only written.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sources/crashhandler/model/NSExpUpload.h"

namespace exceptionupload {
struct AssertDetailInfo;
struct MergedAssertInfo;
struct AssertPackage;
}  // namespace exceptionupload

namespace vny {

class NSAssertDetailInfo {
 public:
  void createHIXModel(exceptionupload::AssertDetailInfo* model) const;
  int64_t assertTime = 0;
  OptText message, threadStacks, apn;
  std::shared_ptr<NSRunInfo> runInfo;
};

class NSMergedAssertInfo {
 public:
  void createHIXModel(exceptionupload::MergedAssertInfo* model) const;
  OptText assertName, callStack, processName;
  std::optional<std::vector<std::shared_ptr<NSAssertDetailInfo>>> assertDetails;
  std::optional<ExpAttachments> attachments;
};

class NSAssertUploadPackage : public AnaNSObjTransToWyzBufferProtocol {
 public:
  void createHIXModel(exceptionupload::AssertPackage* model) const;
  void setDataToBuffer(AnaWyzOutputStream* jout) override;
  std::optional<std::vector<std::shared_ptr<NSMergedAssertInfo>>> mergetAssertList;
  std::shared_ptr<NSMobileInfo> mobileInfo;
  std::shared_ptr<NSContactInfo> contactInfo;
  std::optional<AppInfos> appInfos;
};

}  // namespace vny
