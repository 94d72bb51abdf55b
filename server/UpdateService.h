// The resource update of the local server: the configuration text naming
// the packages of the file server with their CRC, size and SHA-256 and the
// stamp, signed with a development key, and the faults a run or a test can
// ask for (a bad CRC, signature or digest, no signature, a body cut off by
// a close or a stall).
#pragma once
#include <string>

namespace zeltest {

struct DirectoryOptions;
class FileServer;

struct UpdateOptions {
  // An Ed25519 private key (PEM); without one the configuration goes unsigned.
  std::string signingKeyFile;
  // Whether the text offers the incremental package besides the full one.
  bool incremental = true;
  // The faults of the package the client takes first (the incremental one
  // when offered): its CRC, its digest, the signature of the text, no
  // signature; or its body cut in the middle once, by a close or a stall.
  enum class Fault { None, BadCrc, BadHash, BadSignature, Unsigned, CloseMidBody, Stall };
  Fault fault = Fault::None;
};

// "none", "bad-crc", "bad-hash", "bad-sig", "unsigned", "close", "stall".
bool parseUpdateFault(const std::string& name, UpdateOptions::Fault& out);

// The configuration INI for a client holding `installedVersion`: the main
// section with the versions, the stamp and the full package, and one
// incremental section "<installed>_<max>" unless only the full package is
// offered.
std::string resourceConfigText(const DirectoryOptions& o, int installedVersion);
// The text as the directory sends it: signed, with the faults asked for.
std::string servedResourceConfig(const DirectoryOptions& o, int installedVersion);
// The file server's part of the faults.
void applyUpdateFaults(FileServer& files, const DirectoryOptions& o);

}  // namespace zeltest
