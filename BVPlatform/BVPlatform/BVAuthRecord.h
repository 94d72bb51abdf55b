// Moves a login between the record and the login table of the current
// platform (the newest row is the current login), checks an SDK operation
// against the permission table, and marks the expired tokens of a loaded
// record.
#pragma once
#include <cstdint>

#include "BVPlatform/BVPlatform/BVPlatformDefine.h"

namespace belvo {

class BVAuthRecord {
 public:
  static int LoadLoginRecord(loginRet_& record);
  static int loadLumoLoginInfo(loginRet_& record);
  static int loadTAVVILoginInfo(loginRet_& record);
  static bool SaveLoginRecord(const loginRet_& record);
  static bool saveLumoLoginInfo(const loginRet_& record);
  static bool saveTAVVILoginInfo(const loginRet_& record);
  // Allowed only when the permission row says so; an empty table or a
  // missing column denies.
  static bool CheckPermission(const char* name);
  static void CheckExperied(loginRet_& record);
  // Removes every stored login (both tables).
  static bool EraseLoginRecords();
};

}  // namespace belvo
