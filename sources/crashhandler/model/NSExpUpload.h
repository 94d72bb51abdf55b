// A crash record on the object side: the mirror classes of the exception
// upload structures, their conversions both ways, the record as a persist
// record of type 3, and the crash upload package (command 206).
//
// A property that "holds no object" is an empty optional or a null
// pointer: converting it leaves the structure's field as it was.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sources/analytics/persist/AnalyticsPersistObject.h"
#include "sources/common/model/AnaHixProtocols.h"

namespace exceptionupload {
struct Attachment;
struct MobileDetail;
struct RunInfo;
struct ContactInfo;
struct AppInfo;
struct ExceptionUpload;
struct ExceptionUploadPackage;
}  // namespace exceptionupload

namespace vny {

using OptText = std::optional<std::string>;

// The kind of every text attachment of a crash record.
const int8_t kExpAttachmentText = 11;

class NSExpAttachment {
 public:
  void createHIXModel(exceptionupload::Attachment* model) const;
  void initWithHIXModel(const exceptionupload::Attachment* model);
  // The same, taking the model's bytes and texts.
  void initWithHIXModel(exceptionupload::Attachment&& model);
  int8_t type = 0;
  OptText fileName;
  std::optional<Bytes> data;
};

class NSMobileInfo {
 public:
  NSMobileInfo() = default;
  // Made from a model, taking its texts.
  explicit NSMobileInfo(exceptionupload::MobileDetail&& model);
  void createHIXModel(exceptionupload::MobileDetail* model) const;
  void initWithHIXModel(const exceptionupload::MobileDetail* model);
  // The same, taking the model's texts.
  void initWithHIXModel(exceptionupload::MobileDetail&& model);
  OptText symbol = std::string("unknown");
  OptText other = std::string("unknown");
};

class NSContactInfo {
 public:
  NSContactInfo() = default;
  // Made from a model, taking its texts.
  explicit NSContactInfo(exceptionupload::ContactInfo&& model);
  void createHIXModel(exceptionupload::ContactInfo* model) const;
  void initWithHIXModel(const exceptionupload::ContactInfo* model);
  // The same, taking the model's texts.
  void initWithHIXModel(exceptionupload::ContactInfo&& model);
  OptText all = std::string("unknown"), tel = std::string("unknown"), lumoua = std::string("unknown"),
          email = std::string("unknown"), comment = std::string("unknown"), other = std::string("unknown");
};

class NSRunInfo {
 public:
  void createHIXModel(exceptionupload::RunInfo* model) const;
  void initWithHIXModel(const exceptionupload::RunInfo* model);
  float battery = 0;
  float cpu = 0;
  int64_t freeMem = 0;
  int64_t freeStorage = 0;
  int64_t freeSDCard = 0;
};

class NSAppInfo {
 public:
  void createHIXModel(exceptionupload::AppInfo* model) const;
  void initWithHIXModel(const exceptionupload::AppInfo* model);
  // The same, taking the model's texts.
  void initWithHIXModel(exceptionupload::AppInfo&& model);
  OptText processName, cpuArchVersion, processUUID, processBaseAddr;
};

using ExpAttachments = std::vector<std::shared_ptr<NSExpAttachment>>;
using AppInfos = std::vector<std::shared_ptr<NSAppInfo>>;

class NSExpUpload : public AnalyticsPersistObject {
 public:
  void createHIXModel(exceptionupload::ExceptionUpload* model) const;
  void initWithHIXModel(const exceptionupload::ExceptionUpload* model);
  // The same, taking the model's attachment bytes and texts.
  void initWithHIXModel(exceptionupload::ExceptionUpload&& model);
  // The structure's fields only, with no structure head around them.
  std::optional<Bytes> encodeData() const override;
  // A decode error reaches the caller (the store drops the row); nothing
  // is changed before the whole structure was read.
  bool setEncodeData(const Bytes& data) override;

  // The attachment of that name (the first), or null.
  std::shared_ptr<NSExpAttachment> attachmentNamed(const std::string& name) const;

  OptText exceptionType, excepitonAddress, hash, threadName, callStack, causedBy, memo, appName, appArch,
      appUUID, appBaseAddr, crashType, attachBuildStr, expUid;
  int64_t cashTime = 0;
  std::optional<ExpAttachments> attachmentList;
  std::optional<AppInfos> appInfoList;
  std::shared_ptr<NSRunInfo> runInfo;
  std::shared_ptr<NSMobileInfo> mobileInfo;
  std::shared_ptr<NSContactInfo> contactInfo;
};

using ExpUploads = std::vector<std::shared_ptr<NSExpUpload>>;

class NSExceptionUploadPackage : public AnaNSObjTransToWyzBufferProtocol {
 public:
  // Keeps the crash records of the list, in order; an empty or missing
  // list changes nothing.
  void addPkgElements(const std::optional<AnaRecordList>& elements);
  void createHIXModel(exceptionupload::ExceptionUploadPackage* model) const;
  void setDataToBuffer(AnaWyzOutputStream* jout) override;

  std::optional<ExpUploads> list;
};

}  // namespace vny
