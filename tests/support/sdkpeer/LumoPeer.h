// The Lumo open platform's services on the SDK test peer: the authorise
// page (redirecting with a token, to the cancel URL or with an error),
// "m_me" in each of its answer forms, the remote policy, the usage report
// and the open-API paths (answering {"ret":0} to any method and body).
#pragma once
#include <string>

#include "support/sdkpeer/SdkPeer.h"

namespace zeltest {

struct LumoPeerScript {
  enum class Authorise { Token, TokenWithoutOpenId, Cancel, Error, BadState };
  enum class Me { Plain, Wrapped, TooShort, EmptyDictionary, ErrorCode, NotJson };
  Authorise authorise = Authorise::Token;
  Me me = Me::Plain;
  std::string accessToken = "AT0123456789";
  std::string openId = "OPENID42";
  std::string payToken = "PAY77";
  std::string expiresIn = "7776000";  // empty: the item is left out
  std::string policy = R"({"ret":0,"Common_ta_enable":1,"Common_frequency":24})";
};

// Every path under this prefix is an open-API call.
extern const char* const kLumoPeerApiPrefix;  // "/api/"

// Routes "/oauth2.0/m_authorize", "/oauth2.0/m_me",
// "/lumoconnectopen/openapi/policy_conf", "/report/report" and the API
// prefix. The script is read at each request, so a test may change it
// while the peer runs.
void teachLumoServices(SdkPeer& peer, const LumoPeerScript& script);

}  // namespace zeltest
