// The loaded images: path, short name, load address, the extent of their
// code, their ELF build id and architecture. The list is filled outside the
// signal handler (the loader's walk takes its lock), once per process, into
// storage of fixed size, so the handler only reads it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vny {

struct MachImageInfo {
  static const size_t kPathSize = 512;
  static const size_t kBuildIdSize = 32;
  char path[kPathSize];
  const char* shortName;  // inside path
  uint64_t loadAddress;   // the ELF header in memory
  uint64_t textSize;      // from the header to the end of the last code segment
  uint8_t uuid[kBuildIdSize];
  size_t uuidLength;
  char arch[16];
};

class AnaCrashImages {
 public:
  static const size_t kMaxImages = 512;

  // Fills the list unless done already.
  static void CollectImages();
  static bool imageCollected();
  static size_t count();
  static const MachImageInfo& image(size_t index);
  // The image holding the address (both ends included); the last one in the
  // list when several do. -1 for none.
  static int find(uint64_t address);
  // The executable's path (/proc/self/exe), read when the list is filled.
  static const char* executablePath();
  // Tests: forget the list.
  static void resetForTesting();
};

// Two lowercase hexadecimal digits per byte, high half first, and a zero.
void vny_encode16(const void* data, unsigned long length, char* text);

// Fills the list once; true.
bool init_vny_binary_images();

// "symbol + distance" (or the symbol alone at distance 0) of the address
// through the loader, at most size - 1 characters; nothing written when no
// symbol is found. The loader takes its lock for the lookup, so a crash
// inside the loader would hang the crash report: see the switch below.
void ana_symbolicate(unsigned long address, char* text, size_t size = 100);

// Whether the crash report names each frame's symbol through the loader
// (ana_symbolicate) instead of its image offset; off unless the host turns
// it on through the crash reporter, for the reason above.
void anaSetSymbolicateInProcess(bool on);
bool anaSymbolicateInProcess();

// The facts of every image whose short name is listed; nothing for an empty
// list or when none matches.
struct AnaImageFacts {
  std::string processName, processUUID, processBaseAddr, cpuArchVersion;
};
std::optional<std::vector<AnaImageFacts>> getImagesByAllModuleNames(
    const std::vector<std::string>& shortNames);

}  // namespace vny
