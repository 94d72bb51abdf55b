// The profile service's request and reply bodies (type names
// "BVGameProfile.*") and the permission check ("CheckPermission.*").
#pragma once
#include "BVPlatform/Hix/Serializable/WyzSdk.h"

namespace hix {

// One field a line: the tables read as the protocol lists them.
// clang-format off
#define BV_CHECK_ACCOUNT_REQ(X)  \
  X(I32, 1, r, appid, _, _)      \
  X(STR, 2, r, openid, EMPTY, _) \
  X(I64, 3, r, uin, _, _)
#define BV_CHECK_ACCOUNT_RSP(X) \
  X(I32, 1, r, ret, _, _)       \
  X(STR, 2, r, msg, EMPTY, _)   \
  X(I32, 3, r, same, _, _)
#define BV_LOAD_VIP_REQ(X)       \
  X(I32, 1, r, appid, _, _)      \
  X(I32, 2, r, login, _, _)      \
  X(STR, 3, o, openid, EMPTY, _) \
  X(I64, 4, o, uin, _, _)        \
  X(I32, 5, r, vip, _, _)
#define BV_VIP(X)           \
  X(I32, 1, r, flag, _, _)  \
  X(I32, 2, r, year, _, _)  \
  X(I32, 3, r, level, _, _)
#define BV_LOAD_VIP_RSP(X)        \
  X(I32, 1, r, ret, _, _)         \
  X(STR, 2, r, msg, EMPTY, _)     \
  X(LIST, 3, r, vips, VOVIP, VIP)
#define BV_QUERY_CHANNEL_REQ(X)  \
  X(STR, 1, r, appid, EMPTY, _)  \
  X(I32, 2, r, login, _, _)      \
  X(STR, 3, o, openid, EMPTY, _) \
  X(I64, 4, o, uin, _, _)        \
  X(STR, 5, r, channel, NIL, _)
#define BV_QUERY_CHANNEL_RSP(X)    \
  X(I32, 1, r, ret, _, _)          \
  X(STR, 2, r, msg, EMPTY, _)      \
  X(I32, 3, r, first, _, _)        \
  X(STR, 4, r, regChannel, NIL, _)
#define BV_ENCRYPT_PFK_REQ(X)         \
  X(STR, 1, r, openid, EMPTY, _)      \
  X(STR, 2, r, accessToken, EMPTY, _) \
  X(STR, 3, r, offerid, EMPTY, _)     \
  X(STR, 4, r, pf, EMPTY, _)
#define BV_ENCRYPT_PFK_RSP(X)   \
  X(I32, 1, r, ret, _, _)       \
  X(STR, 2, r, msg, EMPTY, _)   \
  X(STR, 3, r, pfKey, EMPTY, _)
#define BV_CHECK_PERMISSION_REQ(X)  \
  X(STR, 1, r, appid, EMPTY, _)     \
  X(STR, 2, r, uniqueKey, EMPTY, _)
#define BV_CHECK_PERMISSION_RSP(X) \
  X(I32, 1, r, ret, _, _)          \
  X(STR, 2, r, msg, EMPTY, _)
// clang-format on

WYZ_V2_STRUCT(WyzObjectV2, CheckAccountReq, "BVGameProfile.CheckAccountReq", BV_CHECK_ACCOUNT_REQ)
WYZ_V2_STRUCT(WyzObjectV2, CheckAccountRsp, "BVGameProfile.CheckAccountRsp", BV_CHECK_ACCOUNT_RSP)
WYZ_V2_STRUCT(WyzObjectV2, LoadVipReq, "BVGameProfile.LoadVipReq", BV_LOAD_VIP_REQ)
WYZ_V2_STRUCT(WyzObjectV2, VIP, "BVGameProfile.VIP", BV_VIP)
WYZ_V2_STRUCT(WyzObjectV2, LoadVipRsp, "BVGameProfile.LoadVipRsp", BV_LOAD_VIP_RSP)
WYZ_V2_STRUCT(WyzObjectV2, QueryChannelReq, "BVGameProfile.QueryChannelReq", BV_QUERY_CHANNEL_REQ)
WYZ_V2_STRUCT(WyzObjectV2, QueryChannelRsp, "BVGameProfile.QueryChannelRsp", BV_QUERY_CHANNEL_RSP)
WYZ_V2_STRUCT(WyzObjectV2, EncryptPFKReq, "BVGameProfile.EncryptPFKReq", BV_ENCRYPT_PFK_REQ)
WYZ_V2_STRUCT(WyzObjectV2, EncryptPFKRsp, "BVGameProfile.EncryptPFKRsp", BV_ENCRYPT_PFK_RSP)
WYZ_V2_STRUCT(WyzObjectV2, CheckPermissionReq, "CheckPermission.CheckPermissionReq", BV_CHECK_PERMISSION_REQ)
WYZ_V2_STRUCT(WyzObjectV2, CheckPermissionRsp, "CheckPermission.CheckPermissionRsp", BV_CHECK_PERMISSION_RSP)

}  // namespace hix
