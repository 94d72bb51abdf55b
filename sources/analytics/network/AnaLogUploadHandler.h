// The upload log's sender: each full buffer of the upload log goes to the
// report server as command 50, its lines as one text at tag 0 of the body.
// One upload at a time: a buffer that fills while one is on its way is
// dropped, so that the lines an upload logs itself (a failed exchange logs
// one) cannot keep uploads going without end. A slot whose upload never
// ended is given up after the request deadline.
#pragma once
#include <memory>
#include <string>

#include "sources/analytics/network/AnalyticsNetwokHandler.h"
#include "sources/common/model/AnaHixProtocols.h"

namespace vny {

const int kCmdLogUpload = 50;
extern const char* const kLogUploadHandlerKey;  // "AnaLogUploadHandler"

// The body of a log upload.
class AnaLogUploadBody : public AnaNSObjTransToWyzBufferProtocol {
 public:
  explicit AnaLogUploadBody(std::string text) : lines(std::move(text)) {}
  void setDataToBuffer(AnaWyzOutputStream* jout) override;
  std::string lines;
};

class AnaLogUploadHandler : public AnalyticsNetwokHandler {
 public:
  // Registers the handler on the handler queue and makes it the upload
  // log's sender.
  static void install();
  // Sends one buffer from a thread of its own; false when an upload is
  // still on its way (the buffer is dropped).
  static bool uploadLog(const std::string& lines);
  static bool isUploading();
  // Tests: no upload on its way.
  static void resetForTesting();

 protected:
  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;
};

}  // namespace vny
