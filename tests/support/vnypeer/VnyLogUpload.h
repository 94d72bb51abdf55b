// The report server's reading of the client's log upload (command 50): its
// body is the uploaded lines as one text at tag 0.
#pragma once
#include <string>

namespace zeltest {

const int kVnyLogUploadCmd = 50;

// The lines of a log upload's opened body; throws when the body is no such
// text.
std::string readVnyLogUpload(const std::string& body);

}  // namespace zeltest
