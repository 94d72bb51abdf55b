// A Lumo app on this host, for runs without a phone. With the setting
// "apps.lumo.standin" = 1 the client can open the Lumo app's login scheme
// and its general-pasteboard one. A login handed to it is answered where
// its request lies (the general or the named pasteboard, files that every
// process reads) with the account of the settings "apps.lumo.openid",
// "apps.lumo.access_token", "apps.lumo.pay_token" and "apps.lumo.expires_in"
// (a cancel when no open id is set). The Lumo app's reply URLs (host
// "sarnapp") given at start wait for that answer and are handed over then:
// opened at start they would come while no login waits for them.
#pragma once
#include <string>
#include <vector>

namespace zelframe {

class LumoAppStandIn {
 public:
  static LumoAppStandIn& shared();
  bool configured() const;
  // Adds its schemes to the installed ones; nothing unless configured.
  void install();
  // True when the stand-in keeps the URL for the next login it answers;
  // false: the host opens it now.
  bool hold(const std::string& url);
  // Once a frame: answers every login opened since the last frame, then
  // hands the held replies over.
  void frame();

 private:
  bool answer(const std::string& url);

  size_t seen_ = 0;
  std::vector<std::string> held_;
};

}  // namespace zelframe
