#include "BVPlatform/BVPlatform/BVAuthRecord.h"

#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"
#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"
#include "BVPlatform/common/BVCommonMethods.h"
#include "base/util/zelLog.h"
#include "compat/foundation/Description.h"
#include "compat/foundation/NSUserDefaults.h"

namespace belvo {

namespace {

// The columns of one login table.
struct LoginColumns {
  const char* secondPrefix;  // "payToken" or "refreshToken"
  int accessType;
  int secondType;
  bool hasUserId;
};

const LoginColumns kLumoColumns{"payToken", eToken_Lumo_Access, eToken_Lumo_Pay, true};
const LoginColumns kTavviColumns{"refreshToken", eToken_Tavvi_Access, eToken_Tavvi_Refresh, false};

std::string text(const fnd::Dictionary& row, const char* key) {
  return kf::stringValueForKey(row, key, std::nullopt, 2).value_or("");
}

TokenRet tokenOf(const fnd::Dictionary& row, const std::string& prefix) {
  TokenRet t;
  t.type = kf::intValueForKey(row, prefix + "Type", 0);
  t.value = text(row, (prefix + "Value").c_str());
  t.expiration = static_cast<int32_t>(kf::longLongValueForKey(row, prefix + "Expiration", 0));
  return t;
}

int loadFrom(BelvoDBHelper* table, const LoginColumns& c, loginRet_& record, const char* logTitle) {
  fnd::Dictionary order{{fnd::Value("by"), fnd::Value("updateTime")},
                        {fnd::Value("type"), fnd::Value("desc")}};
  fnd::Array rows = table->query(nullptr, nullptr, &order);
  if (rows.empty() || !rows[0].isDictionary()) return record.platform;
  const fnd::Dictionary& row = rows[0].dict();
  BVCommonMethods::belvoLogWith(logTitle, rows[0]);
  record.open_id = text(row, "openId");
  record.flag = kf::intValueForKey(row, "flag", 0);
  record.platform = kf::intValueForKey(row, "platform", 0);
  record.user_id = c.hasUserId ? text(row, "user_id") : std::string();
  record.pf = text(row, "pf");
  record.pf_key = text(row, "pfKey");
  record.token.push_back(tokenOf(row, "accessToken"));
  record.token.push_back(tokenOf(row, c.secondPrefix));
  return record.platform;
}

bool saveTo(BelvoDBHelper* table, const LoginColumns& c, const loginRet_& record, const char* logTitle) {
  int accessType = -1, secondType = -1;
  int32_t accessExpiration = -1, secondExpiration = -1;
  std::optional<std::string> accessValue, secondValue;
  for (const TokenRet& t : record.token) {
    if (t.type == c.accessType) {
      accessType = t.type;
      accessValue = t.value;
      accessExpiration = static_cast<int32_t>(t.expiration);
    } else if (t.type == c.secondType) {
      secondType = t.type;
      secondValue = t.value;
      secondExpiration = static_cast<int32_t>(t.expiration);
    }
  }
  const std::string second = c.secondPrefix;
  fnd::Dictionary row;
  auto put = [&row](const std::string& key, const fnd::Value& v) { row.setObject(v, fnd::Value(key)); };
  put("openId", fnd::Value(record.open_id));
  if (c.hasUserId) put("user_id", fnd::Value(record.user_id));
  put("pf", fnd::Value(record.pf));
  put("pfKey", fnd::Value(record.pf_key));
  put("flag", fnd::Value(record.flag));
  put("platform", fnd::Value(record.platform));
  put("accessTokenType", fnd::Value(accessType));
  if (accessValue) put("accessTokenValue", fnd::Value(*accessValue));
  put("accessTokenExpiration", fnd::Value(accessExpiration));
  put(second + "Type", fnd::Value(secondType));
  if (secondValue) put(second + "Value", fnd::Value(*secondValue));
  put(second + "Expiration", fnd::Value(secondExpiration));
  put("updateTime", fnd::Value(static_cast<int32_t>(nowSeconds())));
  BVCommonMethods::belvoLogWith(logTitle, fnd::Value(row));
  return table->insert(row);
}

}  // namespace

int BVAuthRecord::LoadLoginRecord(loginRet_& record) {
  int current = BVPlatform::GetInstance()->currentPlatform;
  BVCommonMethods::belvoLogWith("m_currentPlatformType =", std::to_string(current));
  if (current == ePlatform_Tavvi) return loadTAVVILoginInfo(record);
  if (current == ePlatform_Lumo) return loadLumoLoginInfo(record);
  return ePlatform_None;
}

int BVAuthRecord::loadLumoLoginInfo(loginRet_& record) {
  return loadFrom(LumoDBHelper::shareInstance(), kLumoColumns, record, "Lumo query dict ==");
}

int BVAuthRecord::loadTAVVILoginInfo(loginRet_& record) {
  return loadFrom(TAVVIDBHelper::shareInstance(), kTavviColumns, record, "TAVVI query dict ==");
}

bool BVAuthRecord::SaveLoginRecord(const loginRet_& record) {
  int current = BVPlatform::GetInstance()->currentPlatform;
  if (current == ePlatform_Tavvi) return saveTAVVILoginInfo(record);
  if (current == ePlatform_Lumo) return saveLumoLoginInfo(record);
  return false;
}

bool BVAuthRecord::saveLumoLoginInfo(const loginRet_& record) {
  return saveTo(LumoDBHelper::shareInstance(), kLumoColumns, record,
                "!!!!!!!!!!!!!!!!!!!!!!!insert Lumologin == ");
}

bool BVAuthRecord::saveTAVVILoginInfo(const loginRet_& record) {
  return saveTo(TAVVIDBHelper::shareInstance(), kTavviColumns, record,
                "!!!!!!!!!!!!!!!!!!!!!!!insert tavvilogin");
}

bool BVAuthRecord::CheckPermission(const char* name) {
  if (!name || !*name) return false;
  bool denyAll = fnd::NSUserDefaults::standardUserDefaults()->boolForKey("allPermissionDeny");
  fnd::Array rows = PermissionDBHeper::shareInstance()->query(nullptr, nullptr, nullptr);
  bool allowed = false;
  if (!rows.empty() && rows[0].isDictionary()) {
    zelframe::log("Belvo", "dictPer = %s", fnd::descriptionOf(rows[0]).c_str());
    allowed = kf::boolValueForKey(rows[0].dict(), name, false);
  }
  if (denyAll || !allowed) {
    BVCommonMethods::belvoLogWith(name, std::string("无权限"));
    return false;
  }
  return true;
}

void BVAuthRecord::CheckExperied(loginRet_& record) {
  int64_t now = static_cast<int32_t>(nowSeconds());
  bool expired = false;
  if (record.platform == ePlatform_Lumo) {
    for (const TokenRet& t : record.token) {
      if (now <= t.expiration) continue;
      if (t.type == eToken_Lumo_Access) {
        record.flag = eFlag_Lumo_AccessTokenExpired;
        expired = true;
        break;
      }
      if (t.type == eToken_Lumo_Pay) {
        record.flag = eFlag_Lumo_PayTokenExpired;
        expired = true;
      }
    }
  } else if (record.platform == ePlatform_Tavvi) {
    for (const TokenRet& t : record.token) {
      if (now <= t.expiration) continue;
      if (t.type == eToken_Tavvi_Refresh) {
        record.flag = eFlag_Tavvi_RefreshTokenExpired;
        expired = true;
        break;
      }
      if (t.type == eToken_Tavvi_Access) {
        record.flag = eFlag_Tavvi_AccessTokenExpired;
        expired = true;
      }
    }
  }
  if (!expired && !record.open_id.empty()) BVInterfaceImpl::UploadDeviceInfo(record.open_id);
}

bool BVAuthRecord::EraseLoginRecords() {
  bool lumo = LumoDBHelper::shareInstance()->deleteCondiction(nullptr);
  bool tavvi = TAVVIDBHelper::shareInstance()->deleteCondiction(nullptr);
  return lumo && tavvi;
}

}  // namespace belvo
