#include "sources/crashhandler/model/NSExpUpload.h"

#include <algorithm>
#include <cstring>

#include "compat/foundation/Text.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/model/ExpText.h"
#include "sources/crashhandler/model/exceptionupload.h"

namespace vny {

void putText(const OptText& text, std::string& field) {
  if (text) field = *text;
}

namespace {

// ASCII with no zero byte, as nearly every text of a record is: such a
// text is whole and valid as it stands. Eight bytes at a time.
bool isPlainText(const std::string& text) {
  const char* p = text.data();
  size_t n = text.size(), i = 0;
  for (; n - i >= 8; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    const uint64_t high = 0x8080808080808080ull, low = 0x0101010101010101ull;
    if ((w & high) || ((w - low) & ~w & high)) return false;
  }
  for (; i < n; ++i)
    if (p[i] == 0 || (p[i] & 0x80)) return false;
  return true;
}

// Into `text` the field's text up to its first zero byte, taken, or none
// when that is not UTF-8.
void takeText(OptText& text, std::string& field) {
  if (!isPlainText(field)) {
    if (const void* zero = std::memchr(field.data(), 0, field.size()))
      field.resize(size_t(static_cast<const char*>(zero) - field.data()));
    if (!fnd::isValidUTF8(field)) {
      text.reset();
      return;
    }
  }
  text = std::move(field);
}

}  // namespace

OptText textOf(std::string&& field) {
  OptText text;
  takeText(text, field);
  return text;
}

OptText textOf(const std::string& field) { return textOf(std::string(field)); }

void NSExpAttachment::createHIXModel(exceptionupload::Attachment* model) const {
  model->type = char(type);
  putText(fileName, model->fileName);
  if (data) model->data = *data;
}

void NSExpAttachment::initWithHIXModel(const exceptionupload::Attachment* model) {
  initWithHIXModel(exceptionupload::Attachment(*model));
}

void NSExpAttachment::initWithHIXModel(exceptionupload::Attachment&& model) {
  type = int8_t(model.type);
  takeText(fileName, model.fileName);
  data = std::move(model.data);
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
    model->attachmentList.reserve(attachmentList->size());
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
    model->appInfoList.reserve(appInfoList->size());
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
  initWithHIXModel(exceptionupload::ExceptionUpload(*model));
}

void NSExpUpload::initWithHIXModel(exceptionupload::ExceptionUpload&& model) {
  takeText(exceptionType, model.exceptionType);
  takeText(excepitonAddress, model.excepitonAddress);
  takeText(hash, model.hash);
  cashTime = model.cashTime;
  attachmentList = ExpAttachments();
  attachmentList->reserve(model.attachmentList.size());
  for (auto& s : model.attachmentList) {
    auto a = std::make_shared<NSExpAttachment>();
    // The attachment bytes are most of a record: taken, not copied.
    a->initWithHIXModel(std::move(s));
    attachmentList->push_back(std::move(a));
  }
  takeText(threadName, model.threadName);
  takeText(callStack, model.callStack);
  takeText(causedBy, model.causedBy);
  mobileInfo = std::make_shared<NSMobileInfo>();
  mobileInfo->initWithHIXModel(&model.mobileInfo);
  runInfo = std::make_shared<NSRunInfo>();
  runInfo->initWithHIXModel(&model.runInfo);
  contactInfo = std::make_shared<NSContactInfo>();
  contactInfo->initWithHIXModel(&model.contactInfo);
  appInfoList = AppInfos();
  appInfoList->reserve(model.appInfoList.size());
  for (const auto& s : model.appInfoList) {
    auto a = std::make_shared<NSAppInfo>();
    a->initWithHIXModel(&s);
    appInfoList->push_back(std::move(a));
  }
  setCount(int32_t(uint32_t(uint64_t(model.count))));
  takeText(memo, model.memo);
  takeText(appArch, model.appArch);
  takeText(appName, model.appName);
  takeText(appUUID, model.appUUID);
  takeText(crashType, model.crashType);
  takeText(attachBuildStr, model.attachBuildStr);
  takeText(appBaseAddr, model.appBaseAddr);
  takeText(expUid, model.expUid);
}

namespace {

// Lends the attachments' bytes of a record to its structure while that is
// written, and takes them back when it goes (after a write error too): the
// bytes are most of a record, and so they are copied once, into the
// output. The record is written by the one thread that holds it. An
// attachment listed twice lends its bytes once; its second entry copies.
class AttachmentLoan {
 public:
  explicit AttachmentLoan(const std::optional<ExpAttachments>& list) {
    if (!list) return;
    m_loans.reserve(list->size());
    for (const auto& a : *list) {
      if (!a) continue;
      Loan loan{a.get(), m_loans.size(), std::nullopt};
      for (size_t j = 0; j < m_loans.size(); ++j)
        if (m_loans[j].owner == loan.owner) loan.first = std::min(loan.first, j);
      if (loan.first == m_loans.size()) loan.bytes.swap(a->data);
      m_loans.push_back(std::move(loan));
    }
  }
  // Into the structure made from the record (one attachment per owner).
  void lend(std::vector<exceptionupload::Attachment>& models) {
    m_models = &models;
    for (size_t i = 0; i < m_loans.size(); ++i) {
      size_t first = m_loans[i].first;
      if (!m_loans[first].bytes) continue;
      if (first == i)
        models[i].data = std::move(*m_loans[i].bytes);
      else
        models[i].data = models[first].data;
    }
  }
  ~AttachmentLoan() {
    for (size_t i = 0; i < m_loans.size(); ++i) {
      Loan& loan = m_loans[i];
      if (loan.first != i) continue;
      if (m_models && loan.bytes) *loan.bytes = std::move((*m_models)[i].data);
      loan.owner->data.swap(loan.bytes);
    }
  }
  AttachmentLoan(const AttachmentLoan&) = delete;
  AttachmentLoan& operator=(const AttachmentLoan&) = delete;

 private:
  struct Loan {
    NSExpAttachment* owner;
    size_t first;  // where the owner is first listed
    std::optional<Bytes> bytes;
  };
  std::vector<Loan> m_loans;
  std::vector<exceptionupload::Attachment>* m_models = nullptr;
};

}  // namespace

std::optional<Bytes> NSExpUpload::encodeData() const {
  exceptionupload::ExceptionUpload s;
  AttachmentLoan loan(attachmentList);
  createHIXModel(&s);
  loan.lend(s.attachmentList);
  AnaWyzOutputStream os;
  // Sized once: the attachments and the call stack are most of a record.
  size_t room = 1024 + (callStack ? callStack->size() : 0);
  for (const auto& a : s.attachmentList) room += a.data.size() + a.fileName.size() + 16;
  os.reserve(room);
  s.writeTo(os);
  return os.takeBytes();
}

bool NSExpUpload::setEncodeData(const Bytes& data) {
  exceptionupload::ExceptionUpload s;
  AnaWyzInputStream is;
  is.setBuffer(data.data(), data.size());
  s.readFrom(is);
  initWithHIXModel(std::move(s));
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
