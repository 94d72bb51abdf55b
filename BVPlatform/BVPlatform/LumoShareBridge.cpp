#include "BVPlatform/BVPlatform/LumoShareBridge.h"

#include <typeinfo>

#include "lumo-openapi/LumoApi.h"

namespace belvo {

namespace {

// The share API's delegate calls in the platform SDK's terms.
class RepliesAdapter : public lumo::LumoApiInterfaceDelegate {
 public:
  explicit RepliesAdapter(LumoShareReplies* replies) : m_replies(replies) {}
  void onReq(const lumo::LumoBaseReq& req) override {
    if (m_replies) m_replies->onReq(req.type);
  }
  void onResp(const lumo::LumoBaseResp& resp) override {
    if (m_replies)
      m_replies->onResp(resp.type, typeid(resp) == typeid(lumo::SendMessageToLumoResp),
                        resp.result.value_or(""));
  }

 private:
  LumoShareReplies* m_replies;
};

}  // namespace

bool LumoShareBridge::isLumoInstalled() { return lumo::LumoApi::isLumoInstalled(); }
bool LumoShareBridge::isLumoSupportApi() { return lumo::LumoApi::isLumoSupportApi(); }

int LumoShareBridge::sendReq(const LumoShareMessage& message) {
  lumo::LumoApiObjectPtr object;
  bool news = message.kind == LumoShareMessage::kNews;
  if (news)
    object = lumo::LumoApiNewsObject::objectWithURL(message.url, message.title, message.description,
                                                    message.previewImageData);
  else
    object = lumo::LumoApiImageObject::objectWithData(message.data, message.previewImageData, message.title,
                                                      message.description);
  object->cflag = static_cast<uint64_t>(static_cast<uint32_t>(message.cflag));
  bool browser = news && !(isLumoInstalled() && isLumoSupportApi());
  int code = lumo::LumoApiInterface::sendReq(lumo::SendMessageToLumoReq::reqWithContent(object).get());
  // Without the Lumo app a news share answers whether the browser took it.
  if (browser) return code == 1 ? kSent : kNotInstalled;
  switch (code) {
    case lumo::kLumoApiSendOk: return kSent;
    case lumo::kLumoApiSendPreviewPending: return kPending;
    case lumo::kLumoApiSendNotInstalled: return kNotInstalled;
    case lumo::kLumoApiSendNotSupported: return kNotSupported;
    default: return kFailed;
  }
}

bool LumoShareBridge::handleOpenURL(const std::string& url, LumoShareReplies* delegate) {
  RepliesAdapter adapter(delegate);
  return lumo::LumoApiInterface::handleOpenURL(url, &adapter);
}

}  // namespace belvo
