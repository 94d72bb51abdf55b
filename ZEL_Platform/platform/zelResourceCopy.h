// First-run resource copy: when the recorded resource version is not this
// build's, the shipped script, table and activity folders replace the
// writable copies, on a worker thread; the outcome comes back on the main
// thread as the four bytes "Copy", "Noth" (nothing needed) or "Fail".
#pragma once
#include <string>

#include "ZEL_Platform/platform/zelTask.h"

// Receives (request type, text, 4).
typedef void (*zelGeneralPlatformRequestFunc)(int type, const char* data, int length);

// Type 1 starts the copy check; any other type does nothing and returns the type.
int zelGeneralPlatformRequest(int type, const char* data, int length, zelGeneralPlatformRequestFunc function);

class ZELGeneralPlatformRequestResponser : public zelframe::AsyncLoader {
 public:
  static const int kGameVersion = 917;

  void startResCopy(int type, const char* data, int length, zelGeneralPlatformRequestFunc function);
  // The recorded version; -1 when the record is missing, unreadable or empty.
  int loadGameVersion();
  // Writes the record atomically; false when it could not be written.
  bool saveGameVersion(int version);
  // Replaces the writable resource folder by the shipped folders; false,
  // with the old folder untouched, when any step failed.
  bool runResCopy();

  void asyncLoading(void* data) override;
  void asyncLoadedNotify(void* data) override;

  bool isCopying() const { return copying_; }

  // The folders involved (the writable and the shipped resource roots).
  static std::string versionRecordPath();
  static std::string copySource();
  static std::string copyTarget();

 private:
  int requestType_ = 0;
  zelGeneralPlatformRequestFunc function_ = nullptr;
  bool copying_ = false;  // main thread only
  int copyType_ = 0;      // fixed while a copy runs; the worker reads it
  bool copyOk_ = false;   // written by the worker before its notify is queued
};

extern ZELGeneralPlatformRequestResponser globalResponser;
