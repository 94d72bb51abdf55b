// The engine's binary reader: big-endian integers, raw bytes and strings
// with a 16-bit length, from a file or from an installed asset provider.
// It never throws; a read past the end leaves its target unchanged.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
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
  // The slow part of read: the buffer holds less than asked.
  int readPastBuffer(char* buf, int n);
  // Up to n bytes from the file at its position; fewer only at its end.
  long readFile(char* buf, long n);

  bool m_swap;
  void* m_asset;
  int m_fd;
  // A package is read a field of a few bytes at a time: the fields come
  // out of a buffer of the file's bytes, one system call per buffer, and
  // reads as long as the buffer go straight to the file. m_bufStart is the
  // file offset of the buffer's first byte, m_bufAt the next byte to give
  // and m_bufLen the bytes it holds.
  std::unique_ptr<char[]> m_buf;
  long m_bufStart = 0;
  int m_bufAt = 0;
  int m_bufLen = 0;
};

}  // namespace zelframe
