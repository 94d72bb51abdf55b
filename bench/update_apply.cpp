// Applying a 32 MiB resource package fetched from a local nginx: the
// download manager with its CRC-32 check, then the install (SHA-256 of the
// archive against the signed digest, unpacking into the staging tree, the
// swap), against curl, sha256sum and unzip doing the same in the same run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"
#include "base/util/SignedText.h"
#include "base/system/zelFileSystem.h"
#include "bench_report.h"
#include "client/Scene/Logo/upgrade/ResPackageInstaller.h"
#include "curl_reference.h"
#include "support/net/DownloadRecorder.h"
#include "support/net/NetTestUtil.h"
#include "support/net/NginxServer.h"
#include "support/zip/ZipWriter.h"

namespace {

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The tool with its output dropped: only the figure lines go to stdout.
bool runTool(std::vector<const char*> argv) {
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &quiet, nullptr, const_cast<char* const*>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
  if (!zelbench::wanted("update-apply")) return 0;
  const size_t kEntries = 64, kEntryBytes = 512u << 10;  // 32 MiB in all
  zeltest::TempDir dir;
  zeltest::ZipWriter w;
  for (size_t i = 0; i < kEntries; ++i) {
    std::vector<uint8_t> b = zeltest::patternBytes(kEntryBytes, uint32_t(i + 1));
    w.add("res/pack/part" + std::to_string(i) + ".bin", std::string(b.begin(), b.end()), i % 2 == 0);
  }
  const std::string package = w.bytes();
  zeltest::NginxServer nginx(dir.path());
  if (!nginx.start()) {
    std::fprintf(stderr, "nginx did not start: %s\n", nginx.errorText().c_str());
    return 1;
  }
  if (!nginx.put("pkg.zip", std::vector<uint8_t>(package.begin(), package.end()))) return 1;
  const std::string url = nginx.url("/pkg.zip");
  const std::string sha = zelframe::SignedText::sha256Hex(package.data(), package.size());
  char crc[16];
  std::snprintf(
      crc, sizeof crc, "%08lX",
      crc32(0L, reinterpret_cast<const Bytef*>(package.data()), uInt(package.size())) & 0xFFFFFFFFul);

  // The install's one flush (its swap mark) would also wait for whatever
  // is still dirty on the disk: the nginx copy and the reference's files
  // are written out before each side's clock starts.
  auto settle = [&] {
    int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::syncfs(fd);
      ::close(fd);
    }
  };
  settle();
  // The reference: curl, sha256sum and unzip one after another.
  const std::string refZip = dir.file("ref.zip"), refDir = dir.file("ref");
  auto r0 = std::chrono::steady_clock::now();
  if (!zelbench::runCurl(url, refZip) || !runTool({"sha256sum", refZip.c_str()}) ||
      !runTool({"unzip", "-q", "-o", refZip.c_str(), "-d", refDir.c_str()})) {
    std::fprintf(stderr, "the reference tools failed\n");
    return 1;
  }
  double reference = seconds(std::chrono::steady_clock::now() - r0);

  const std::string root = dir.file("flash");
  zelCreateDirectory(zelframe::ResPackageInstaller::downloadFolder(root).c_str());
  const std::string zip = zelframe::ResPackageInstaller::downloadFolder(root) + "/" + crc + ".zip";
  zeltest::DownloadRecorder rec;
  settle();
  auto t0 = std::chrono::steady_clock::now();
  unsigned size = unsigned(package.size());
  auto* task = zelframe::CHttpDownloadManager::getInstance()->startDownload(
      url.c_str(), zip.c_str(), &rec, 1048576, 2, 1 + size / 524288, size, zelframe::eChecksumCRC32, crc,
      true);
  if (!task || !zeltest::waitFor([&] { return rec.ended(); }, 600000) || !rec.finished()) {
    std::fprintf(stderr, "download failed: %d\n", rec.firstError());
    return 1;
  }
  std::string why;
  if (zelframe::ResPackageInstaller::install(root, zip, sha, true, why) !=
      zelframe::ResPackageInstaller::kInstalled) {
    std::fprintf(stderr, "install failed: %s\n", why.c_str());
    return 1;
  }
  double ours = seconds(std::chrono::steady_clock::now() - t0);
  zelbench::report("update-apply", ours, "s", ours / reference, "curl+sha256sum+unzip (time)");
  return 0;
}
