#include "BVPlatform/BVGameAccess_wyz/BVGameAccess.h"

#include "base/system/zelSettings.h"

namespace hix {

std::shared_ptr<TAVVIGetTokenReq> tavviGetTokenReq(const std::string& appid, const std::string& code,
                                                   const std::string& grantType) {
  auto req = TAVVIGetTokenReq::object();
  req->setWyz_appid(appid);
  req->setWyz_secret(zelframe::Settings::get("belvo.tavvi_secret"));
  req->setWyz_code(code);
  req->setWyz_grantType(grantType);
  return req;
}

}  // namespace hix
