// The report server's reading of the crash capture's uploads: crash
// records (command 206), usage summaries (110) and asserts (208), with the
// client's own generated structures. The server answers them with its
// script (result 0 unless a test says otherwise).
#pragma once
#include <optional>
#include <string>

#include "sources/crashhandler/model/exceptionupload.h"
#include "sources/crashhandler/model/userinfo.h"
#include "support/vnypeer/VnyPeer.h"

namespace zeltest {

const int kVnyCrashUploadCmd = 206;
const int kVnySummaryUploadCmd = 110;
const int kVnyAssertUploadCmd = 208;

// Whether the upload's body reads as its command's structure (true for
// other commands); a body that does not read leaves its reason in `error`.
bool checkVnyCrashBody(const VnyPeerUpload& upload, std::string* error = nullptr);

std::optional<exceptionupload::ExceptionUploadPackage> vnyCrashRecords(const VnyPeerUpload& upload);
std::optional<userinfo::UserInfoPackage> vnySummaries(const VnyPeerUpload& upload);
std::optional<exceptionupload::AssertPackage> vnyAsserts(const VnyPeerUpload& upload);

}  // namespace zeltest
