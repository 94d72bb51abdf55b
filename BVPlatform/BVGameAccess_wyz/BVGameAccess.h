// The chat service's token bodies (type names "BVGameAccess.*").
#pragma once
#include <string>

#include "BVPlatform/Hix/Serializable/WyzSdk.h"

namespace hix {

// One field a line: the tables read as the protocol lists them.
// clang-format off
#define BV_TAVVI_CHECK_TOKEN_REQ(X)   \
  X(STR, 1, r, accessToken, EMPTY, _) \
  X(STR, 2, r, openid, EMPTY, _)
#define BV_TAVVI_CHECK_TOKEN_RSP(X) \
  X(I32, 1, r, ret, _, _)           \
  X(STR, 2, r, msg, EMPTY, _)
#define BV_TAVVI_GET_TOKEN_REQ(X)   \
  X(STR, 1, r, appid, EMPTY, _)     \
  X(STR, 2, r, secret, EMPTY, _)    \
  X(STR, 3, r, code, EMPTY, _)      \
  X(STR, 4, r, grantType, EMPTY, _)
#define BV_TAVVI_TOKEN_RSP(X)          \
  X(I32, 1, r, ret, _, _)              \
  X(STR, 2, r, msg, EMPTY, _)          \
  X(STR, 3, r, accessToken, EMPTY, _)  \
  X(I32, 4, r, expiresIn, _, _)        \
  X(STR, 5, r, refreshToken, EMPTY, _) \
  X(STR, 6, r, openid, EMPTY, _)       \
  X(STR, 7, r, scope, EMPTY, _)
#define BV_TAVVI_REFRESH_TOKEN_REQ(X)  \
  X(STR, 1, r, appid, EMPTY, _)        \
  X(STR, 2, r, refreshToken, EMPTY, _)
// clang-format on

WYZ_V2_STRUCT(WyzObjectV2, TAVVICheckTokenReq, "BVGameAccess.TAVVICheckTokenReq", BV_TAVVI_CHECK_TOKEN_REQ)
WYZ_V2_STRUCT(WyzObjectV2, TAVVICheckTokenRsp, "BVGameAccess.TAVVICheckTokenRsp", BV_TAVVI_CHECK_TOKEN_RSP)
WYZ_V2_STRUCT(WyzObjectV2, TAVVIGetTokenReq, "BVGameAccess.TAVVIGetTokenReq", BV_TAVVI_GET_TOKEN_REQ)
WYZ_V2_STRUCT(WyzObjectV2, TAVVIGetTokenRsp, "BVGameAccess.TAVVIGetTokenRsp", BV_TAVVI_TOKEN_RSP)
WYZ_V2_STRUCT(WyzObjectV2, TAVVIRefreshTokenReq, "BVGameAccess.TAVVIRefreshTokenReq",
              BV_TAVVI_REFRESH_TOKEN_REQ)
WYZ_V2_STRUCT(WyzObjectV2, TAVVIRefreshTokenRsp, "BVGameAccess.TAVVIRefreshTokenRsp", BV_TAVVI_TOKEN_RSP)

// The app secret a token request carries: the setting "belvo.tavvi_secret",
// empty unless set, never a value built into the client.
std::shared_ptr<TAVVIGetTokenReq> tavviGetTokenReq(const std::string& appid, const std::string& code,
                                                   const std::string& grantType);

}  // namespace hix
