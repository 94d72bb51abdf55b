// Resume records (".fg") left on disk by an earlier download. The record's
// own path is swapped for this run's scratch path, so that an input read
// once as a record of this download keeps reaching the fragment checks.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/http/HttpDownloadFile.h"
#include "fuzz/FuzzTemp.h"

using namespace zelframe;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static std::string const target = zelfuzz::scratchDir() + "download.bin";

  // The header reader on the raw bytes (it sizes strings by the file's
  // length, so it needs a real file).
  static std::string const rawPath = zelfuzz::scratchDir() + "raw.fg";
  if (!zelfuzz::writeFile(rawPath, data, size)) return 0;
  FILE* raw = std::fopen(rawPath.c_str(), "rb");
  if (!raw) return 0;
  HttpDownloadFileHeader saved;
  size_t headerSize = saved.readFromFile(raw);
  std::fclose(raw);
  if (headerSize == 0) return 0;
  if (headerSize != saved.diskSize() || headerSize > size) __builtin_trap();

  eChecksumType type = saved.checksumType == eChecksumCRC32 ? eChecksumCRC32 : eChecksumNone;
  std::string checksum(saved.checksum, sizeof saved.checksum);
  HttpDownloadFile file(target.c_str(), saved.url.c_str(), type, checksum);

  HttpDownloadFileHeader mine = saved;
  mine.path = target;
  FILE* fg = std::fopen(file.getFlagmentFilePath().c_str(), "wb");
  if (!fg) return 0;
  bool written = mine.writeToFile(fg) != 0;
  size_t rest = size - headerSize;
  if (rest) written = written && std::fwrite(data + headerSize, 1, rest, fg) == rest;
  if (std::fclose(fg) != 0 || !written) return 0;

  // A data file of the recorded length, when that is small.
  std::remove(file.getTempFilePath().c_str());
  if (saved.totalSize <= (1u << 16) && (saved.flagmentSize & 1)) {
    std::vector<uint8_t> zeros(saved.totalSize);
    zelfuzz::writeFile(file.getTempFilePath(), zeros.data(), zeros.size());
  }

  (void)file.loadFlagmentFile();
  unsigned count = file.getFlagmentCount();
  if (count != 0 && count != saved.flagmentCount) __builtin_trap();
  uint64_t sum = 0;
  for (unsigned i = 0; i < count; ++i) {
    HttpDownloadFlagment* f = file.getFlagmentByIndex(i);
    if (!f) __builtin_trap();
    if (f->downloaded > f->size) __builtin_trap();  // the load checks this
    sum += f->size;
    (void)file.hasFlagmentDownloadFinished(i);
  }
  if (count && sum != file.getFileSizeTotal()) __builtin_trap();
  if (file.getFileSizeDownloaded() > file.getFileSizeTotal()) __builtin_trap();
  (void)file.getFlagmentByIndex(count);
  (void)file.getFlagmentForDownload(0);
  (void)file.hasDownloadFinished();
  if (count && saved.totalSize <= (1u << 16)) {
    // One piece of data into the first fragment that still wants some.
    HttpDownloadFlagment* f = file.getFlagmentForDownload(0);
    if (f && f->size - f->downloaded <= 64 && f->index < count) {
      unsigned char piece[64] = {0};
      (void)file.appendBufferToTempFile(f->index, piece, f->size - f->downloaded);
    }
    (void)file.checksumTempFile();
  }
  std::remove(file.getTempFilePath().c_str());
  std::remove(file.getFlagmentFilePath().c_str());
  return 0;
}
