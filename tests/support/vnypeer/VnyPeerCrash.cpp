#include "support/vnypeer/VnyPeerCrash.h"

#include <exception>

namespace zeltest {

namespace {

template <class T>
std::optional<T> readBody(const VnyPeerUpload& upload, int cmd, std::string* error) {
  if (!upload.opened || upload.cmd != cmd) return std::nullopt;
  T model;
  analyticsoyb::VnyReader is;
  is.setBuffer(upload.body.data(), upload.body.size());
  try {
    model.readFrom(is);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  return model;
}

}  // namespace

std::optional<exceptionupload::ExceptionUploadPackage> vnyCrashRecords(const VnyPeerUpload& upload) {
  return readBody<exceptionupload::ExceptionUploadPackage>(upload, kVnyCrashUploadCmd, nullptr);
}

std::optional<userinfo::UserInfoPackage> vnySummaries(const VnyPeerUpload& upload) {
  return readBody<userinfo::UserInfoPackage>(upload, kVnySummaryUploadCmd, nullptr);
}

std::optional<exceptionupload::AssertPackage> vnyAsserts(const VnyPeerUpload& upload) {
  return readBody<exceptionupload::AssertPackage>(upload, kVnyAssertUploadCmd, nullptr);
}

bool checkVnyCrashBody(const VnyPeerUpload& upload, std::string* reason) {
  if (!upload.opened) return true;
  std::string error;
  bool ok = true;
  switch (upload.cmd) {
    case kVnyCrashUploadCmd:
      ok = readBody<exceptionupload::ExceptionUploadPackage>(upload, upload.cmd, &error).has_value();
      break;
    case kVnySummaryUploadCmd:
      ok = readBody<userinfo::UserInfoPackage>(upload, upload.cmd, &error).has_value();
      break;
    case kVnyAssertUploadCmd:
      ok = readBody<exceptionupload::AssertPackage>(upload, upload.cmd, &error).has_value();
      break;
    default: break;
  }
  if (!ok && reason) *reason = "body of command " + std::to_string(upload.cmd) + ": " + error;
  return ok;
}

}  // namespace zeltest
