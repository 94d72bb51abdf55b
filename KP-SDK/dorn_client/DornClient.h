// The push protocol's messages (type names "DORN_CLIENT_PROTOCOL.*").
#pragma once
#include "CocoaWYZ/KPWyz.h"

namespace kp {

// One field a line: the tables read as the protocol lists them.
// clang-format off
#define KP_DEVICE_INFO(X)            \
  X(STR, 0, o, imei, EMPTY, _)       \
  X(STR, 1, o, model, EMPTY, _)      \
  X(STR, 2, o, os, EMPTY, _)         \
  X(STR, 3, o, network, EMPTY, _)    \
  X(STR, 4, o, sdCard, EMPTY, _)     \
  X(STR, 5, o, sdDouble, EMPTY, _)   \
  X(STR, 6, o, resolution, EMPTY, _) \
  X(STR, 7, o, manu, EMPTY, _)       \
  X(STR, 8, o, apiLevel, EMPTY, _)   \
  X(STR, 9, o, sdkVersion, EMPTY, _)
#define KP_MUTABLE_INFO(X)       \
  X(STR, 0, o, ssid, EMPTY, _)   \
  X(STR, 1, o, bssid, EMPTY, _)  \
  X(STR, 2, o, mac, EMPTY, _)    \
  X(STR, 3, o, wflist, EMPTY, _)
#define KP_APP_INFO(X)              \
  X(U32, 0, r, accessId, _, _)      \
  X(STR, 1, r, accessKey, EMPTY, _) \
  X(STR, 2, r, appCert, EMPTY, _)   \
  X(I8, 3, o, keyEncrypted, _, _)
#define KP_UNREG_INFO(X)                \
  X(OBJ, 0, r, appInfo, KPAppInfo, NEW) \
  X(I8, 1, r, isUninstall, _, _)        \
  X(U32, 2, o, timestamp, _, _)
#define KP_CLICK_REPORT(X)        \
  X(U32, 0, r, msgId, _, _)       \
  X(U32, 1, r, accessId, _, _)    \
  X(U32, 2, o, broadcastId, _, _) \
  X(U32, 3, o, timestamp, _, _)   \
  X(U32, 4, o, type, _, _)        \
  X(U32, 5, o, clickTime, _, _)
#define KP_PUSH_MSG(X)               \
  X(U32, 0, r, msgId, _, _)          \
  X(U32, 1, r, accessId, _, _)       \
  X(U32, 2, r, busiMsgId, _, _)      \
  X(STR, 3, r, title, EMPTY, _)      \
  X(STR, 4, r, content, EMPTY, _)    \
  X(U32, 5, r, type, _, _)           \
  X(STR, 6, o, appPkgName, EMPTY, _) \
  X(U32, 7, o, timestamp, _, _)      \
  X(U32, 8, o, multiPkg, _, _)
#define KP_PUSH_CLIENT_REPORT(X)      \
  X(U32, 0, r, msgId, _, _)           \
  X(U32, 1, r, accessId, _, _)        \
  X(I8, 2, o, isp, _, _)              \
  X(I8, 3, o, apn, _, _)              \
  X(I8, 4, o, pack, _, _)             \
  X(STR, 5, o, lumoua, EMPTY, _)      \
  X(U32, 6, o, locip, _, _)           \
  X(U16, 7, o, locport, _, _)         \
  X(STR, 8, o, serviceHost, EMPTY, _) \
  X(I64, 9, o, timeUs, _, _)          \
  X(U32, 10, o, confirmMs, _, _)      \
  X(U32, 11, o, broadcastId, _, _)    \
  X(U32, 12, o, timestamp, _, _)      \
  X(U32, 13, o, type, _, _)           \
  X(U32, 14, o, receiveTime, _, _)
#define KP_REGISTER_REQ(X)                       \
  X(U32, 0, r, accessId, _, _)                   \
  X(STR, 1, r, accessKey, EMPTY, _)              \
  X(STR, 2, r, deviceId, EMPTY, _)               \
  X(STR, 3, r, appCert, EMPTY, _)                \
  X(STR, 4, o, account, EMPTY, _)                \
  X(STR, 5, o, ticket, EMPTY, _)                 \
  X(U8, 6, o, ticketType, _, _)                  \
  X(U8, 7, o, deviceType, _, _)                  \
  X(OBJ, 8, o, deviceInfo, KPDeviceInfo, NIL)    \
  X(STR, 9, o, token, EMPTY, _)                  \
  X(U8, 10, o, version, _, _)                    \
  X(I8, 11, o, keyEncrypted, _, _)               \
  X(OBJ, 12, o, mutableInfo, KPMutableInfo, NIL) \
  X(U8, 13, o, updateAutoTag, _, _)              \
  X(STR, 14, o, appVersion, EMPTY, _)
#define KP_REGISTER_RSP(X)        \
  X(U32, 0, r, confVersion, _, _) \
  X(STR, 1, r, token, EMPTY, _)
#define KP_RECONNECT_REQ(X)                                                          \
  X(STR, 0, r, token, EMPTY, _)                                                      \
  X(STR, 1, r, deviceId, EMPTY, _)                                                   \
  X(U8, 2, r, networkType, _, _)                                                     \
  X(LISTNIL, 3, o, unregInfoList, VOKPUnregInfo, KPUnregInfo)                        \
  X(LISTNIL, 4, o, recvMsgList, VOKPDornPushClientReport, KPDornPushClientReport)    \
  X(OBJ, 5, o, mutableInfo, KPMutableInfo, NIL)                                      \
  X(U8, 6, o, deviceType, _, _)                                                      \
  X(LISTNIL, 7, o, msgClickList, VOKPDornClickClientReport, KPDornClickClientReport)
#define KP_RECONNECT_RSP(X)                                               \
  X(U32, 0, r, confVersion, _, _)                                         \
  X(LISTNIL, 1, o, appOfflinePushMsgList, VOKPDornPushMsg, KPDornPushMsg) \
  X(I64, 2, o, timeUs, _, _)
#define KP_UNREGISTER_REQ(X)                \
  X(OBJ, 0, r, unregInfo, KPUnregInfo, NEW) \
  X(U8, 1, o, deviceType, _, _)
#define KP_UNREGISTER_RSP(X)     \
  X(I8, 0, r, unregResult, _, _)
#define KP_TOKEN_TAG_REQ(X)    \
  X(U32, 0, r, accessId, _, _) \
  X(STR, 1, r, tag, EMPTY, _)  \
  X(I32, 2, r, flag, _, _)
#define KP_TOKEN_TAG_RSP(X)  \
  X(I8, 0, o, padding, _, _)
#define KP_PUSH_CLICK_REQ(X)                                                      \
  X(LIST, 1, r, msgClickList, VOKPDornClickClientReport, KPDornClickClientReport)
#define KP_PUSH_CLICK_RSP(X) \
  X(I8, 0, r, padding, _, _)
// clang-format on

WYZ_V2_STRUCT(KPWyzObjectV2, KPDeviceInfo, "DORN_CLIENT_PROTOCOL.DeviceInfo", KP_DEVICE_INFO)
WYZ_V2_STRUCT(KPWyzObjectV2, KPMutableInfo, "DORN_CLIENT_PROTOCOL.MutableInfo", KP_MUTABLE_INFO)
WYZ_V2_STRUCT(KPWyzObjectV2, KPAppInfo, "DORN_CLIENT_PROTOCOL.AppInfo", KP_APP_INFO)
WYZ_V2_STRUCT(KPWyzObjectV2, KPUnregInfo, "DORN_CLIENT_PROTOCOL.UnregInfo", KP_UNREG_INFO)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornClickClientReport, "DORN_CLIENT_PROTOCOL.DornClickClientReport",
              KP_CLICK_REPORT)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornPushMsg, "DORN_CLIENT_PROTOCOL.DornPushMsg", KP_PUSH_MSG)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornPushClientReport, "DORN_CLIENT_PROTOCOL.DornPushClientReport",
              KP_PUSH_CLIENT_REPORT)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornRegisterReq, "DORN_CLIENT_PROTOCOL.DornRegisterReq", KP_REGISTER_REQ)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornRegisterRsp, "DORN_CLIENT_PROTOCOL.DornRegisterRsp", KP_REGISTER_RSP)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornReconnectReq, "DORN_CLIENT_PROTOCOL.DornReconnectReq", KP_RECONNECT_REQ)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornReconnectRsp, "DORN_CLIENT_PROTOCOL.DornReconnectRsp", KP_RECONNECT_RSP)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornUnregisterReq, "DORN_CLIENT_PROTOCOL.DornUnregisterReq", KP_UNREGISTER_REQ)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornUnregisterRsp, "DORN_CLIENT_PROTOCOL.DornUnregisterRsp", KP_UNREGISTER_RSP)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornTokenTagReq, "DORN_CLIENT_PROTOCOL.DornTokenTagReq", KP_TOKEN_TAG_REQ)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornTokenTagRsp, "DORN_CLIENT_PROTOCOL.DornTokenTagRsp", KP_TOKEN_TAG_RSP)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornPushClickReq, "DORN_CLIENT_PROTOCOL.DornPushClickReq", KP_PUSH_CLICK_REQ)
WYZ_V2_STRUCT(KPWyzObjectV2, KPDornPushClickRsp, "DORN_CLIENT_PROTOCOL.DornPushClickRsp", KP_PUSH_CLICK_RSP)

}  // namespace kp
