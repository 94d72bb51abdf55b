// The report server's reading of the crash capture's uploads: crash
// records (command 206), usage summaries (110) and asserts (208), with the
// client's own generated structures.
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
// other commands); a body that does not read leaves its reason in
// `upload.error`, and the server refuses it (result 1).
bool checkVnyCrashBody(VnyPeerUpload& upload);

std::optional<exceptionupload::ExceptionUploadPackage> vnyCrashRecords(const VnyPeerUpload& upload);
std::optional<userinfo::UserInfoPackage> vnySummaries(const VnyPeerUpload& upload);
std::optional<exceptionupload::AssertPackage> vnyAsserts(const VnyPeerUpload& upload);

}  // namespace zeltest
