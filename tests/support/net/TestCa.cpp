#include "TestCa.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace zeltest {

namespace {
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
}  // namespace

bool makeTestCa(const std::string& d, TestCa& out) {
  ::mkdir(d.c_str(), 0700);
  out.caFile = d + "/ca.pem";
  out.otherCaFile = d + "/other-ca.pem";
  out.serverCert = d + "/server.pem";
  out.serverKey = d + "/server.key";
  const std::string ext = d + "/ext.cnf";
  {
    std::ofstream f(ext);
    f << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n";
  }
  const std::string q = "openssl ";
  return run(q + "req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=zel-test-ca -keyout " + d +
             "/ca.key -out " + out.caFile) &&
         run(q + "req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=zel-other-ca -keyout " + d +
             "/other.key -out " + out.otherCaFile) &&
         run(q + "req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout " + out.serverKey + " -out " + d +
             "/server.csr") &&
         run(q + "x509 -req -days 2 -in " + d + "/server.csr -CA " + out.caFile + " -CAkey " + d +
             "/ca.key -CAcreateserial -extfile " + ext + " -out " + out.serverCert);
}

}  // namespace zeltest
