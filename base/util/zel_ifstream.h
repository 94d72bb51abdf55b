// The engine's binary reader: big-endian integers, raw bytes and strings
// with a 16-bit length, from a file or from an installed asset provider.
// It never throws; a read past the end leaves its target unchanged.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

// Asset provider hooks; the asset path is used only while globalAassetMgr
// is non-null. None is installed on this platform except by tests.
extern void* globalAassetMgr;
extern void* (*zel_AAssetManager_open)(void* manager, const char* path, int mode);
extern void (*zel_AAsset_close)(void* asset);
extern int64_t (*zel_AAsset_seek)(void* asset, int64_t offset, int whence);
extern int (*zel_AAsset_read)(void* asset, void* buffer, size_t count);
extern int64_t (*zel_AAsset_getLength)(void* asset);
extern int64_t (*zel_AAsset_getRemainingLength)(void* asset);

namespace zelframe {

class zel_ifstream {
 public:
  explicit zel_ifstream(const char* path);
  virtual ~zel_ifstream();

  zel_ifstream(const zel_ifstream&) = delete;
  zel_ifstream& operator=(const zel_ifstream&) = delete;

  // 1 when something was open, else 0.
  int close();
  // Bytes read; 0 when nothing is open.
  int read(char* buf, int n);
  // whence as stdio (0 set, 1 current, 2 end).
  int seek(long offset, int whence);
  long tell();
  // Always false: callers know their lengths.
  bool eof() const { return false; }
  bool fail() const;

  zel_ifstream& operator>>(int& v);
  zel_ifstream& operator>>(short& v);
  zel_ifstream& operator>>(unsigned char& v);
  zel_ifstream& operator>>(signed char& v);
  // 16-bit big-endian length, then that many raw bytes (GBK, unconverted).
  zel_ifstream& operator>>(std::string& v);

  // File streams currently open (diagnostic).
  static std::atomic<int> fileCounter;

 private:
  // true only when all n bytes arrived.
  bool readFull(void* buf, int n);

  bool m_swap;
  void* m_asset;
  FILE* m_file;
};

}  // namespace zelframe
