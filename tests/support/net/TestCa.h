// A certificate authority made at test time with the openssl command, for
// TLS peers on loopback.
#pragma once
#include <string>

namespace zeltest {

struct TestCa {
  std::string caFile;       // the CA's certificate (PEM)
  std::string otherCaFile;  // a second CA that signed nothing here
  std::string serverCert;   // for 127.0.0.1 and localhost, signed by the CA
  std::string serverKey;
};

// Makes the files in `dir` (created 0700 when missing); false when openssl failed.
bool makeTestCa(const std::string& dir, TestCa& out);

}  // namespace zeltest
