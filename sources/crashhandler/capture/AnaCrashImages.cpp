#include "sources/crashhandler/capture/AnaCrashImages.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/capture/AnaCrashText.h"

namespace vny {

namespace {

MachImageInfo g_images[AnaCrashImages::kMaxImages];
std::atomic<size_t> g_count{0};
std::atomic<bool> g_collected{false};
char g_exePath[MachImageInfo::kPathSize];

const char* archName(const ElfW(Ehdr) * header, char* buffer, size_t size) {
  switch (header->e_machine) {
    case EM_X86_64: return "x86_64";
    case EM_386: return "x86";
    case EM_AARCH64: return "arm64";
    case EM_ARM: return "arm";
    default: std::snprintf(buffer, size, "cpu_%d", header->e_machine); return buffer;
  }
}

// The GNU build id note among the image's notes; 0 bytes for none.
size_t buildId(const dl_phdr_info* info, uint8_t* out, size_t capacity) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
    const char* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      const ElfW(Nhdr)* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
      size_t nameSize = (note->n_namesz + 3) & ~size_t(3);
      size_t descSize = (note->n_descsz + 3) & ~size_t(3);
      const char* name = p + sizeof(ElfW(Nhdr));
      const char* desc = name + nameSize;
      if (desc + note->n_descsz > end) break;
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        size_t n = std::min<size_t>(note->n_descsz, capacity);
        std::memcpy(out, desc, n);
        return n;
      }
      p = desc + descSize;
    }
  }
  return 0;
}

int collectOne(dl_phdr_info* info, size_t, void*) {
  size_t index = g_count.load();
  if (index >= AnaCrashImages::kMaxImages) return 1;
  // The executable comes with no name; the loader's own entry with none
  // and no code of its own is the vdso's, named by the kernel.
  const char* name = info->dlpi_name;
  if (index == 0 && (!name || !*name)) name = g_exePath;
  if (!name || !*name) name = "[vdso]";

  uint64_t low = UINT64_MAX, codeEnd = 0;
  const ElfW(Ehdr)* header = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    uint64_t start = info->dlpi_addr + ph.p_vaddr;
    if (start < low) {
      low = start;
      if (ph.p_offset == 0) header = reinterpret_cast<const ElfW(Ehdr)*>(start);
    }
    if (ph.p_flags & PF_X) codeEnd = std::max<uint64_t>(codeEnd, start + ph.p_memsz);
  }
  MachImageInfo& image = g_images[index];
  std::memset(&image, 0, sizeof image);
  image.uuidLength = buildId(info, image.uuid, MachImageInfo::kBuildIdSize);
  if (!header || codeEnd == 0 || image.uuidLength == 0) {
    vnyLog("WARN: GetImageInfo failed with name %s", name);
    return 0;
  }
  vny_copy_text(image.path, sizeof image.path, name);
  const char* slash = std::strrchr(image.path, '/');
  image.shortName = slash ? slash + 1 : image.path;
  image.loadAddress = low;
  image.textSize = codeEnd - low;
  char buffer[16];
  vny_copy_text(image.arch, sizeof image.arch, archName(header, buffer, sizeof buffer));
  g_count.store(index + 1);
  return 0;
}

}  // namespace

void vny_encode16(const void* data, unsigned long length, char* text) {
  static const char kAlphabet[] = "0123456789abcdef";
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (unsigned long i = 0; i < length; ++i) {
    *text++ = kAlphabet[bytes[i] >> 4];
    *text++ = kAlphabet[bytes[i] & 0xf];
  }
  *text = '\0';
}

void AnaCrashImages::CollectImages() {
  if (g_collected.load()) return;
  ssize_t n = readlink("/proc/self/exe", g_exePath, sizeof g_exePath - 1);
  g_exePath[n > 0 ? n : 0] = '\0';
  g_count.store(0);
  dl_iterate_phdr(collectOne, nullptr);
  g_collected.store(true);
}

bool AnaCrashImages::imageCollected() { return g_collected.load(); }
size_t AnaCrashImages::count() { return g_count.load(); }
const MachImageInfo& AnaCrashImages::image(size_t index) { return g_images[index]; }
const char* AnaCrashImages::executablePath() { return g_exePath; }

int AnaCrashImages::find(uint64_t address) {
  int found = -1;
  size_t n = g_count.load();
  for (size_t i = 0; i < n; ++i) {
    const MachImageInfo& image = g_images[i];
    if (image.loadAddress <= address && address <= image.loadAddress + image.textSize)
      found = static_cast<int>(i);
  }
  return found;
}

void AnaCrashImages::resetForTesting() {
  g_collected.store(false);
  g_count.store(0);
}

bool init_vny_binary_images() {
  AnaCrashImages::CollectImages();
  return true;
}

void ana_symbolicate(unsigned long address, char* text, size_t size) {
  Dl_info info;
  if (size == 0 || dladdr(reinterpret_cast<void*>(address), &info) == 0 || !info.dli_sname) return;
  uintptr_t start = reinterpret_cast<uintptr_t>(info.dli_saddr);
  // No stdio: the crash report calls this from the signal handler.
  AnaCrashText t(text, size);
  t.text(info.dli_sname);
  if (start != 0) t.text(" + ").dec(static_cast<int>(address - start));
}

namespace {
std::atomic<bool> g_symbolicate{false};
}  // namespace

void anaSetSymbolicateInProcess(bool on) { g_symbolicate.store(on); }
bool anaSymbolicateInProcess() { return g_symbolicate.load(); }

std::optional<std::vector<AnaImageFacts>> getImagesByAllModuleNames(
    const std::vector<std::string>& shortNames) {
  if (shortNames.empty() || AnaCrashImages::count() == 0) return std::nullopt;
  std::vector<AnaImageFacts> out;
  for (size_t i = 0; i < AnaCrashImages::count(); ++i) {
    const MachImageInfo& image = AnaCrashImages::image(i);
    if (std::find(shortNames.begin(), shortNames.end(), image.shortName) == shortNames.end()) continue;
    char uuid[2 * MachImageInfo::kBuildIdSize + 1];
    vny_encode16(image.uuid, image.uuidLength, uuid);
    char addr[24];
    std::snprintf(addr, sizeof addr, "%#10llx", static_cast<unsigned long long>(image.loadAddress));
    out.push_back({image.shortName, uuid, addr, image.arch});
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace vny
