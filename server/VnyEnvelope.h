// The report server's side of the VNY reporting client's envelope: it opens
// a request (length prefix, envelope fields, attribute map, request
// package), deciphers and inflates the body under the request key and reads
// the command's body where it knows its form; it writes an answer (a
// response package, its body compressed and enciphered under the reply key)
// in the same envelope. Read with the client's own structures.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace zeltest {

extern const char* const kVnyReportPath;  // "/analytics/upload"
const int kVnyLogUploadCmd = 50;

// One request as the server opened it.
struct VnyUpload {
  std::string path;
  size_t bodyBytes = 0;
  bool opened = false;
  std::string error;  // why it did not open
  // Envelope.
  int requestId = -1;
  std::string service, func, attribute;
  // Request package.
  int platformId = 0, cmd = 0, encryType = 0, zipType = 0;
  std::string productId, productVersion, sdkId, sdkVersion, hardwareOs, lumoua, appVerBuild, reserved,
      bundleId;
  std::string body;  // deciphered and inflated
  // A mixed body (cmd 200, 204, 207): its entries.
  std::map<int, std::string> mix;
  // A log upload (cmd 50): its lines.
  std::string logLines;
};

// The answer to one request.
struct VnyAnswer {
  int result = 0;
  int cmd = 0;       // of the reply (300, 304, 305, ...); 0 answers without a body
  std::string body;  // the reply body as written by the body's writer (Wyz bytes)
  std::string gateWayIp = "10.1.2.3";
  int64_t serverTime = 0;
  bool plainBody = false;  // the body goes as it is, marked -1 for both steps
};

// Opens a request envelope; false with `upload.error` when it fails.
bool openVnyUpload(const std::string& bytes, const std::string& requestKey, VnyUpload& upload);
// The reply bytes of `answer`, its body sealed under `replyKey`;
// `omitAlgorithms` writes the package without its cipher and compression
// fields, as the server's older form did.
std::string encodeVnyAnswer(const VnyAnswer& answer, const std::string& replyKey,
                            bool omitAlgorithms = false);
// A mixed body of those entries (command -> Wyz body).
std::string vnyMixBody(const std::map<int, std::string>& entries);
// The lines of a log upload's opened body (one text at tag 0); throws when
// the body is no such text.
std::string readVnyLogUpload(const std::string& body);

}  // namespace zeltest
