// The two shares through the Lumo app, sent by the platform SDK: an
// invitation to a Lumo chat and a picture to the Sarn social network. The
// SDK reports each outcome later through the platform listener.
#pragma once
#include <string>
#include <vector>

namespace zelframe {

class TLShare {
 public:
  // Scenes of the Lumo app's share.
  static constexpr int kSceneSarn = 1, kSceneChat = 2;

  // The Lumo app is installed.
  static bool canShareToLumo();
  // The Lumo app is installed and new enough to post to Sarn (above 2).
  static bool canShareToSarn();
  // The invitation (title, text, the detail page and the invitation
  // picture) to a Lumo chat; false, and nothing sent, without the picture.
  static bool shareLumo();
  // The JPEG picture to Sarn; false, and nothing sent, for no bytes.
  static bool shareSarn(std::vector<char>& jpeg);

  // The invitation's link: the setting "share.detail_url".
  static std::string detailURL();
  // The invitation picture's path below the resource root.
  static std::string invitationPicturePath();
  static const char* invitationTitle();
  static const char* invitationText();
};

}  // namespace zelframe
