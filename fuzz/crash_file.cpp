// The crash file a crashed run left for the next start: a record or
// nothing, never more entries than the bytes could hold.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sources/crashhandler/capture/AnaCrashFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::optional<vny::CrashReportData> d = vny::AnaCrashFile::parse(bytes);
  if (!d) return 0;
  if (bytes.rfind("VNYCRASH 1\n", 0) != 0) std::abort();
  // Every entry is a field of its own, of at least "k 0\n\n".
  size_t entries = d->crashBinInfos.size() + d->crashStackShortNames.size() + d->allStackShortNames.size() +
                   (d->exp ? d->exp->callStackReturnAddresses.size() : 0);
  if (entries * 5 > size) std::abort();
  // The same bytes give the same record.
  std::optional<vny::CrashReportData> again = vny::AnaCrashFile::parse(bytes);
  if (!again || !(again->crashBinInfos == d->crashBinInfos) || !(again->exp == d->exp) ||
      again->time != d->time)
    std::abort();
  return 0;
}
