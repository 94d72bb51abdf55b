// The Lumo SDK's share API behind the platform SDK's share point: news and
// image messages go out through LumoApiInterface, and the Lumo app's (or
// the browser share page's) replies come back to the adapter.
#pragma once
#include "BVPlatform/BVPlatform/BVServices.h"

namespace belvo {

class LumoShareBridge : public LumoShareApi {
 public:
  bool isLumoInstalled() override;
  bool isLumoSupportApi() override;
  int sendReq(const LumoShareMessage& message) override;
  bool handleOpenURL(const std::string& url, LumoShareReplies* delegate) override;
};

}  // namespace belvo
