// The run's friends: who the player's friends are, who asked to become one,
// who can be found by nickname, and the friend fights' outcomes and
// garrisons. The friends service (HTTP) and the game server's friend
// requests share one book. Rules of this server's own:
// - the player starts with three friends ("好友1" a game friend beaten in a
//   fight, "好友2" a Lumo friend who wins, "好友3" whose cities are full)
//   and two pending requests ("玩家7", "玩家8"); "玩家9" can be added too;
// - adding by nickname (the wire's GBK text) makes a known player a friend
//   and accepts a request of that player; an unknown name is
//   VK_FRIEND_RET_USER_NOT_EXSIT, a friend's name VK_FRIEND_RET_USER_IN_FRIENDS;
//   deleting a friend makes them addable again, an account that is no
//   friend is VK_FRIEND_RET_USER_NOT_IN_FRIEND;
// - a friend fight is won or lost by the friend's fixture, marks the
//   friend's fight status (1 won, 2 lost) and pays kWinSilver (and one
//   item kWinItem) or kLossSilver;
// - garrisoning a friend's city adds the player to its garrison while
//   places last: no friend TERRITORY_NOT_FIND_FRIEND_USER_INFO, no places
//   or full GET_GARRISON_NO_ENOUGH_CITY, already there
//   INVALID_STATTUS_FOR_GARRISON_CITY.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/VKFriendBean.h"

namespace zeltest {

class FriendBook {
 public:
  static constexpr int kWinSilver = 200, kLossSilver = 50, kWinItem = 60001;
  static constexpr int kWon = 1, kLost = 2;

  // One player the book knows: a friend, a requester or someone to find.
  struct Person {
    VKFriendBean::TFriendInfo info;  // sName in GBK
    std::string fight;               // the fixture fought against them
  };

  // The run's people (above); `friends` and `requests` name uins among them.
  FriendBook();
  FriendBook(std::vector<Person> people, std::vector<uint32_t> friends, std::vector<uint32_t> requests);

  std::vector<VKFriendBean::TFriendInfo> friends() const;
  std::vector<VKFriendBean::TFriendAddNotify> requests() const;
  // The result code; on success `added` holds the new friend.
  int add(const std::string& gbkName, std::vector<VKFriendBean::TFriendInfo>* added);
  int remove(uint32_t uin);
  bool isFriend(uint32_t uin) const;
  // The friend's record (false for no friend).
  bool friendOf(uint32_t uin, VKFriendBean::TFriendInfo* out) const;
  // The fixture of a fight against the friend ("" for no friend).
  std::string fightOf(uint32_t uin) const;
  // Marks the friend's fight status and raises the fight notice flag (10003
  // tag 2) until the next list.
  void setFightStatus(uint32_t uin, int status);
  int fightNotice() const;
  void clearFightNotice();
  // The player garrisons the friend's city; the code, and the garrison
  // numbers of every friend.
  int garrison(uint32_t friendUin, uint32_t playerUin,
               std::map<uint32_t, TerritoryClient::TGarrisinCityNumInfo>* numbers);

 private:
  Person* find(uint32_t uin);
  const Person* find(uint32_t uin) const;

  mutable std::mutex m_lock;
  std::vector<Person> m_people;
  std::vector<uint32_t> m_friends;  // newest last
  std::vector<VKFriendBean::TFriendAddNotify> m_requests;
  int m_fightNotice = 0;
};

}  // namespace zeltest
