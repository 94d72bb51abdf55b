// The signing tool of the resource updates.
//   updsign keygen PRIVATE.pem PUBLIC.pem      a new Ed25519 key pair (0600 private)
//   updsign sign PRIVATE.pem IN [OUT]          IN with its signature line (to OUT or stdout)
//   updsign verify PUBLIC.pem IN               exit 0 when a signature line of that key ends IN
//   updsign sha256 FILE                        the digest a configuration names
//   updsign pack OUT.zip ROOT [--only PATH]... [--remove WORD]...
//       a package of ROOT's "res" tree (or only the PATHs, relative to ROOT),
//       with a removal list "remove.txt" of the WORDs when any is given
#include <dirent.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/util/SignedText.h"

using zelframe::SignedText::Bytes;
namespace st = zelframe::SignedText;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: updsign keygen PRIVATE.pem PUBLIC.pem\n"
               "       updsign sign PRIVATE.pem IN [OUT]\n"
               "       updsign verify PUBLIC.pem IN\n"
               "       updsign sha256 FILE\n"
               "       updsign pack OUT.zip ROOT [--only PATH]... [--remove WORD]...\n");
  return 2;
}

bool readText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool writeText(const std::string& path, const std::string& text, mode_t mode) {
  std::string tmp = path + ".new";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  ::chmod(tmp.c_str(), mode);
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

void listFiles(const std::string& root, const std::string& rel, std::vector<std::string>& out) {
  DIR* d = ::opendir((root + "/" + rel).c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());  // the same package from the same tree
  for (const std::string& n : names) {
    std::string r = rel + "/" + n;
    struct stat s;
    if (::lstat((root + "/" + r).c_str(), &s) != 0) continue;
    if (S_ISDIR(s.st_mode)) {
      listFiles(root, r, out);
    } else if (S_ISREG(s.st_mode)) {
      out.push_back(r);
    }
  }
}

bool addEntry(zipFile z, const std::string& name, const std::string& bytes) {
  zip_fileinfo info = {};
  if (zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION) != ZIP_OK)
    return false;
  bool ok = bytes.empty() || zipWriteInFileInZip(z, bytes.data(), unsigned(bytes.size())) == ZIP_OK;
  return zipCloseFileInZip(z) == ZIP_OK && ok;
}

int pack(int argc, char** argv) {
  if (argc < 4) return usage();
  const std::string out = argv[2], root = argv[3];
  std::vector<std::string> files, removals;
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    if (a == "--only") {
      files.push_back(argv[++i]);
    } else if (a == "--remove") {
      removals.push_back(argv[++i]);
    } else {
      return usage();
    }
  }
  if (files.empty()) listFiles(root, "res", files);
  std::string tmp = out + ".new";
  zipFile z = zipOpen(tmp.c_str(), APPEND_STATUS_CREATE);
  if (!z) return 1;
  bool ok = true;
  for (const std::string& f : files) {
    std::string bytes;
    if (!readText(root + "/" + f, bytes)) {
      std::fprintf(stderr, "updsign: %s/%s cannot be read\n", root.c_str(), f.c_str());
      ok = false;
      break;
    }
    ok = addEntry(z, f, bytes);
    if (!ok) break;
  }
  if (ok && !removals.empty()) {
    std::string list;
    for (const std::string& w : removals) list += w + "\n";
    ok = addEntry(z, "remove.txt", list);
  }
  ok = zipClose(z, nullptr) == ZIP_OK && ok;
  if (!ok || std::rename(tmp.c_str(), out.c_str()) != 0) {
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string cmd = argv[1];
  if (cmd == "keygen" && argc == 4) {
    Bytes priv, pub;
    if (!st::generateKeyPair(priv, pub)) return 1;
    if (!writeText(argv[2], st::privateKeyPem(priv), 0600) ||
        !writeText(argv[3], st::publicKeyPem(pub), 0644))
      return 1;
    return 0;
  }
  if (cmd == "sign" && (argc == 4 || argc == 5)) {
    std::string pem, text;
    Bytes priv;
    if (!readText(argv[2], pem) || !st::readPrivateKeyPem(pem, priv) || !readText(argv[3], text)) return 1;
    std::string signedText = st::sign(text, priv);
    if (signedText.empty()) return 1;
    if (argc == 5) return writeText(argv[4], signedText, 0644) ? 0 : 1;
    std::cout << signedText;
    return std::cout ? 0 : 1;
  }
  if (cmd == "verify" && argc == 4) {
    std::string pem, text, body;
    Bytes pub;
    if (!readText(argv[2], pem) || !st::readPublicKeyPem(pem, pub) || !readText(argv[3], text)) return 1;
    return st::verify(text, {pub}, body) ? 0 : 1;
  }
  if (cmd == "sha256" && argc == 3) {
    std::string d = st::sha256OfFile(argv[2]);
    if (d.empty()) return 1;
    std::printf("%s\n", d.c_str());
    return 0;
  }
  if (cmd == "pack") return pack(argc, argv);
  return usage();
}
