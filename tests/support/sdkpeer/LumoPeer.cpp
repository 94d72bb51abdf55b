#include "support/sdkpeer/LumoPeer.h"

namespace zeltest {

const char* const kLumoPeerApiPrefix = "/api/";

namespace {

std::string itemsOf(const LumoPeerScript& s, bool withOpenId, const std::string& state) {
  std::string items = "access_token=" + s.accessToken;
  if (withOpenId) items += "&openid=" + s.openId;
  if (!s.payToken.empty()) items += "&pay_token=" + s.payToken;
  if (!s.expiresIn.empty()) items += "&expires_in=" + s.expiresIn;
  return items + "&state=" + state;
}

PeerReply authorise(const LumoPeerScript& s, const PeerRequest& r) {
  std::string redirect = r.queryValue("redirect_uri");
  std::string state = r.queryValue("state");
  switch (s.authorise) {
    case LumoPeerScript::Authorise::Token:
      return PeerReply::redirect(redirect + "#" + itemsOf(s, true, state));
    case LumoPeerScript::Authorise::TokenWithoutOpenId:
      return PeerReply::redirect(redirect + "#" + itemsOf(s, false, state));
    case LumoPeerScript::Authorise::BadState:
      return PeerReply::redirect(redirect + "#" + itemsOf(s, true, "forged"));
    case LumoPeerScript::Authorise::Cancel:
      return PeerReply::redirect("orvex" + r.queryValue("client_id") + "://cancel");
    case LumoPeerScript::Authorise::Error:
      return PeerReply::redirect(redirect + "#error=server_error&error_description=busy&state=" + state);
  }
  return PeerReply::text(500, "unknown mode");
}

PeerReply me(const LumoPeerScript& s) {
  std::string plain = R"({"client_id":"222","openid":")" + s.openId + R"("})";
  switch (s.me) {
    case LumoPeerScript::Me::Plain: return PeerReply::json(plain);
    case LumoPeerScript::Me::Wrapped: return PeerReply::text(200, "callback( " + plain + " );");
    case LumoPeerScript::Me::TooShort: return PeerReply::text(200, "callback(");
    case LumoPeerScript::Me::EmptyDictionary: return PeerReply::json("{}");
    case LumoPeerScript::Me::ErrorCode:
      return PeerReply::json(R"({"error_code":100016,"error_msg":"bad token"})");
    case LumoPeerScript::Me::NotJson: return PeerReply::text(200, "<html>busy</html>", "text/html");
  }
  return PeerReply::text(500, "unknown mode");
}

}  // namespace

void teachLumoServices(SdkPeer& peer, const LumoPeerScript& script) {
  const LumoPeerScript* s = &script;
  peer.on("/oauth2.0/m_authorize", [s](const PeerRequest& r) { return authorise(*s, r); });
  peer.on("/oauth2.0/m_me", [s](const PeerRequest&) { return me(*s); });
  peer.on("/lumoconnectopen/openapi/policy_conf",
          [s](const PeerRequest&) { return PeerReply::json(s->policy); });
  peer.on("/report/report", PeerReply::text(200, "ok"));
  peer.onPrefix(kLumoPeerApiPrefix,
                [](const PeerRequest&) { return PeerReply::json(R"({"ret":0,"msg":"ok"})"); });
}

}  // namespace zeltest
