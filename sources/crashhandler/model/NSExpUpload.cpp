#include "sources/crashhandler/model/NSExpUpload.h"

#include "compat/foundation/Text.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/model/ExpText.h"
#include "sources/crashhandler/model/exceptionupload.h"

namespace vny {

void putText(const OptText& text, std::string& field) {
  if (text) field = *text;
}

OptText textOf(const std::string& field) {
  std::string upToZero = field.substr(0, field.find('\0'));
  if (!fnd::isValidUTF8(upToZero)) return std::nullopt;
  return upToZero;
}

void NSExpAttachment::createHIXModel(exceptionupload::Attachment* model) const {
  model->type = char(type);
  putText(fileName, model->fileName);
  // Same-type pointer ranges: copied as one block.
  if (data)
    model->data.assign(reinterpret_cast<const char*>(data->data()),
                       reinterpret_cast<const char*>(data->data()) + data->size());
}

void NSExpAttachment::initWithHIXModel(const exceptionupload::Attachment* model) {
  type = int8_t(model->type);
  fileName = textOf(model->fileName);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(model->data.data());
  data = Bytes(bytes, bytes + model->data.size());
}

void NSMobileInfo::createHIXModel(exceptionupload::MobileDetail* model) const {
  putText(symbol, model->symbol);
  putText(other, model->other);
}

void NSMobileInfo::initWithHIXModel(const exceptionupload::MobileDetail* model) {
  symbol = textOf(model->symbol);
  other = textOf(model->other);
}

void NSContactInfo::createHIXModel(exceptionupload::ContactInfo* model) const {
  putText(all, model->all);
  putText(tel, model->tel);
  putText(lumoua, model->lumoua);
  putText(email, model->email);
  putText(comment, model->comment);
  putText(other, model->other);
}

void NSContactInfo::initWithHIXModel(const exceptionupload::ContactInfo* model) {
  all = textOf(model->all);
  tel = textOf(model->tel);
  lumoua = textOf(model->lumoua);
  email = textOf(model->email);
  comment = textOf(model->comment);
  other = textOf(model->other);
}

void NSRunInfo::createHIXModel(exceptionupload::RunInfo* model) const {
  model->battery = battery;
  model->cpu = cpu;
  model->freeMem = freeMem;
  model->freeStorage = freeStorage;
  model->freeSDCard = freeSDCard;
}

void NSRunInfo::initWithHIXModel(const exceptionupload::RunInfo* model) {
  battery = model->battery;
  cpu = model->cpu;
  freeMem = model->freeMem;
  freeStorage = model->freeStorage;
  freeSDCard = model->freeSDCard;
}

void NSAppInfo::createHIXModel(exceptionupload::AppInfo* model) const {
  putText(processName, model->processName);
  putText(cpuArchVersion, model->cpuArchVersion);
  putText(processUUID, model->processUUID);
  putText(processBaseAddr, model->processBaseAddr);
}

void NSAppInfo::initWithHIXModel(const exceptionupload::AppInfo* model) {
  processName = textOf(model->processName);
  cpuArchVersion = textOf(model->cpuArchVersion);
  processUUID = textOf(model->processUUID);
  processBaseAddr = textOf(model->processBaseAddr);
}

void NSExpUpload::createHIXModel(exceptionupload::ExceptionUpload* model) const {
  putText(exceptionType, model->exceptionType);
  putText(excepitonAddress, model->excepitonAddress);
  putText(hash, model->hash);
  model->cashTime = cashTime;
  if (attachmentList) {
    for (const auto& a : *attachmentList) {
      if (!a) continue;
      exceptionupload::Attachment s;
      a->createHIXModel(&s);
      // Moved: the attachment bytes are most of the record.
      model->attachmentList.push_back(std::move(s));
    }
  }
  putText(threadName, model->threadName);
  putText(callStack, model->callStack);
  putText(causedBy, model->causedBy);
  if (mobileInfo) mobileInfo->createHIXModel(&model->mobileInfo);
  if (runInfo) runInfo->createHIXModel(&model->runInfo);
  if (contactInfo) contactInfo->createHIXModel(&model->contactInfo);
  if (appInfoList) {
    for (const auto& a : *appInfoList) {
      if (!a) continue;
      exceptionupload::AppInfo s;
      a->createHIXModel(&s);
      model->appInfoList.push_back(std::move(s));
    }
  }
  model->count = int64_t(count());
  putText(memo, model->memo);
  putText(appArch, model->appArch);
  putText(appName, model->appName);
  putText(appUUID, model->appUUID);
  putText(crashType, model->crashType);
  putText(attachBuildStr, model->attachBuildStr);
  putText(appBaseAddr, model->appBaseAddr);
  putText(expUid, model->expUid);
}

void NSExpUpload::initWithHIXModel(const exceptionupload::ExceptionUpload* model) {
  exceptionType = textOf(model->exceptionType);
  excepitonAddress = textOf(model->excepitonAddress);
  hash = textOf(model->hash);
  cashTime = model->cashTime;
  attachmentList = ExpAttachments();
  for (const auto& s : model->attachmentList) {
    auto a = std::make_shared<NSExpAttachment>();
    a->initWithHIXModel(&s);
    attachmentList->push_back(a);
  }
  threadName = textOf(model->threadName);
  callStack = textOf(model->callStack);
  causedBy = textOf(model->causedBy);
  mobileInfo = std::make_shared<NSMobileInfo>();
  mobileInfo->initWithHIXModel(&model->mobileInfo);
  runInfo = std::make_shared<NSRunInfo>();
  runInfo->initWithHIXModel(&model->runInfo);
  contactInfo = std::make_shared<NSContactInfo>();
  contactInfo->initWithHIXModel(&model->contactInfo);
  appInfoList = AppInfos();
  for (const auto& s : model->appInfoList) {
    auto a = std::make_shared<NSAppInfo>();
    a->initWithHIXModel(&s);
    appInfoList->push_back(a);
  }
  setCount(int32_t(uint32_t(uint64_t(model->count))));
  memo = textOf(model->memo);
  appArch = textOf(model->appArch);
  appName = textOf(model->appName);
  appUUID = textOf(model->appUUID);
  crashType = textOf(model->crashType);
  attachBuildStr = textOf(model->attachBuildStr);
  appBaseAddr = textOf(model->appBaseAddr);
  expUid = textOf(model->expUid);
}

std::optional<Bytes> NSExpUpload::encodeData() const {
  exceptionupload::ExceptionUpload s;
  createHIXModel(&s);
  AnaWyzOutputStream os;
  // The attachments are most of a record: room for them at once.
  size_t room = 1024;
  for (const auto& a : s.attachmentList) room += a.data.size() + a.fileName.size() + 16;
  os.reserve(room);
  s.writeTo(os);
  return Bytes(os.getBuffer(), os.getBuffer() + os.getLength());
}

bool NSExpUpload::setEncodeData(const Bytes& data) {
  exceptionupload::ExceptionUpload s;
  AnaWyzInputStream is;
  is.setBuffer(data.data(), data.size());
  s.readFrom(is);
  initWithHIXModel(&s);
  return true;
}

std::shared_ptr<NSExpAttachment> NSExpUpload::attachmentNamed(const std::string& name) const {
  if (!attachmentList) return nullptr;
  for (const auto& a : *attachmentList)
    if (a && a->fileName && *a->fileName == name) return a;
  return nullptr;
}

void NSExceptionUploadPackage::addPkgElements(const std::optional<AnaRecordList>& elements) {
  if (!elements || elements->empty()) return;
  ExpUploads kept;
  for (const auto& e : *elements)
    if (auto r = std::dynamic_pointer_cast<NSExpUpload>(e)) kept.push_back(r);
  list = kept;
}

void NSExceptionUploadPackage::createHIXModel(exceptionupload::ExceptionUploadPackage* model) const {
  if (!list) return;
  for (const auto& r : *list) {
    if (!r) continue;
    exceptionupload::ExceptionUpload s;
    r->createHIXModel(&s);
    // Sent as the repeat count, whether or not it was uploaded before.
    if (s.count < 0) s.count = -s.count;
    model->list.push_back(std::move(s));
  }
}

void NSExceptionUploadPackage::setDataToBuffer(AnaWyzOutputStream* jout) {
  if (!jout) {
    vnyLog("ERROR: NSExceptionUploadPackage setDataToBuffer meet nil jout");
    return;
  }
  exceptionupload::ExceptionUploadPackage p;
  createHIXModel(&p);
  jout->write(p.list, 0);
}

}  // namespace vny
