// The story scenes' centre, as far as the login needs it: at logout the
// story scenes are enabled again for the next login. The campaigns fill
// what a logout does (setLogoutAction); without them it does nothing.
#pragma once
#include <functional>

namespace zelframe {

class StoryCenter {
 public:
  static StoryCenter* shareInstance();
  static void setLogoutAction(std::function<void()> action);

  void onLogout();
};

}  // namespace zelframe
