// A made receiver of a message send, laid out as the 32-bit Objective-C
// runtime lays out an object, its class and the class's name, and a
// selector, at a fixed address below 4 GB so that the 32-bit words reach
// them on any machine: page A holds them, page B behind it cannot be read.
#pragma once
#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace vnytest {

const uint64_t kObjPageA = 0x41424000;
const uint64_t kObjPageB = 0x41425000;  // no access
const uint64_t kObject = kObjPageA + 0x100;
const uint64_t kClass = 0x41424344;  // its bytes read "DCBA"
const uint64_t kClassData = kObjPageA + 0x400;
const uint64_t kClassReadOnly = kObjPageA + 0x500;
const uint64_t kClassName = kObjPageA + 0x600;
const uint64_t kSelector = kObjPageA + 0x700;

inline void putWord(uint64_t at, uint32_t value) { std::memcpy(reinterpret_cast<void*>(at), &value, 4); }
inline void putBytes(uint64_t at, const char* text) {
  std::memcpy(reinterpret_cast<void*>(at), text, std::strlen(text) + 1);
}

// The receiver's 64 bytes read "DCBAfake receiver", its class's name
// "VNYFakeObject", the selector "lengthOfBytes:".
inline void writeFakeObject() {
  std::memset(reinterpret_cast<void*>(kObjPageA), 0, 4096);
  putWord(kObject, uint32_t(kClass));
  putBytes(kObject + 4, "fake receiver");
  putWord(kClass + 16, uint32_t(kClassData));
  putWord(kClassData + 8, uint32_t(kClassReadOnly));
  putWord(kClassReadOnly + 16, uint32_t(kClassName));
  putBytes(kClassName, "VNYFakeObject");
  putBytes(kSelector, "lengthOfBytes:");
}

// Maps the two pages and writes the object; false when they are taken.
inline bool mapFakeObject() {
  void* at = mmap(reinterpret_cast<void*>(kObjPageA), 2 * 4096, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (at == MAP_FAILED) return false;
  if (at != reinterpret_cast<void*>(kObjPageA) ||
      mprotect(reinterpret_cast<void*>(kObjPageB), 4096, PROT_NONE) != 0) {
    munmap(at, 2 * 4096);
    return false;
  }
  writeFakeObject();
  return true;
}

inline void unmapFakeObject() { munmap(reinterpret_cast<void*>(kObjPageA), 2 * 4096); }

}  // namespace vnytest
