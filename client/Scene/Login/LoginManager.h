// The login flow's entry where the start-up hands over. The login screens
// and the road from the platform login to the main screen come with the
// login issue; until then loginStart notes the hand-over in the log.
#pragma once

namespace zelframe {

class LoginManager {
 public:
  static LoginManager* sharedInstance();
  static void destroy();

  void loginStart();
  // Hand-overs so far.
  int loginStarts() const { return m_starts; }

 private:
  int m_starts = 0;
};

}  // namespace zelframe
