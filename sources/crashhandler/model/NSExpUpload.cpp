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
// text is whole and valid as it stands. Eight bytes at a time, the last
// word overlapping the one before it; a short text in one word padded
// with bytes that pass.
bool isPlainText(const std::string& text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  const uint64_t high = 0x8080808080808080ull, low = 0x0101010101010101ull;
  auto bad = [&](uint64_t w) { return (w & high) | ((w - low) & ~w & high); };
  uint64_t w;
  if (n >= 8) {
    uint64_t found = 0;
    for (size_t i = 0; i + 8 <= n; i += 8) {
      std::memcpy(&w, p + i, 8);
      found |= bad(w);
    }
    std::memcpy(&w, p + n - 8, 8);
    return !(found | bad(w));
  }
  if (n >= 4) {
    uint32_t first, last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    w = first | uint64_t(last) << 32;
  } else if (n > 0) {
    w = low & ~uint64_t(0xFFFFFF);
    w |= uint64_t(p[0]) | uint64_t(p[n / 2]) << 8 | uint64_t(p[n - 1]) << 16;
  } else {
    return true;
  }
  return !bad(w);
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

namespace {

// Copies each text into its field.
struct TextCopy {
  void operator()(const OptText& text, std::string& field) const { putText(text, field); }
};

// Lends the long texts of a record to its structure while that is written
// and takes them back when it goes (after a write error too): a record is
// written by the one thread that holds it, and its texts are its own again
// before the write returns. Short texts live inside their strings, and are
// copied as cheaply as they would be lent; a text met twice (an entry
// listed twice) is copied from the field that holds it.
class TextLoan {
 public:
  TextLoan() = default;
  TextLoan(const TextLoan&) = delete;
  TextLoan& operator=(const TextLoan&) = delete;
  void operator()(const OptText& text, std::string& field) {
    if (!text) return;
    // A lent text is empty until it comes back: looked for first.
    auto* owned = const_cast<std::string*>(&*text);
    for (size_t i = 0; i < m_count; ++i) {
      if (m_loans[i].text == owned) {
        field = *m_loans[i].field;
        return;
      }
    }
    if (owned->size() < kLongText || m_count == kLoans) {
      field = *owned;
      return;
    }
    field = std::move(*owned);
    m_loans[m_count++] = Loan{owned, &field};
  }
  ~TextLoan() {
    for (size_t i = 0; i < m_count; ++i) *m_loans[i].text = std::move(*m_loans[i].field);
  }

 private:
  // Past the room a string keeps inside itself.
  static const size_t kLongText = 16;
  static const size_t kLoans = 16;
  struct Loan {
    std::string* text;
    std::string* field;
  };
  Loan m_loans[kLoans];
  size_t m_count = 0;
};

template <typename Put>
void fill(const NSExpAttachment& a, exceptionupload::Attachment* model, Put& put) {
  model->type = char(a.type);
  put(a.fileName, model->fileName);
  if (a.data) model->data = *a.data;
}

template <typename Put>
void fill(const NSMobileInfo& m, exceptionupload::MobileDetail* model, Put& put) {
  put(m.symbol, model->symbol);
  put(m.other, model->other);
}

template <typename Put>
void fill(const NSContactInfo& c, exceptionupload::ContactInfo* model, Put& put) {
  put(c.all, model->all);
  put(c.tel, model->tel);
  put(c.lumoua, model->lumoua);
  put(c.email, model->email);
  put(c.comment, model->comment);
  put(c.other, model->other);
}

template <typename Put>
void fill(const NSAppInfo& a, exceptionupload::AppInfo* model, Put& put) {
  put(a.processName, model->processName);
  put(a.cpuArchVersion, model->cpuArchVersion);
  put(a.processUUID, model->processUUID);
  put(a.processBaseAddr, model->processBaseAddr);
}

// Each entry of a list that holds one, into a structure of its own.
template <typename Entry, typename Model, typename Put>
void fillList(const std::optional<std::vector<std::shared_ptr<Entry>>>& list, std::vector<Model>& models,
              Put& put) {
  if (!list) return;
  models.reserve(list->size());
  for (const auto& e : *list) {
    if (!e) continue;
    models.emplace_back();
    fill(*e, &models.back(), put);
  }
}

template <typename Put>
void fill(const NSExpUpload& r, exceptionupload::ExceptionUpload* model, Put& put) {
  put(r.exceptionType, model->exceptionType);
  put(r.excepitonAddress, model->excepitonAddress);
  put(r.hash, model->hash);
  model->cashTime = r.cashTime;
  fillList(r.attachmentList, model->attachmentList, put);
  put(r.threadName, model->threadName);
  put(r.callStack, model->callStack);
  put(r.causedBy, model->causedBy);
  if (r.mobileInfo) fill(*r.mobileInfo, &model->mobileInfo, put);
  if (r.runInfo) r.runInfo->createHIXModel(&model->runInfo);
  if (r.contactInfo) fill(*r.contactInfo, &model->contactInfo, put);
  fillList(r.appInfoList, model->appInfoList, put);
  model->count = int64_t(r.count());
  put(r.memo, model->memo);
  put(r.appArch, model->appArch);
  put(r.appName, model->appName);
  put(r.appUUID, model->appUUID);
  put(r.crashType, model->crashType);
  put(r.attachBuildStr, model->attachBuildStr);
  put(r.appBaseAddr, model->appBaseAddr);
  put(r.expUid, model->expUid);
}

}  // namespace

void NSExpAttachment::createHIXModel(exceptionupload::Attachment* model) const {
  TextCopy copy;
  fill(*this, model, copy);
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
  TextCopy copy;
  fill(*this, model, copy);
}

void NSMobileInfo::initWithHIXModel(const exceptionupload::MobileDetail* model) {
  initWithHIXModel(exceptionupload::MobileDetail(*model));
}

NSMobileInfo::NSMobileInfo(exceptionupload::MobileDetail&& model)
    : symbol(textOf(std::move(model.symbol))), other(textOf(std::move(model.other))) {}

void NSMobileInfo::initWithHIXModel(exceptionupload::MobileDetail&& model) {
  *this = NSMobileInfo(std::move(model));
}

void NSContactInfo::createHIXModel(exceptionupload::ContactInfo* model) const {
  TextCopy copy;
  fill(*this, model, copy);
}

void NSContactInfo::initWithHIXModel(const exceptionupload::ContactInfo* model) {
  initWithHIXModel(exceptionupload::ContactInfo(*model));
}

NSContactInfo::NSContactInfo(exceptionupload::ContactInfo&& model)
    : all(textOf(std::move(model.all))),
      tel(textOf(std::move(model.tel))),
      lumoua(textOf(std::move(model.lumoua))),
      email(textOf(std::move(model.email))),
      comment(textOf(std::move(model.comment))),
      other(textOf(std::move(model.other))) {}

void NSContactInfo::initWithHIXModel(exceptionupload::ContactInfo&& model) {
  *this = NSContactInfo(std::move(model));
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
  TextCopy copy;
  fill(*this, model, copy);
}

void NSAppInfo::initWithHIXModel(const exceptionupload::AppInfo* model) {
  initWithHIXModel(exceptionupload::AppInfo(*model));
}

void NSAppInfo::initWithHIXModel(exceptionupload::AppInfo&& model) {
  takeText(processName, model.processName);
  takeText(cpuArchVersion, model.cpuArchVersion);
  takeText(processUUID, model.processUUID);
  takeText(processBaseAddr, model.processBaseAddr);
}

void NSExpUpload::createHIXModel(exceptionupload::ExceptionUpload* model) const {
  TextCopy copy;
  fill(*this, model, copy);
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
  mobileInfo = std::make_shared<NSMobileInfo>(std::move(model.mobileInfo));
  runInfo = std::make_shared<NSRunInfo>();
  runInfo->initWithHIXModel(&model.runInfo);
  contactInfo = std::make_shared<NSContactInfo>(std::move(model.contactInfo));
  appInfoList = AppInfos();
  appInfoList->reserve(model.appInfoList.size());
  for (auto& s : model.appInfoList) {
    auto a = std::make_shared<NSAppInfo>();
    a->initWithHIXModel(std::move(s));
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
  TextLoan texts;
  fill(*this, &s, texts);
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
