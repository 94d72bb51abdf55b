// The head of a friend row: the hero head of a game friend, the messenger
// picture of a Lumo friend inside the same frame, and the "new" mark of a
// friend just added.
#pragma once
#include <cstdint>
#include <string>

#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class NetImageView;

struct FriendHeadParam {
  THeroHeadParam head;
  std::string headUrl;
  uint32_t uin = 0;
  bool useNetImage = false;
  bool showNew = false;
};

class FriendIcon : public HeroIcon {
 public:
  static constexpr int kNewMarkSprite = 10;                          // of "Friend.pakx"
  static constexpr int kWaitingPictureFile = 8;                      // of "CommonScene.pakx"
  static constexpr int kLevelPanelSprite = HeroIcon::kBorderSprite;  // of "Character.pakx"
  static constexpr int kNetInset = 20;

  FriendIcon();
  ~FriendIcon() override;

  void setParams(StudioWindow* window, orect iconArea, orect secondArea, orect referenceArea, bool flag,
                 const FriendHeadParam* param);
  void setNewIcon(CSprite* mark, orect iconArea, orect referenceArea);
  // The cache key of a picture address: its own, never the account's, so
  // that one player's address cannot take another's cached picture.
  static unsigned pictureKey(const std::string& url);
  // A messenger picture is a head: its download is capped by the Settings
  // key below, 256 KiB by default.
  static constexpr const char* kPictureLimitSetting = "friend.max_picture_bytes";
  static constexpr uint64_t kDefaultPictureBytes = 256u << 10;
  static uint64_t pictureLimit();

  CSprite* newMark() const { return m_newMark; }
  NetImageView* picture() const { return m_picture; }

 private:
  ScreenKit m_kit;  // first: it goes last
  CProject* m_friend = nullptr;
  CProject* m_common = nullptr;
  CProject* m_characters = nullptr;
  CSprite* m_newMark = nullptr;  // owned
  NetImageView* m_picture = nullptr;
};

}  // namespace zelframe
