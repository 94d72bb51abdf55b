#include "server/UpdateService.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/util/SignedText.h"
#include "server/Directory.h"
#include "server/FileServer.h"

namespace zeltest {

namespace {

namespace st = zelframe::SignedText;

struct PackageFacts {
  std::string crc = "00000000";
  int size = 0;
  std::string sha256;
};

PackageFacts factsOf(const std::string& path) {
  PackageFacts f;
  if (path.empty()) return f;
  std::ifstream in(path, std::ios::binary);
  if (!in) return f;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, bytes.data(), uInt(bytes.size()));
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", crc & 0xFFFFFFFFul);
  f.crc = text;
  f.size = int(bytes.size());
  f.sha256 = st::sha256Hex(bytes.data(), bytes.size());
  return f;
}

std::string fileName(const std::string& path, const char* fallback) {
  if (path.empty()) return fallback;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Another value of the same form: the last digit moved on by one.
std::string otherDigits(std::string text) {
  if (text.empty()) return "0";
  char& c = text.back();
  c = c == '9' ? 'A' : c == 'F' ? '0' : c == 'f' ? '0' : char(c + 1);
  return text;
}

std::string firstPackageFile(const DirectoryOptions& o) {
  return fileName(o.update.incremental ? o.incPackageFile : o.fullPackageFile,
                  o.update.incremental ? "inc.zip" : "full.zip");
}

}  // namespace

bool parseUpdateFault(const std::string& name, UpdateOptions::Fault& out) {
  using F = UpdateOptions::Fault;
  const struct {
    const char* name;
    F fault;
  } names[] = {{"none", F::None},         {"bad-crc", F::BadCrc},
               {"bad-hash", F::BadHash},  {"bad-sig", F::BadSignature},
               {"unsigned", F::Unsigned}, {"close", F::CloseMidBody},
               {"stall", F::Stall}};
  for (const auto& n : names) {
    if (name == n.name) {
      out = n.fault;
      return true;
    }
  }
  return false;
}

std::string resourceConfigText(const DirectoryOptions& o, int installedVersion) {
  using F = UpdateOptions::Fault;
  PackageFacts full = factsOf(o.fullPackageFile), inc = factsOf(o.incPackageFile);
  PackageFacts& first = o.update.incremental ? inc : full;
  if (o.update.fault == F::BadCrc) first.crc = otherDigits(first.crc);
  if (o.update.fault == F::BadHash) first.sha256 = otherDigits(first.sha256);
  std::string t;
  t += "; resource packages of the local server\n";
  t += "[Main]\n";
  t += "ResPkgMinVer = " + std::to_string(installedVersion) + "\n";
  t += "ResPkgMaxVer = " + std::to_string(o.resMaxVersion) + "\n";
  t += "ResPkgStamp = " + std::to_string(o.configStamp) + "\n";
  t += "FullResPkgUrl = " + o.packageBaseUrl + fileName(o.fullPackageFile, "full.zip") + "\n";
  t += "FullResPkgCRC = " + full.crc + "\n";
  t += "FullResPkgSize = " + std::to_string(full.size) + "\n";
  t += "FullResPkgSHA256 = " + full.sha256 + "\n";
  if (!o.update.incremental) return t;
  t += "[" + std::to_string(installedVersion) + "_" + std::to_string(o.resMaxVersion) + "]\n";
  t += "IncResPkgUrl = " + o.packageBaseUrl + fileName(o.incPackageFile, "inc.zip") + "\n";
  t += "IncResPkgCRC = " + inc.crc + "\n";
  t += "IncResPkgSize = " + std::to_string(inc.size) + "\n";
  t += "IncResPkgSHA256 = " + inc.sha256 + "\n";
  return t;
}

std::string servedResourceConfig(const DirectoryOptions& o, int installedVersion) {
  using F = UpdateOptions::Fault;
  std::string text = resourceConfigText(o, installedVersion);
  if (o.update.fault == F::Unsigned) return text;
  std::ifstream in(o.update.signingKeyFile, std::ios::binary);
  std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  st::Bytes key;
  if (o.update.signingKeyFile.empty() || !st::readPrivateKeyPem(pem, key)) {
    std::fprintf(stderr, "zel_localserver: no signing key (%s): the configuration goes unsigned\n",
                 o.update.signingKeyFile.empty() ? "none given" : o.update.signingKeyFile.c_str());
    return text;
  }
  std::string signedText = st::sign(text, key);
  if (o.update.fault == F::BadSignature) {
    // Tampered after signing: the version it reaches raised by one.
    const std::string from = "ResPkgMaxVer = " + std::to_string(o.resMaxVersion) + "\n";
    size_t at = signedText.find(from);
    if (at != std::string::npos)
      signedText.replace(at, from.size(), "ResPkgMaxVer = " + std::to_string(o.resMaxVersion + 1) + "\n");
  }
  return signedText;
}

void applyUpdateFaults(FileServer& files, const DirectoryOptions& o) {
  using F = UpdateOptions::Fault;
  if (o.update.fault == F::CloseMidBody)
    files.setBodyFault("/" + firstPackageFile(o), FileServer::BodyFault::Close);
  if (o.update.fault == F::Stall) files.setBodyFault("/" + firstPackageFile(o), FileServer::BodyFault::Stall);
}

}  // namespace zeltest
